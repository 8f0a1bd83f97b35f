#pragma once
// Where the canvas sits in the world: its position, its own scale, and the width of its sprite
// in the sprite's own units, which together give the pixel scale of the layers.
#include <cmath>

#include "engine/math/Vector.h"

namespace Penwork {

struct CanvasTransform {
    engine::Vec2 position{};
    float scaleX = 1;
    float scaleY = 1;
    float spriteWidth = 1;  // world units the layer's width spans at scale 1

    // Pixel position of a world point (halves round to the even neighbour). It may lie off the
    // layers; the pixel rules drop such pixels. Positions beyond a million pixels are clamped
    // there, so no later step meets an unrepresentable number.
    engine::Vec2 WorldToPixelCoordinates(engine::Vec2 world, int width, int height) const {
        float localX = (world.x - position.x) / scaleX;
        float localY = (world.y - position.y) / scaleY;
        float scale = static_cast<float>(width) / spriteWidth * scaleX;
        return {Snap(static_cast<float>(width) * 0.5f + localX * scale),
                Snap(static_cast<float>(height) * 0.5f + localY * scale)};
    }

private:
    static float Snap(float v) {
        if (!(v == v)) return -1.0e6f;
        v = v < -1.0e6f ? -1.0e6f : (v > 1.0e6f ? 1.0e6f : v);
        return std::nearbyint(v);
    }
};

}  // namespace Penwork
