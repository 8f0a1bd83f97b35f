#pragma once
// Checks what a player sees of a scene's interface at this moment, as laid out for the current
// screen: every control a finger can reach and every text that shows.
//
//   - Two reachable controls do not overlap, and a control covers no text of anything else.
//   - While a pop-up's backdrop is up, only the pop-up's own controls take taps.
//   - Every reachable control lies inside the device's safe area.
//   - Every text fits its rectangle, measured with the fonts the window draws it in.
//   - The cross-promotion card, drawn by the front end over the game, covers no reachable
//     control and no text.
//
// A control is reachable when a tap at its centre would reach it (EventSystem::Aim) and
// something of it shows; an invisible touch area (the skin's cancel area, a developer switch)
// is left out of the overlap rules. A backdrop is a raycast target over nineteen twentieths of the
// screen or more; the topmost one decides which screen is in front.
#include <string>
#include <vector>

#include "frontend/FontLibrary.h"

namespace engine {
class Scene;
}

namespace layout {

// One line per fault, naming the objects by their slash paths; empty when all is well.
// withCrossPromo: check the cross-promotion card too, which only a screen the game itself
// opened has in its true state (the game shows and hides the card as its screens open).
std::vector<std::string> CheckLayout(engine::Scene& scene, frontend::FontLibrary& fonts,
                                     bool withCrossPromo = true);

}  // namespace layout
