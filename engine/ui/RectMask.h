#pragma once
// Clips what lies below it to its own rectangle, for drawing and for the pointer alike (a
// scroll view's viewport). The clip is the rectangle's axis-aligned bounds on screen; nested
// masks clip to their intersection.
#include "engine/core/Component.h"

namespace engine::ui {

class RectMask : public Component {};

}  // namespace engine::ui
