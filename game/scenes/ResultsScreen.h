#pragma once
// The results screen of the "Game" scene: the window that opens over the studio when the
// player accepts a drawing, with the evaluating phase, the rating, the stars, the progress
// toward the next book page, the pay and the two video offers; its controller, the scene's
// completion checker and the live reaction. Fills the results screen section of the parts and
// the hub's references to the checker and the controller.
#include "game/scenes/GameSceneParts.h"

void BuildResultsScreen(GameSceneParts& parts);
