#include "game/drawing/FloodFill.h"

#include <algorithm>
#include <cstring>

namespace Penwork {

using engine::RectInt;

namespace {

inline uint32_t Word(const Color32& c) {
    uint32_t word;
    std::memcpy(&word, &c, sizeof word);
    return word;
}

}  // namespace

void FloodFill::Start(int x, int y, Color aFillColor, const PixelLayer& stroke, const MaskMap& mask,
                      bool stopAtLines) {
    aX = x;
    aY = y;
    w = stroke.width;
    h = stroke.height;
    curW = startRadius;
    laterCount = 0;
    // Points are 16-bit, so a layer beyond that has no region rather than wrapped coordinates.
    hasRegion = stroke.Contains(x, y) && w < INT16_MAX && h < INT16_MAX;
    if (!hasRegion) return;
    const Color32 refCol = stroke.At(x, y);
    // Filling with the colour already under the needle changes nothing: every pixel of the
    // region fails the "differs from the fill colour" test.
    if (ColourRules::SameColour(Color::From32(refCol), aFillColor)) hasRegion = false;
    if (!hasRegion) return;
    refWord = Word(refCol);
    fillByte = ColourRules::ToByteColour(aFillColor);
    const size_t cells = static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2);
    if (state.size() != cells || stride != w + 2) {
        stride = w + 2;
        ResetState(cells);
    } else {
        for (int row = knownY0; row <= knownY1; ++row)
            std::fill_n(state.begin() + static_cast<std::ptrdiff_t>(Cell(knownX0, row)),
                        knownX1 - knownX0 + 1, uint8_t{0});
    }
    knownX0 = w;
    knownY0 = h;
    knownX1 = knownY1 = -1;
    stopFlag = stopAtLines ? MaskMap::StopsFill : 0;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();

    // The first pass starts at the needle; when a line covers the needle's own pixel, only the
    // run to its left can start.
    Reserve(0, 0, 1);
    Touch(x - 1, y, x, y);
    const size_t pixel = stroke.Index(x, y);
    size_t cell = Cell(x, y);
    state[cell] = Read(pixel);
    if (!(state[cell] & Open) && x >= 1) {
        --cell;
        state[cell] = Read(pixel - 1);
        --x;
    }
    if (state[cell] & Open) {
        state[cell] |= Reached;
        later[laterCount++] = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
}

void FloodFill::ResetState(size_t cells) {
    state.assign(cells, 0);
    // The border reads as known and of another colour.
    const size_t rowBytes = static_cast<size_t>(stride);
    std::fill_n(state.begin(), rowBytes, Known);
    std::fill_n(state.end() - static_cast<std::ptrdiff_t>(rowBytes), rowBytes, Known);
    for (int y = 0; y < h; ++y) {
        state[Cell(-1, y)] = Known;
        state[Cell(w, y)] = Known;
    }
}

void FloodFill::Touch(int x0, int y0, int x1, int y1) {
    knownX0 = std::min(knownX0, std::max(x0, 0));
    knownY0 = std::min(knownY0, std::max(y0, 0));
    knownX1 = std::max(knownX1, std::min(x1, w - 1));
    knownY1 = std::max(knownY1, std::min(y1, h - 1));
}

void FloodFill::Reserve(size_t nowUsed, size_t laterUsed, size_t more) {
    // Each pixel is reached once a fill, so the queues never outgrow the layer.
    auto grow = [&](std::vector<Point>& queue, size_t used) {
        if (used + more > queue.size()) queue.resize(std::max(queue.size() * 2, used + more + 1024));
    };
    grow(now, nowUsed);
    grow(later, laterUsed);
}

inline uint8_t FloodFill::Read(size_t pixel) const {
    if (Word(source[pixel]) != refWord) return Known;
    return (maskFlags[pixel] & stopFlag) ? Known | Line : Known | Open;
}

void FloodFill::Settle(const PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t& s = state[Cell(x, y)];
            if (!(s & Known)) s = Read(stroke.Index(x, y));
        }
    }
    Touch(0, 0, w - 1, h - 1);
}

RectInt FloodFill::Pass(PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return {};
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
    // Everything the loop uses is local: its byte stores could otherwise alias the members.
    Color32* const pixels = stroke.pixels.data();
    uint8_t* const cells = state.data();
    const int cx = aX, cy = aY, width = w;
    const ptrdiff_t up = stride;
    const int r2 = curW * curW;
    const Color32 paint = fillByte;
    now.swap(later);
    size_t nowCount = laterCount;
    laterCount = 0;
    Point* nowData = now.data();
    Point* laterData = later.data();
    int minX = w, minY = h, maxX = -1, maxY = -1;

    // Reaches a neighbour (at dx, dy from the needle) and returns its state: an open pixel not
    // reached yet goes into this pass when it lies in the disc, else into the next. Both queues
    // have room for it, so it is written to both and counted in one.
    auto reach = [&](ptrdiff_t cell, size_t pixel, int dx, int dy) {
        uint8_t s = cells[cell];
        if (!(s & Known)) s = Read(pixel);
        if ((s & (Open | Reached)) == Open) {
            const bool inside = dx * dx + dy * dy <= r2;
            s = static_cast<uint8_t>(s | Reached | (inside ? 0 : Deferred));
            const Point p{static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy + dy)};
            nowData[nowCount] = p;
            laterData[laterCount] = p;
            nowCount += inside;
            laterCount += !inside;
        }
        cells[cell] = s;
        return s;
    };

    for (size_t i = 0; i < nowCount; ++i) {
        if (nowCount + 6 > now.size() || laterCount + 6 > later.size()) {
            Reserve(nowCount, laterCount, 6);
            nowData = now.data();
            laterData = later.data();
        }
        const int x = nowData[i].x, y = nowData[i].y;
        const ptrdiff_t c = static_cast<ptrdiff_t>(Cell(x, y));
        const size_t p = stroke.Index(x, y);
        const size_t row = static_cast<size_t>(width);
        pixels[p] = paint;
        cells[c] = Known | Open | Reached;
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
        const int dx = x - cx, dy = y - cy;
        reach(c + 1, p + 1, dx + 1, dy);
        reach(c - 1, p - 1, dx - 1, dy);
        const uint8_t above = reach(c + up, p + row, dx, dy + 1);
        const uint8_t below = reach(c - up, p - row, dx, dy - 1);
        // A neighbour above or below of the region's colour that cannot be filled in this pass
        // (a line, or outside the disc) still starts the run to its left.
        if (above & (Line | Deferred)) reach(c + up - 1, p + row - 1, dx - 1, dy + 1);
        if (below & (Line | Deferred)) reach(c - up - 1, p - row - 1, dx - 1, dy - 1);
    }
    if (maxX < 0) return {};
    Touch(minX - 1, minY - 1, maxX + 1, maxY + 1);
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace Penwork
