#pragma once
// The build's scene list: "GDPR" (the consent scene, first), "Splash" (the boot loader) and
// "Game".
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

// Adds the game's scenes to the build in order. Build index 0 is where the program starts.
void RegisterGameScenes(engine::SceneManager& scenes);

// The boot scene: the loader, which builds "Game" a step a frame behind the boot screen with
// the game's name and opens it after at least 3 seconds.
void BuildSplashScene(engine::Scene& scene);

// The pictures the boot scene's build loads, which the consent scene before it has decoded
// ahead.
std::vector<std::string> SplashScenePictures();
