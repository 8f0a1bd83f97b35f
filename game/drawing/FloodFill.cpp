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
    passNumber = 0;
    now.clear();
    later.clear();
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
    halfChord.assign(static_cast<size_t>(h), -1);
    chordPass.assign(static_cast<size_t>(h), -1);
    stopFlag = stopAtLines ? MaskMap::StopsFill : 0;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();

    // The first pass starts at the needle; when a line covers the needle's own pixel, only the
    // run to its left can start.
    Touch(x - 1, y, x, y);
    if (!(Look(x, y) & Open)) --x;
    if (x >= 0 && (Look(x, y) & Open)) Wait(x, y);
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

inline uint8_t FloodFill::Read(size_t pixel) const {
    if (Word(source[pixel]) != refWord) return Known;
    return (maskFlags[pixel] & stopFlag) ? Known | Line : Known | Open;
}

inline uint8_t FloodFill::Look(int x, int y) {
    uint8_t& s = state[Cell(x, y)];
    if (!(s & Known)) s = Read(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w));
    return s;
}

void FloodFill::Settle(const PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Look(x, y);
    Touch(0, 0, w - 1, h - 1);
}

inline int FloodFill::HalfChord(int y) {
    const size_t row = static_cast<size_t>(y);
    int half = halfChord[row];
    if (chordPass[row] != passNumber) {
        // The disc only grows, so the half width grows from where it was.
        const int dy = y - aY, rest = r2 - dy * dy;
        while ((half + 1) * (half + 1) <= rest) ++half;
        halfChord[row] = half;
        chordPass[row] = passNumber;
    }
    return half;
}

void FloodFill::Span(int x, int y) {
    if (Look(x, y) & Filled) return;
    const int half = HalfChord(y);
    const int left = std::max(aX - half, 0), right = std::min(aX + half, w - 1);
    int x0 = x, x1 = x;
    while (x0 > left && Takes(Look(x0 - 1, y))) --x0;
    while (x1 < right && Takes(Look(x1 + 1, y))) ++x1;
    // A span that reaches the disc's edge goes on in the next pass.
    if (x0 == left && left > 0 && Takes(Look(left - 1, y))) Wait(left - 1, y);
    if (x1 == right && right < w - 1 && Takes(Look(right + 1, y))) Wait(right + 1, y);
    Touch(x0 - 1, y, x1 + 1, y);

    uint8_t* cell = &state[Cell(x0, y)];
    Color32* pixel = pixels + static_cast<size_t>(x0) + static_cast<size_t>(y) * static_cast<size_t>(w);
    const Color32 paint = fillByte;
    for (int i = 0; i <= x1 - x0; ++i) {
        cell[i] |= Filled;
        pixel[i] = paint;
    }
    minX = std::min(minX, x0);
    maxX = std::max(maxX, x1);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    if (y + 1 < h) Scan(y + 1, x0, x1);
    if (y >= 1) Scan(y - 1, x0, x1);
}

void FloodFill::Scan(int y, int x0, int x1) {
    const int half = HalfChord(y);
    Touch(x0 - 1, y, x1, y);
    // Above or below the span's first pixel, a pixel of the region's colour that cannot be
    // filled in this pass (a line, or outside the disc) starts the run left of it. Further
    // along the span, the pixel left of such a neighbour is itself next to the span.
    const uint8_t first = Look(x0, y);
    if ((first & Line) || ((first & Open) && (x0 < aX - half || x0 > aX + half))) {
        if (x0 >= 1 && Takes(Look(x0 - 1, y))) Reach(x0 - 1, y, half);
    }
    // One start for each run of pixels the fill may take: inside the disc if the run meets it,
    // else for the next pass.
    for (int x = x0; x <= x1; ++x) {
        if (!Takes(Look(x, y))) continue;
        const int u = x;
        while (x < x1 && Takes(Look(x + 1, y))) ++x;
        const int from = std::max(u, aX - half), to = std::min(x, aX + half);
        if (from <= to) {
            now.push_back({static_cast<int16_t>(from), static_cast<int16_t>(y)});
        } else {
            Wait(u, y);
        }
    }
}

RectInt FloodFill::Pass(PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return {};
    pixels = stroke.pixels.data();
    source = pixels;
    maskFlags = mask.AllFlags().data();
    r2 = curW * curW;
    ++passNumber;
    now.swap(later);
    later.clear();
    minX = w;
    minY = h;
    maxX = maxY = -1;
    while (!now.empty()) {
        const Point p = now.back();
        now.pop_back();
        Span(p.x, p.y);
    }
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace Penwork
