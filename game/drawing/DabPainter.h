#pragma once
// Dabs and segments. A segment between two gun points is a row of dabs about one pixel apart;
// all of them share one colour and one mask decision, and a pixel written twice gets the same
// value, so the painter draws the union of their discs once, row by row, instead of dab by dab.
#include <cstdint>
#include <vector>

#include "engine/math/Vector.h"
#include "game/drawing/DiscTable.h"
#include "game/drawing/PixelLayer.h"

namespace Penwork {

class DabPainter {
public:
    // A gun jump longer than this (in pixels) is no stroke a finger can make: only its end
    // gets a dab, which also keeps a wild position from costing millions of dabs.
    float maxSegmentLength = 4096.0f;

    // Dab centres of the segment from start to end (pixel positions): t = 0, 1/d, 2/d, ...
    // while t <= 1, each centre truncated toward zero; one centre when the ends coincide.
    void SegmentCentres(engine::Vec2 start, engine::Vec2 end,
                        std::vector<engine::Vec2Int>& centres) const;
    static engine::Vec2Int Truncate(engine::Vec2 p);

    // Paints the discs of radius r around the centres in `colour` into `target` and, when given,
    // into `mirror` as well. Only pixels inside the border (2 <= x < width - 1,
    // 2 <= y < height - 1) are written, and none whose mask flags carry MaskMap::Protects when
    // `maskFlags` is given. Returns the rectangle of rows and columns written.
    engine::RectInt Paint(std::vector<engine::Vec2Int>& centres, int r, Color32 colour,
                          const uint8_t* maskFlags, PixelLayer& target, PixelLayer* mirror);

    DiscTable& Discs() { return discs; }

private:
    struct Span {
        int64_t x0, x1;
    };
    void RowSpans(const std::vector<engine::Vec2Int>& centres, size_t lo, size_t hi, int64_t y,
                  const std::vector<int>& half);

    DiscTable discs;
    std::vector<Span> spans;
};

}  // namespace Penwork
