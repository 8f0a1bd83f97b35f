#include "game/drawing/FloodFill.h"

#include <algorithm>
#include <cmath>

namespace Penwork {

using engine::RectInt;

void FloodFill::Start(int x, int y, Color aFillColor, const PixelLayer& stroke, const MaskMap& mask,
                      bool lines) {
    aX = x;
    aY = y;
    w = stroke.width;
    h = stroke.height;
    curW = startRadius;
    stopAtLines = lines;
    first = true;
    nodes.clear();
    nodesHead = 0;
    resumes.clear();
    // Points are 16-bit, so a layer beyond that has no region rather than wrapped coordinates.
    hasRegion = stroke.Contains(x, y) && w <= INT16_MAX && h <= INT16_MAX;
    if (!hasRegion) return;
    refCol = stroke.At(x, y);
    fillByte = ColourRules::ToByteColour(aFillColor);
    // Filling with the colour already under the needle changes nothing: every pixel of the
    // region fails the "differs from the fill colour" test.
    if (ColourRules::SameColour(Color::From32(refCol), aFillColor)) hasRegion = false;
    if (!hasRegion) return;
    const size_t size = stroke.pixels.size();
    if (state.size() != size || stateWidth != w) {
        state.assign(size, 0);
        stateWidth = w;
    } else {
        for (int row = knownY0; row <= knownY1; ++row)
            std::fill_n(state.begin() + static_cast<std::ptrdiff_t>(row) * w + knownX0,
                        knownX1 - knownX0 + 1, uint8_t{0});
    }
    knownX0 = w;
    knownY0 = h;
    knownX1 = knownY1 = -1;
    stopFlag = stopAtLines ? MaskMap::StopsFill : 0;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
}

uint8_t FloodFill::StateAt(size_t i, int x, int y) {
    uint8_t s = state[i];
    if (s & Known) return s;
    s = static_cast<uint8_t>(Known | (source[i] == refCol ? RefColour : 0) |
                             ((maskFlags[i] & stopFlag) ? Blocked : 0));
    state[i] = s;
    knownX0 = std::min(knownX0, x);
    knownX1 = std::max(knownX1, x);
    knownY0 = std::min(knownY0, y);
    knownY1 = std::max(knownY1, y);
    return s;
}

void FloodFill::Settle(const PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            StateAt(static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w), x, y);
}

FloodFill::Verdict FloodFill::Test(int x, int y) {
    size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
    if ((StateAt(i, x, y) & ~Known) != RefColour) return Verdict::Stop;
    if (x < discL[static_cast<size_t>(y)] || x > discR[static_cast<size_t>(y)])
        return Verdict::Disc;
    return Verdict::Fill;
}

void FloodFill::DiscRows() {
    discL.assign(static_cast<size_t>(h), 0);
    discR.assign(static_cast<size_t>(h), -1);
    const int64_t r2 = int64_t{curW} * curW;
    for (int y = std::max(0, aY - curW); y <= std::min(h - 1, aY + curW); ++y) {
        const int64_t dy = y - aY, rest = r2 - dy * dy;
        // The largest dx with dx * dx <= rest, exactly.
        int64_t dx = static_cast<int64_t>(std::sqrt(static_cast<double>(rest)));
        while (dx * dx > rest) --dx;
        while ((dx + 1) * (dx + 1) <= rest) ++dx;
        discL[static_cast<size_t>(y)] = static_cast<int>(std::max<int64_t>(0, aX - dx));
        discR[static_cast<size_t>(y)] = static_cast<int>(std::min<int64_t>(w - 1, aX + dx));
    }
}

void FloodFill::Queue(int x, int y) {
    size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
    // A queued pixel has the region's colour; the mask and the disc are tested when it runs.
    if ((StateAt(i, x, y) & (RefColour | Filled)) == RefColour) {
        nodes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    }
}

void FloodFill::FillPixel(int x, int y) {
    size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
    state[i] |= Filled;
    pixels[i] = fillByte;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
    if (y + 1 < h) Queue(x, y + 1);
    if (y >= 1) Queue(x, y - 1);
}

void FloodFill::Run(int x, int y, bool right) {
    for (; right ? x < w : x >= 0; x += right ? 1 : -1) {
        Verdict v = Test(x, y);
        if (v == Verdict::Fill) {
            FillPixel(x, y);
            continue;
        }
        // Only the disc can let this run go further in a later pass.
        if (v == Verdict::Disc) {
            resumes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y), right});
        }
        return;
    }
}

RectInt FloodFill::Pass(PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return {};
    pixels = stroke.pixels.data();
    source = pixels;
    maskFlags = mask.AllFlags().data();
    minX = w;
    minY = h;
    maxX = maxY = -1;
    DiscRows();
    if (first) {
        first = false;
        nodes.push_back({static_cast<int16_t>(aX), static_cast<int16_t>(aY)});
    } else {
        resuming.swap(resumes);
        resumes.clear();
        for (const Resume& r : resuming) Run(r.x, r.y, r.right);
    }
    while (nodesHead < nodes.size()) {
        Point p = nodes[nodesHead++];
        Run(p.x, p.y, true);
        if (p.x >= 1) Run(p.x - 1, p.y, false);
    }
    nodes.clear();
    nodesHead = 0;
    if (maxX < 0) return {};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
}

}  // namespace Penwork
