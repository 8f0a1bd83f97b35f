#pragma once
// The game scene "Game". The hub (GameManager) is created first, so its start-up runs before
// every other component of the scene is created.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// The build in steps, for the boot scene's loader to spread over its frames: the pictures of
// GameScenePictures go to the loader's worker first, the catalogues (once per process) and
// the sounds are read and the ink symbols drawn, then the screens are built one a step, so no
// frame holds more than one screen's build.
engine::SceneManager::Steps GameSceneSteps(engine::Scene& scene);

// The sound files the scene's build loads, by the path the resources read them by.
std::vector<std::string> GameSceneSounds();

// Every picture the scene's build and first frame load, decoded ahead by the build's first
// step. A picture a builder adds goes here too (a test compares the two).
std::vector<std::string> GameScenePictures();
