/*
 * Turns oversampled renders of a tattoo into its final pictures. BakeTattoo lets the samples of
 * each output pixel vote for an ink colour and for line or fill, then has AbsorbSpecks dissolve
 * tiny patches, and only then counts the pixels of each colour. The reference and mask are written
 * together at each step, so they keep the same opaque area. OutlineFromRender works separately,
 * from a render of its own.
 */
#include "tools/artgen/TattooBaker.h"

#include <cstdlib>
#include <vector>

namespace artgen {

// The distance is the largest difference in a single channel, not a sum: (10, 80, 240) is 10, 10
// and 15 away from blue (0, 90, 255), so 15. On a tie the lower index wins. `distance` may be
// null.
int NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b, int* distance) {
    int best = 0;
    int bestDistance = 1 << 30;
    for (int i = 0; i < static_cast<int>(kPalette.size()); ++i) {
        const Rgb& p = kPalette[i];
        int d = std::abs(p.r - r);
        d = std::max(d, std::abs(p.g - g));
        d = std::max(d, std::abs(p.b - b));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (distance) *distance = bestDistance;
    return best;
}

RgbaImage OutlineFromRender(const RgbaImage& render) {
    RgbaImage out(render.width, render.height);
    for (size_t i = 0; i < render.pixels.size(); i += 4) {
        const uint8_t* p = &render.pixels[i];
        int darkness = 255 - (p[0] + p[1] + p[2]) / 3;
        // Colour bytes stay 0, so the outline is black and only its opacity varies: opaque white
        // gives 0, opaque black 255, and opaque (128, 128, 128) gives 127. Multiplying by the
        // render's own alpha keeps empty areas clear.
        out.pixels[i + 3] = static_cast<uint8_t>((darkness * p[3] + 127) / 255);
    }
    return out;
}

// `full` and `lines` are read at the same coordinates, so they must have the same size. `factor`
// must be positive; samples beyond a whole multiple of it at the right and bottom are ignored.
BakedTattoo BakeTattoo(const RgbaImage& full, const RgbaImage& lines, int factor, int speckPixels) {
    BakedTattoo out;
    const int w = full.width / factor;
    const int h = full.height / factor;
    out.reference = RgbaImage(w, h);
    out.mask = RgbaImage(w, h);
    const int samples = factor * factor;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::array<int, 12> votes{};
            int opaque = 0;
            int lineVotes = 0;
            for (int sy = 0; sy < factor; ++sy) {
                for (int sx = 0; sx < factor; ++sx) {
                    const uint8_t* s = full.At(x * factor + sx, y * factor + sy);
                    if (s[3] < 128) continue;
                    ++opaque;
                    int distance = 0;
                    int index = NearestPaletteIndex(s[0], s[1], s[2], &distance);
                    // An off-palette sample is only reported: it still votes for its nearest ink.
                    // The first such colour is kept as an example.
                    if (distance > kPaletteTolerance) {
                        if (out.offPaletteSamples == 0) out.firstOffPalette = {s[0], s[1], s[2]};
                        ++out.offPaletteSamples;
                    }
                    ++votes[index];
                    const uint8_t* l = lines.At(x * factor + sx, y * factor + sy);
                    // A line counts only where the full render shows the same ink, so a line
                    // hidden under a fill of another colour does not mark the mask.
                    if (l[3] >= 128 && NearestPaletteIndex(l[0], l[1], l[2], nullptr) == index) {
                        ++lineVotes;
                    }
                }
            }
            // At least half the samples must be opaque: with a factor of 4, 8 of 16 keep the
            // pixel, while 7 leave it transparent in both pictures.
            if (opaque * 2 < samples) continue;
            int colour = 0;
            for (int i = 1; i < 12; ++i) {
                if (votes[i] > votes[colour]) colour = i;
            }
            uint8_t* r = out.reference.At(x, y);
            r[0] = kPalette[colour].r;
            r[1] = kPalette[colour].g;
            r[2] = kPalette[colour].b;
            r[3] = 255;
            // Half of the opaque samples is enough for a line: of 10 opaque, 5 make it a line and
            // 4 a fill.
            const Rgb& m = kMaskColors[lineVotes * 2 >= opaque ? 1 : 0];
            uint8_t* k = out.mask.At(x, y);
            k[0] = m.r;
            k[1] = m.g;
            k[2] = m.b;
            k[3] = 255;
        }
    }
    if (speckPixels > 0) AbsorbSpecks(out.reference, out.mask, speckPixels);
    for (size_t i = 0; i < out.reference.pixels.size(); i += 4) {
        const uint8_t* p = &out.reference.pixels[i];
        if (p[3] != 0) ++out.colourPixels[NearestPaletteIndex(p[0], p[1], p[2], nullptr)];
    }
    return out;
}

void AbsorbSpecks(RgbaImage& reference, RgbaImage& mask, int minPixels) {
    const int w = reference.width, h = reference.height;
    const RgbaImage originalReference = reference, originalMask = mask;
    // Packs a pixel's ink and mask into one comparable number. Bit 24 of the colour marks opaque
    // pixels, so black differs from transparent, and the mask's red byte tells its two colours
    // apart.
    auto state = [&](int i) {
        const uint8_t* p = &originalReference.pixels[static_cast<size_t>(i) * 4];
        const uint8_t* m = &originalMask.pixels[static_cast<size_t>(i) * 4];
        uint64_t colour = p[3] == 0 ? 0u : (0x1000000u | p[0] << 16 | p[1] << 8 | p[2]);
        return colour << 32 | static_cast<uint64_t>(m[0]) << 8 | m[3];
    };
    // Patches are grown by ink alone, so a line and a fill of the same colour form one patch.
    // Transparent areas are patches too, so small holes get filled.
    auto colourOf = [&](int i) { return state(i) >> 32; };
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    std::vector<int> patch, around;
    // Patches are found on the original picture, so absorbing one never changes another.
    for (int start = 0; start < w * h; ++start) {
        if (seen[start]) continue;
        const uint64_t colour = colourOf(start);
        patch.assign(1, start);
        around.clear();
        seen[start] = 1;
        // `patch` is also the queue of the flood fill. It grows inside the loop, hence the index
        // instead of iterators.
        for (size_t k = 0; k < patch.size(); ++k) {
            int i = patch[k], x = i % w, y = i / w;
            for (int n : {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                          y + 1 < h ? i + w : -1}) {
                if (n < 0) continue;
                if (colourOf(n) != colour) {
                    // Neighbours matter only while the patch may still be absorbed. One that
                    // touches the patch on several sides is added each time, so longer borders
                    // weigh more.
                    if (static_cast<int>(patch.size()) < minPixels) around.push_back(n);
                } else if (!seen[n]) {
                    seen[n] = 1;
                    patch.push_back(n);
                }
            }
        }
        // `around` is empty for a small patch only when it covers the whole picture, which leaves
        // nothing to take over.
        if (static_cast<int>(patch.size()) >= minPixels || around.empty()) continue;
        int best = around[0], bestCount = 0;
        for (int candidate : around) {
            int count = 0;
            // Compares ink and mask together, so the winner is the commonest pair; on a tie the
            // one met first stays.
            for (int other : around) count += state(other) == state(candidate);
            if (count > bestCount) best = candidate, bestCount = count;
        }
        for (int i : patch) {
            for (int c = 0; c < 4; ++c) {
                size_t to = static_cast<size_t>(i) * 4 + c,
                       from = static_cast<size_t>(best) * 4 + c;
                reference.pixels[to] = originalReference.pixels[from];
                mask.pixels[to] = originalMask.pixels[from];
            }
        }
    }
}

}  // namespace artgen
