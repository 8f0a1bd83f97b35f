#pragma once
// What the ad stand-ins put over the game, drawn by the front end because no real ad SDK does:
// the banner and medium-rectangle strips, the tilted cross-promotion square, the rating dialog
// and, while a full-screen ad shows, its card with a countdown and a close button.
//
// Drawing and tapping share one layout (engine/sdk/AdCard.h), so a button is pressed exactly
// where it is drawn; the taps themselves are the engine's, so scripts and replays without a
// window press the same buttons.
#include "engine/math/Vector.h"
#include "engine/sdk/AdCard.h"

namespace frontend {

class SceneRenderer;

// The renderers take the stand-ins to draw in this form.
using AdServices = engine::AdServices;

// The strips, the square, the dialog and the card, in that order, over what is drawn already.
void DrawAdOverlays(SceneRenderer& renderer, const AdServices& services, engine::Vec2 screen);

}  // namespace frontend
