#pragma once
// The skin canvas of the "Game" scene: the patch of the customer's skin under the studio root,
// with the three layers of the drawing, the outline over them, the skin's collider for the
// gun's point query, and the tattoo gun with its tip marker and hold bar. Fills the skin
// canvas section of the parts.
//
// The patch sits where the studio camera, as the scene builds it, shows it in the band from
// 37 % to 85 % of the screen height, where a touch may begin to draw. A zoom that moves the
// camera for the drawing screen ends at parts.skinCameraPosition / skinCameraSize to keep that.
#include "game/scenes/GameSceneParts.h"

void BuildSkinCanvas(GameSceneParts& parts);
