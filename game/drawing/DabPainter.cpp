/*
 * Turns a gun movement into written pixels in two stages. SegmentCentres lays integer dab centres
 * along the segment; Paint then sweeps the rows their discs touch, asks RowSpans for the merged
 * runs of each row and writes every run once. The span buffer and the disc tables are members
 * reused between calls, so one painter must not run two Paint calls at the same time.
 */
#include "game/drawing/DabPainter.h"

#include <algorithm>
#include <cmath>

#include "game/drawing/MaskMap.h"

namespace Penwork {

using engine::RectInt;
using engine::Vec2;
using engine::Vec2Int;

Vec2Int DabPainter::Truncate(Vec2 p) {
    // Keeps the cast defined for any input; a position that is not a number lies far off the
    // layer, so it paints nothing.
    auto toInt = [](float v) {
        if (!(v == v)) return -1000000000;
        v = std::clamp(v, -1.0e9f, 1.0e9f);
        return static_cast<int>(v);
    };
    return {toInt(p.x), toInt(p.y)};
}

void DabPainter::SegmentCentres(Vec2 start, Vec2 end, std::vector<Vec2Int>& centres) const {
    centres.clear();
    float dx = end.x - start.x, dy = end.y - start.y;
    float d = std::sqrt(dx * dx + dy * dy);
    // Written as a negated comparison so that a length that is not a number also ends here, with a
    // single dab at the end.
    if (!(d <= maxSegmentLength)) {
        centres.push_back(Truncate(end));
        return;
    }
    if (d == 0.0f) {
        centres.push_back(Truncate(start));
        return;
    }
    float step = 1.0f / d;
    // From (0.5, 0) to (3, 0) the length is 2.5 and the step 0.4, so t is 0, 0.4, 0.8 and the
    // centres are x = 0, 1, 2. The end gets its own dab only when t lands on 1.
    for (float t = 0.0f; t <= 1.0f; t += step) {
        Vec2Int c = Truncate({start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t});
        if (centres.empty() || !(centres.back() == c)) centres.push_back(c);
    }
}

// Every centre in [lo, hi) must lie within the radius of row y, since the row distance indexes the
// half-width table.
void DabPainter::RowSpans(const std::vector<Vec2Int>& centres, size_t lo, size_t hi, int64_t y,
                          const std::vector<int>& half) {
    spans.clear();
    bool sorted = true;
    for (size_t i = lo; i < hi; ++i) {
        int64_t dy = y - centres[i].y;
        int64_t w = half[static_cast<size_t>(dy < 0 ? -dy : dy)];
        Span s{centres[i].x - w, centres[i].x + w};
        if (!spans.empty() && s.x0 < spans.back().x0) sorted = false;
        spans.push_back(s);
    }
    if (!sorted) {
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    }
    // Merge touching and overlapping spans in place.
    size_t out = 0;
    for (size_t i = 1; i < spans.size(); ++i) {
        // The + 1 joins runs that merely touch: 3..7 and 8..10 become 3..10.
        if (spans[i].x0 <= spans[out].x1 + 1) {
            spans[out].x1 = std::max(spans[out].x1, spans[i].x1);
        } else {
            spans[++out] = spans[i];
        }
    }
    if (!spans.empty()) spans.resize(out + 1);
}

RectInt DabPainter::Paint(std::vector<Vec2Int>& centres, int r, Color32 colour,
                          const uint8_t* maskFlags, PixelLayer& target, PixelLayer* mirror) {
    if (centres.empty() || r < 0) return {};
    // The clamped radius must serve both the table and the row window below, or a row distance
    // could run past the table.
    r = DiscTable::ClampRadius(r);
    auto byY = [](const Vec2Int& a, const Vec2Int& b) { return a.y < b.y; };
    // Row order is needed by the sliding window below. A straight segment is already ordered one
    // way or the other, so a reversal usually spares the sort. The caller's list is left
    // reordered.
    if (!std::is_sorted(centres.begin(), centres.end(), byY)) {
        std::reverse(centres.begin(), centres.end());
        if (!std::is_sorted(centres.begin(), centres.end(), byY)) {
            std::sort(centres.begin(), centres.end(), byY);
        }
    }
    const std::vector<int>& half = discs.HalfWidths(r);
    const int64_t width = target.width;
    const int64_t rowFirst = std::max<int64_t>(int64_t{centres.front().y} - r, 2);
    const int64_t rowLast =
        std::min<int64_t>(int64_t{centres.back().y} + r, int64_t{target.height} - 2);
    int64_t minX = width, maxX = -1, minY = -1, maxY = -1;
    size_t lo = 0, hi = 0;
    // Both window ends only move forward, so each centre enters and leaves once.
    for (int64_t y = rowFirst; y <= rowLast; ++y) {
        while (hi < centres.size() && centres[hi].y <= y + r) ++hi;
        while (lo < hi && centres[lo].y < y - r) ++lo;
        if (lo == hi) continue;
        RowSpans(centres, lo, hi, y, half);
        Color32* row = target.pixels.data() + y * width;
        // The mirror and the mask flags are indexed with the target's width, so they must have its
        // size.
        Color32* mirrorRow = mirror ? mirror->pixels.data() + y * width : nullptr;
        const uint8_t* flagRow = maskFlags ? maskFlags + y * width : nullptr;
        for (const Span& s : spans) {
            int64_t x0 = std::max<int64_t>(s.x0, 2), x1 = std::min<int64_t>(s.x1, width - 2);
            if (x1 < x0) continue;
            // The bounds grow by whole clipped runs, protected pixels included, so the rectangle
            // may exceed what changed.
            minX = std::min(minX, x0);
            maxX = std::max(maxX, x1);
            if (minY < 0) minY = y;
            maxY = y;
            if (flagRow) {
                for (int64_t x = x0; x <= x1; ++x) {
                    if (flagRow[x] & MaskMap::Protects) continue;
                    row[x] = colour;
                    if (mirrorRow) mirrorRow[x] = colour;
                }
            } else {
                std::fill(row + x0, row + x1 + 1, colour);
                if (mirrorRow) std::fill(mirrorRow + x0, mirrorRow + x1 + 1, colour);
            }
        }
    }
    if (maxX < 0) return {};
    return {static_cast<int>(minX), static_cast<int>(minY), static_cast<int>(maxX - minX + 1),
            static_cast<int>(maxY - minY + 1)};
}

}  // namespace Penwork
