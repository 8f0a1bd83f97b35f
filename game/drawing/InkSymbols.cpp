/*
 * Turns an ink number into a shape, drawn either as a smooth-edged picture or as a faint repeating
 * pattern over a tattoo. Both ways end in Covers, which tests one point of a square running from
 * -1 to 1, so a changed shape changes both. For the pattern, a pixel's colour is first matched to
 * a palette ink, then its position is mapped into a cell, and a covered pixel gets a mark that
 * contrasts with that ink.
 */
#include "game/drawing/InkSymbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "game/scoring/CompletitionChecker.h"

namespace {

constexpr float pi = 3.14159265358979f;

// A bar centred on the origin: half-length along u, half-thickness across.
bool Bar(float along, float across, float length, float thickness) {
    return std::fabs(along) <= length && std::fabs(across) <= thickness;
}

bool Triangle(float u, float v) {
    // Apex at the top, base at the bottom.
    return v >= -0.7f && v <= 0.85f - (1.55f / 0.85f) * std::fabs(u);
}

bool Star(float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    if (r > 0.92f) return false;
    // Angle from the upward axis; the edge runs from a point (outer) to a notch (inner).
    const float sector = 2 * pi / 5;
    // Passing u first measures the angle from the upward axis; the added full turn keeps fmod's
    // result from going negative.
    float a = std::atan2(u, v) + 2 * pi;
    const float t = std::fmod(a, sector) / sector;
    const float toPoint = t < 0.5f ? 2 * t : 2 * (1 - t);
    // The limit falls evenly with the angle from 0.92 at a point to 0.4 at a notch: a quarter of
    // the way through a sector, toPoint is 0.5 and the limit 0.66.
    return r <= 0.92f + (0.4f - 0.92f) * toPoint;
}

bool Heart(float u, float v) {
    // The scale and shift fit the curve into the square: its lower tip, at y = -1, lands at v =
    // -0.86.
    const float x = u * 1.3f, y = v * 1.3f + 0.12f;
    const float s = x * x + y * y - 1;
    return s * s * s - x * x * y * y * y <= 0;
}

// sRGB channel to linear light.
float Linear(uint8_t c) {
    const float s = c / 255.0f;
    return s <= 0.04045f ? s / 12.92f : std::pow((s + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

bool InkSymbols::Covers(int ink, float u, float v) {
    const float r = std::sqrt(u * u + v * v);
    // The same point on axes turned by 45 degrees; the factor is one over the root of two, so
    // lengths are kept and case 5 is a plus on its diagonals.
    const float d1 = (u + v) * 0.70710678f, d2 = (u - v) * 0.70710678f;
    switch (ink) {
        case 0:
            return r <= 0.8f;
        case 1:
            return std::fabs(u) <= 0.7f && std::fabs(v) <= 0.7f;
        case 2:
            return Triangle(u, v);
        case 3:
            return std::fabs(u) + std::fabs(v) <= 0.9f;
        case 4:
            return Bar(u, v, 0.85f, 0.24f) || Bar(v, u, 0.85f, 0.24f);
        case 5:
            return Bar(d1, d2, 0.9f, 0.24f) || Bar(d2, d1, 0.9f, 0.24f);
        case 6:
            return r <= 0.85f && r >= 0.5f;
        case 7:
            return Star(u, v);
        case 8:
            return Bar(u, v - 0.42f, 0.8f, 0.2f) || Bar(u, v + 0.42f, 0.8f, 0.2f);
        case 9:
            return Triangle(u, -v);
        case 10:
            return Heart(u, v);
        case 11: {
            const float m = std::max(std::fabs(u), std::fabs(v));
            return m <= 0.8f && m >= 0.48f;
        }
        default:
            return false;
    }
}

int InkSymbols::InkOf(engine::Color32 c) {
    // Opaque as the checker reads the reference (alpha strictly above 0.9).
    if (c.a <= 229) return -1;
    const auto& palette = game::CompletitionChecker::availableColors;
    for (int k = 0; k < count; ++k) {
        const engine::Color32 p = palette[static_cast<std::size_t>(k)].To32();
        // The checker's tolerance, 0.1 of the scale, is 25.5 steps of a byte.
        if (std::abs(c.r - p.r) <= 25 && std::abs(c.g - p.g) <= 25 && std::abs(c.b - p.b) <= 25)
            return k;
    }
    return -1;
}

engine::Color32 InkSymbols::MarkColour(int ink) {
    if (ink < 0 || ink >= count) return {0, 0, 0, 255};
    const engine::Color32 c =
        game::CompletitionChecker::availableColors[static_cast<std::size_t>(ink)].To32();
    const float y = 0.2126f * Linear(c.r) + 0.7152f * Linear(c.g) + 0.0722f * Linear(c.b);
    // Light inks get a dark mark and dark inks a light one: a grey of 128 has luminance 0.22 and
    // takes the light mark, a grey of 140 has 0.26 and takes the dark.
    return y > 0.25f ? engine::Color32{30, 22, 34, 255} : engine::Color32{255, 250, 240, 255};
}

std::vector<engine::Color32> InkSymbols::SymbolPicture(int ink, int side, engine::Color32 colour) {
    std::vector<engine::Color32> picture(static_cast<std::size_t>(side) * side);
    // Four by four samples a pixel for the edges.
    constexpr int samples = 4;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            int hits = 0;
            for (int sy = 0; sy < samples; ++sy)
                for (int sx = 0; sx < samples; ++sx) {
                    const float u = ((x + (sx + 0.5f) / samples) / side) * 2 - 1;
                    const float v = ((y + (sy + 0.5f) / samples) / side) * 2 - 1;
                    hits += Covers(ink, u, v);
                }
            engine::Color32 p = colour;
            // Multiplying before dividing keeps the fraction in integers: 8 hits of 16 at alpha
            // 255 give 127.
            p.a = static_cast<uint8_t>(colour.a * hits / (samples * samples));
            picture[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * side] =
                hits ? p : engine::Color32{};
        }
    }
    return picture;
}

bool InkSymbols::PatternOn(int ink, int x, int y, int cell) {
    if (cell < 4 || x < 0 || y < 0) return false;
    const int row = y / cell;
    // Odd rows shift by half a cell, which staggers the symbols like bricks.
    const int xs = x + (row % 2 != 0 ? cell / 2 : 0);
    // The symbol takes the middle six tenths of its cell, so neighbours stay apart.
    const float half = cell * 0.3f;
    // Measured from the cell's centre to the pixel's centre: with a cell of 20, half is 6, so
    // columns 4 to 15 fall within -1 to 1.
    const float u = ((xs % cell) + 0.5f - cell / 2.0f) / half;
    const float v = ((y % cell) + 0.5f - cell / 2.0f) / half;
    return std::fabs(u) <= 1 && std::fabs(v) <= 1 && Covers(ink, u, v);
}

std::vector<engine::Color32> InkSymbols::PatternOver(game::PixelView tattoo, int cell) {
    if (!tattoo.Valid()) return {};
    std::vector<engine::Color32> pattern(tattoo.Count());
    for (int y = 0; y < tattoo.height; ++y) {
        for (int x = 0; x < tattoo.width; ++x) {
            const int ink = InkOf(tattoo.At(x, y));
            // Each pixel goes by its own ink on one grid shared by the whole image, so symbols are
            // cut off where a region ends.
            if (ink < 0 || !PatternOn(ink, x, y, cell)) continue;
            engine::Color32 mark = MarkColour(ink);
            // Faint: the region's own ink stays the colour the eye reads first.
            mark.a = 120;
            pattern[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * tattoo.width] =
                mark;
        }
    }
    return pattern;
}
