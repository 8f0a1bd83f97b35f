#pragma once
// A layer of RGBA8 pixels. Row 0 is the bottom row; pixel (x, y) sits at x + y * width.
// The canvas keeps every layer in this form; a texture can copy or point at `pixels`.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace Penwork {

using engine::Color;
using engine::Color32;

// A pixel's four bytes as one word, alpha in the top byte on a little-endian machine: loops
// that compare or copy whole pixels work on these.
inline uint32_t PixelWord(const Color32& c) {
    uint32_t word;
    std::memcpy(&word, &c, sizeof word);
    return word;
}

struct PixelLayer {
    int width = 0;
    int height = 0;
    std::vector<engine::Color32> pixels;

    PixelLayer() = default;
    // A negative size makes an empty layer.
    PixelLayer(int w, int h, engine::Color32 fill = {})
        : width(w > 0 && h > 0 ? w : 0),
          height(w > 0 && h > 0 ? h : 0),
          pixels(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}

    engine::RectInt Bounds() const { return {0, 0, width, height}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    engine::Color32& At(int x, int y) { return pixels[Index(x, y)]; }
    const engine::Color32& At(int x, int y) const { return pixels[Index(x, y)]; }
    size_t Index(int x, int y) const {
        return static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(width);
    }

    // Both calls clip the rectangle to the layer, so a caller may pass a loose bound.
    void Fill(engine::RectInt area, engine::Color32 colour) {
        area = engine::RectInt::Intersect(area, Bounds());
        for (int y = area.y; y < area.yMax(); ++y) {
            auto row = pixels.begin() + static_cast<std::ptrdiff_t>(Index(area.x, y));
            std::fill(row, row + area.width, colour);
        }
    }
    // Copies the area from a layer of the same size.
    void CopyFrom(const PixelLayer& source, engine::RectInt area) {
        area = engine::RectInt::Intersect(area, Bounds());
        for (int y = area.y; y < area.yMax(); ++y) {
            auto from = source.pixels.begin() + static_cast<std::ptrdiff_t>(Index(area.x, y));
            std::copy(from, from + area.width,
                      pixels.begin() + static_cast<std::ptrdiff_t>(Index(area.x, y)));
        }
    }
};

}  // namespace Penwork
