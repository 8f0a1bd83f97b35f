#pragma once
// A read-only window on RGBA8 pixels that someone else owns: a texture, a canvas layer, a test
// picture. Row 0 is the bottom row; pixel (x, y) is at index x + y * width.
#include <cstddef>

#include "engine/math/Color.h"

namespace game {

struct PixelView {
    int width = 0;
    int height = 0;
    const engine::Color32* pixels = nullptr;

    // Negative sizes, or pixels missing behind a non-empty size, are not a picture.
    bool Valid() const {
        return width >= 0 && height >= 0 && (pixels != nullptr || width == 0 || height == 0);
    }
    std::size_t Count() const { return static_cast<std::size_t>(width) * height; }
    const engine::Color32& At(int x, int y) const {
        return pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width];
    }
};

}  // namespace game
