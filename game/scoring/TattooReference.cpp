#include "game/scoring/TattooReference.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "game/scoring/CompletitionChecker.h"

namespace game {

namespace {

// The thresholds are compared on the float scale, as the pixels are read, so the byte tables
// below are built from the same float values rather than from byte cut-offs worked out by hand.
constexpr float alphaThreshold = 0.9f;
constexpr float colourTolerance = 0.1f;

float ByteToFloat(int v) { return engine::Color::From32({static_cast<uint8_t>(v), 0, 0, 0}).r; }

// to[i] |= from[i] for n sets, four sets to a 64-bit word: the neighbourhoods are unions of a
// dozen rows and shifted rows per pixel, and a word's OR is the four sets' ORs.
void OrInto(uint16_t* to, const uint16_t* from, std::size_t n) {
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        uint64_t a, b;
        std::memcpy(&a, to + i, sizeof a);
        std::memcpy(&b, from + i, sizeof b);
        a |= b;
        std::memcpy(to + i, &a, sizeof a);
    }
    for (; i < n; ++i) to[i] |= from[i];
}

}  // namespace

std::shared_ptr<const TattooReference> TattooReference::Prepare(PixelView tattoo) {
    if (!tattoo.Valid()) {
        engine::Log::Error("CompletitionChecker: reference picture " +
                           std::to_string(tattoo.width) + "x" + std::to_string(tattoo.height) +
                           " has no pixels; nothing to score against");
        return nullptr;
    }
    return std::make_shared<const TattooReference>(tattoo);
}

TattooReference::TattooReference(PixelView tattoo) {
    if (!tattoo.Valid()) tattoo = PixelView{};
    width = tattoo.width;
    height = tattoo.height;
    range = CompletitionChecker::detectionRange;
    BuildColourTables();
    BuildNeighbourhoods(tattoo, ReferenceSets(tattoo));
    BuildRanges();
}

void TattooReference::BuildColourTables() {
    const auto& palette = CompletitionChecker::availableColors;
    for (int v = 0; v < 256; ++v) {
        float f = ByteToFloat(v);
        for (std::size_t k = 0; k < palette.size(); ++k) {
            // A probe that equals the palette colour except in one channel isolates that channel
            // of the comparison; the three channels of a pixel then combine by AND.
            const engine::Color& p = palette[k];
            auto bit = static_cast<uint16_t>(1u << k);
            engine::Color probe = p;
            probe.r = f;
            if (CompletitionChecker::IsColorEqual(p, probe, colourTolerance)) red[v] |= bit;
            probe = p;
            probe.g = f;
            if (CompletitionChecker::IsColorEqual(p, probe, colourTolerance)) green[v] |= bit;
            probe = p;
            probe.b = f;
            if (CompletitionChecker::IsColorEqual(p, probe, colourTolerance)) blue[v] |= bit;
        }
        uint16_t allPalette = static_cast<uint16_t>((1u << palette.size()) - 1);
        drawnAlpha[v] = f > alphaThreshold ? allPalette : 0;
        referenceCounted[v] = f > alphaThreshold;
        referenceSearched[v] = !(f < alphaThreshold);
    }
    // The distance to a palette value only grows as a byte moves away from it, so each
    // channel's matching bytes form one range, and the opaque alphas run up to 255.
    for (std::size_t k = 0; k < palette.size(); ++k) {
        const uint16_t bit = static_cast<uint16_t>(1u << k);
        auto span = [bit](const std::array<uint16_t, 256>& table, uint8_t& lo, uint8_t& hi) {
            lo = 255;
            hi = 0;
            for (int v = 255; v >= 0; --v)
                if (table[v] & bit) lo = static_cast<uint8_t>(v);
            for (int v = 0; v < 256; ++v)
                if (table[v] & bit) hi = static_cast<uint8_t>(v);
        };
        span(red, boxLow[k].r, boxHigh[k].r);
        span(green, boxLow[k].g, boxHigh[k].g);
        span(blue, boxLow[k].b, boxHigh[k].b);
    }
    for (int v = 255; v >= 0; --v)
        if (drawnAlpha[v] != 0) drawnAlphaFrom = static_cast<uint8_t>(v);
    for (std::size_t k = 0; k < boxLow.size(); ++k) {
        boxLow[k].a = drawnAlphaFrom;
        boxHigh[k].a = 255;
    }
}

std::vector<uint16_t> TattooReference::ReferenceSets(PixelView tattoo) const {
    std::vector<uint16_t> sets(tattoo.Count());
    for (std::size_t i = 0; i < sets.size(); ++i) {
        engine::Color32 c = tattoo.pixels[i];
        sets[i] = referenceSearched[c.a] ? static_cast<uint16_t>(red[c.r] & green[c.g] & blue[c.b])
                                         : uint16_t{0};
    }
    return sets;
}

void TattooReference::BuildNeighbourhoods(PixelView tattoo, const std::vector<uint16_t>& sets) {
    const std::size_t w = static_cast<std::size_t>(width);
    // Rows first: for each pixel, the union of its column's rows y - R .. y + R - 1 cut at the
    // top. The lowest R rows stay empty (see the header).
    std::vector<uint16_t> rows(sets.size(), 0);
    for (int y = std::max(range, 0); y < height; ++y) {
        int hi = std::min(height - 1, y + range - 1);
        uint16_t* out = rows.data() + y * w;
        for (int yy = y - range; yy <= hi; ++yy) OrInto(out, sets.data() + yy * w, w);
    }
    // Then columns x - R .. x + R - 1 cut at both sides: one shifted OR of the row per offset.
    near.assign(sets.size(), 0);
    for (int y = 0; y < height; ++y) {
        const uint16_t* in = rows.data() + y * w;
        uint16_t* out = near.data() + y * w;
        for (int k = -range; k < range; ++k) {
            int lo = std::max(0, -k);
            int hi = std::min(width, width - k);
            if (hi > lo) OrInto(out + lo, in + lo + k, static_cast<std::size_t>(hi - lo));
        }
    }
    scannedOpaque = 0;
    const int scannedWidth = BlocksX() * blockSize;
    const int scannedHeight = BlocksY() * blockSize;
    for (int y = 0; y < height; ++y) {
        uint16_t* out = near.data() + y * w;
        for (int x = 0; x < width; ++x) {
            if (!referenceCounted[tattoo.At(x, y).a]) continue;
            out[x] |= opaqueBit;
            if (x < scannedWidth && y < scannedHeight) ++scannedOpaque;
        }
    }
}

void TattooReference::BuildRanges() {
    const engine::Color32 emptyLow{255, 255, 255, 255};
    const engine::Color32 emptyHigh{0, 0, 0, 0};
    low.assign(near.size(), emptyLow);
    high.assign(near.size(), emptyHigh);
    mixed.clear();
    mixedRowStart.assign(static_cast<std::size_t>(height) + 1, 0);
    const int scannedWidth = BlocksX() * blockSize;
    const int scannedHeight = BlocksY() * blockSize;
    for (int y = 0; y < height; ++y) {
        mixedRowStart[static_cast<std::size_t>(y)] = mixed.size();
        for (int x = 0; x < width; ++x) {
            std::size_t i = Offset(y) + static_cast<std::size_t>(x);
            unsigned set = near[i] & ~unsigned{opaqueBit};
            if (set == 0) continue;
            if ((set & (set - 1)) != 0) {
                if (x < scannedWidth && y < scannedHeight)
                    mixed.push_back(static_cast<uint32_t>(i));
                continue;
            }
            int k = 0;
            while ((set >> k) != 1u) ++k;
            low[i] = boxLow[static_cast<std::size_t>(k)];
            high[i] = boxHigh[static_cast<std::size_t>(k)];
        }
    }
    mixedRowStart[static_cast<std::size_t>(height)] = mixed.size();
}

}  // namespace game
