#pragma once
// The brush colours the canvas and stroke-log tests paint with: opaque black, and the eraser's
// translucent black.
#include "engine/math/Color.h"

namespace Penwork::testcolours {

inline const engine::Color Black(0, 0, 0, 1);
inline const engine::Color Eraser(0, 0, 0, 60 / 255.0f);

}  // namespace Penwork::testcolours
