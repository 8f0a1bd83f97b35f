#pragma once
// A small owned RGBA8 picture for the checker's tests, transparent until painted.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/math/Color.h"
#include "game/scoring/PixelView.h"

namespace game::scoringtest {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<engine::Color32> pixels;

    Picture(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h) {}

    engine::Color32& At(int x, int y) {
        return pixels[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * width];
    }
    // The end corner is excluded: Fill(20, 20, 100, 60) paints 80 x 40 pixels.
    void Fill(int x0, int y0, int x1, int y1, engine::Color32 c) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height) At(x, y) = c;
    }
    PixelView View() const { return {width, height, pixels.data()}; }
};

// A float's bits, so results compare exactly, signed zeros and NaNs included.
inline uint32_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

}  // namespace game::scoringtest
