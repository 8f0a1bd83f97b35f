#pragma once
// The game scene "Game". The hub (GameManager) is created first, so its start-up runs before
// every other component of the scene is created.
#include "engine/core/Scene.h"

void BuildGameScene(engine::Scene& scene);
