#pragma once
// The drawing screen: the customer's icon and emoji, the reference tattoo, the done and reset
// buttons, the tool tray with its panels, the cancel area over the skin, the hand hint, the
// tutorials' overlays, and the "FINISH?" / "RESET?" prompt. Hidden until a tattoo is selected.
#include <memory>

#include "game/scenes/GameSceneParts.h"

void BuildDrawingScreen(GameSceneParts& parts);

// Ink i's symbol for its colour button, drawn in the colour that stands out on that ink.
std::shared_ptr<engine::Sprite> InkSymbolSprite(int ink);
