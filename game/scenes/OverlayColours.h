#pragma once
// The colours the home overlay and the drawing screen share, so the two read as one layer
// over the studio: warm white text on dark translucent pills, dark brown text on buttons.
#include "engine/math/Color.h"

namespace overlay {

inline const engine::Color Ink{1, 0.97f, 0.9f, 1};
inline const engine::Color ButtonInk{0.2f, 0.12f, 0.06f, 1};
inline const engine::Color Shade{0.08f, 0.06f, 0.1f, 0.72f};

}  // namespace overlay
