#pragma once
// The game scene "Game". The hub (GameManager) is created first, so its start-up runs before
// every other component of the scene is created.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

void BuildGameScene(engine::Scene& scene);

// Reads what the build would read, so that a build after it finds it read: the catalogues
// (once per process) and the sounds of GameSceneSounds.
void PrepareGameScene(engine::Engine& engine);
// The sound files the scene's build loads, by the path the resources read them by.
std::vector<std::string> GameSceneSounds();

// Every picture the scene's build and first frame load, for the boot scene to have decoded
// ahead. A picture a builder adds goes here too (a test compares the two).
std::vector<std::string> GameScenePictures();
