#pragma once
// `mask_colors`: what the canvas needs to know about each mask pixel, taken from the mask
// layer once per change instead of once per dab.
//
// For every pixel three flags: it protects against strokes that began off the mask (opaque,
// alpha >= 251, mask-coloured), it counts as on the mask for the footprint test (alpha >= 250,
// mask-coloured), and it stops a fill (alpha above 0.9, mask colour 1, the lines). A running
// count per row of the footprint flag lets `CheckMask` count a disc row by row.
#include <cstdint>
#include <vector>

#include "game/drawing/DiscTable.h"
#include "game/drawing/PixelLayer.h"

namespace Penwork {

class MaskMap {
public:
    static constexpr uint8_t Protects = 1;
    static constexpr uint8_t OnMask = 2;
    static constexpr uint8_t StopsFill = 4;

    // The footprint counts as on the mask when at least this share of it is.
    float onMaskShare = 0.7f;

    void Build(const PixelLayer& mask);

    int Width() const { return width; }
    int Height() const { return height; }
    uint8_t Flags(size_t index) const { return flags[index]; }
    const std::vector<uint8_t>& AllFlags() const { return flags; }

    // True when the disc of radius r around the centre lies mostly off the mask: a negative
    // radius, no countable pixel on the mask, or fewer than 70 % of the countable pixels on it.
    // Countable pixels are those a stroke may paint (inside the two-left, two-bottom,
    // one-right, one-top border).
    bool CheckMask(int cx, int cy, int r, DiscTable& discs) const;

private:
    int width = 0;
    int height = 0;
    std::vector<uint8_t> flags;
    // onMaskBefore[x + y * (width + 1)]: footprint pixels of row y left of column x.
    std::vector<int32_t> onMaskBefore;
};

}  // namespace Penwork
