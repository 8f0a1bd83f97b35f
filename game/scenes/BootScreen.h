#pragma once
// The boot screen: the game's name "VELLUM ROW." on a ribbon across a flash-style heart over
// the studio's wallpaper, fading in from black while "Game" loads behind it.
//
//   Canvas "BootCanvas"          screen space, with the fade's canvas group
//     Backdrop                   the wallpaper under a dark vignette, stretched to the screen
//     Emblem                     sunburst, heart, ribbon and ink drops, 1000 x 1000, centred
//       Title                    "VELLUM ROW." on the ribbon
namespace engine {
class Scene;
}  // namespace engine

// Seconds the boot screen takes to fade in.
inline constexpr float BootFadeSeconds = 1.0f;

void BuildBootScreen(engine::Scene& scene);
