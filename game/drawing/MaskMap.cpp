/*
 * Build turns the mask into one flag byte per pixel and a running count along each row. CheckMask
 * reads only those tables, so a disc costs two lookups a row instead of one per pixel, and Build
 * has to run again after the mask changes for the answers to follow it.
 */
#include "game/drawing/MaskMap.h"

#include <algorithm>

#include "game/drawing/ColourRules.h"

namespace Penwork {

void MaskMap::Build(const PixelLayer& mask) {
    width = mask.width;
    height = mask.height;
    flags.assign(mask.pixels.size(), 0);
    const ColourRules::MaskChannelTables& near = ColourRules::MaskTables();
    const ByteTable& above09 = ColourRules::AlphaAbove09();
    for (size_t i = 0; i < mask.pixels.size(); ++i) {
        const Color32& m = mask.pixels[i];
        // Every flag needs an alpha of 250 or one above 0.9, so the clear skin around a tattoo
        // (and a canvas with no mask yet) is settled by its alpha alone.
        if (m.a < 250 && !above09[m.a]) continue;
        bool line = near.Near(1, m);
        bool masked = line || near.Near(0, m);
        uint8_t f = 0;
        if (masked && m.a >= 251) f |= Protects;
        if (masked && m.a >= 250) f |= OnMask;
        if (line && above09[m.a]) f |= StopsFill;
        flags[i] = f;
    }
    // One extra column keeps row[0] at 0 while row[x + 1] includes pixel x: on, off, on gives 0,
    // 1, 1, 2.
    size_t stride = static_cast<size_t>(width) + 1;
    onMaskBefore.assign(stride * static_cast<size_t>(height), 0);
    for (int y = 0; y < height; ++y) {
        int32_t* row = onMaskBefore.data() + stride * static_cast<size_t>(y);
        const uint8_t* f = flags.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x) row[x + 1] = row[x] + ((f[x] & OnMask) ? 1 : 0);
    }
}

bool MaskMap::CheckMask(int cx, int cy, int r, DiscTable& discs) const {
    if (r < 0) return true;
    r = DiscTable::ClampRadius(r);
    const std::vector<int>& half = discs.HalfWidths(r);
    // The countable area: columns 2 .. width - 2, rows 2 .. height - 2.
    int64_t y0 = std::max<int64_t>(int64_t{cy} - r, 2);
    int64_t y1 = std::min<int64_t>(int64_t{cy} + r, int64_t{height} - 2);
    int64_t visited = 0, onMask = 0;
    size_t stride = static_cast<size_t>(width) + 1;
    for (int64_t y = y0; y <= y1; ++y) {
        // The half-width depends only on the distance from the centre row, so rows above and below
        // share an entry.
        int w = half[static_cast<size_t>(y > cy ? y - cy : cy - y)];
        int64_t x0 = std::max<int64_t>(int64_t{cx} - w, 2);
        int64_t x1 = std::min<int64_t>(int64_t{cx} + w, int64_t{width} - 2);
        if (x1 < x0) continue;
        const int32_t* row = onMaskBefore.data() + stride * static_cast<size_t>(y);
        visited += x1 - x0 + 1;
        // Both ends are included: columns 2 to 6 count as row[7] - row[2]. As x1 is at most width
        // - 2, x1 + 1 stays within the row.
        onMask += row[x1 + 1] - row[x0];
    }
    // This also covers a disc with no countable pixel, so the division below never has a zero
    // divisor.
    if (onMask == 0) return true;
    // With a share of 0.7, 6 of 10 on the mask gives true and 7 of 10 gives false.
    return static_cast<float>(onMask) / static_cast<float>(visited) < onMaskShare;
}

}  // namespace Penwork
