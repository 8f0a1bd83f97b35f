#include "game/drawing/FloodFill.h"

#include <algorithm>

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
    state.resize(stroke.pixels.size());
    const std::vector<uint8_t>& flags = mask.AllFlags();
    const uint8_t stop = stopAtLines ? MaskMap::StopsFill : 0;
    for (size_t i = 0; i < state.size(); ++i) {
        state[i] = static_cast<uint8_t>((stroke.pixels[i] == refCol ? RefColour : 0) |
                                        ((flags[i] & stop) ? Blocked : 0));
    }
}

FloodFill::Verdict FloodFill::Test(int x, int y) const {
    size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
    if (state[i] != RefColour) return Verdict::Stop;
    int64_t dx = x - aX, dy = y - aY;
    if (dx * dx + dy * dy > int64_t{curW} * curW) return Verdict::Disc;
    return Verdict::Fill;
}

void FloodFill::Queue(int x, int y) {
    size_t i = static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(w);
    // A queued pixel has the region's colour; the mask and the disc are tested when it runs.
    if ((state[i] & (RefColour | Filled)) == RefColour) {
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

RectInt FloodFill::Pass(PixelLayer& stroke) {
    if (!hasRegion) return {};
    pixels = stroke.pixels.data();
    minX = w;
    minY = h;
    maxX = maxY = -1;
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
