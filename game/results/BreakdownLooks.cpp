/*
 * Turns a score breakdown into pixels, both for the full picture and for the legend's swatches.
 * One table of looks feeds both, and PatternOn decides where a look's colour shows, so legend and
 * picture agree. The picture code first expands the patterns into a lookup table, then picks one
 * colour per pixel from the class, the drawing or the reference.
 */
#include "game/results/BreakdownLooks.h"

#include <array>

namespace game {

namespace {

// Halfway to white: what shows through a pattern's gaps.
engine::Color32 Paled(engine::Color32 c) {
    // Adding 1 rounds the half up: 0 becomes 128, 64 becomes 160 and 255 stays 255. The sum is
    // computed as int, so it cannot overflow the byte.
    auto pale = [](uint8_t v) { return static_cast<uint8_t>((v + 255 + 1) / 2); };
    return {pale(c.r), pale(c.g), pale(c.b), 255};
}

}  // namespace

const std::vector<BreakdownLook>& BreakdownLooks() {
    // Blue, orange and reddish purple from the Okabe-Ito set, chosen for colour-blind
    // viewers, and a dark grey for what was left undone.
    static const std::vector<BreakdownLook> looks = {
        {PixelClass::Matched, "Matched", {0, 114, 178, 255}, BreakdownPattern::Stripes},
        {PixelClass::WrongInk, "Wrong ink", {230, 159, 0, 255}, BreakdownPattern::Diagonals},
        {PixelClass::Outside, "Outside the tattoo", {204, 121, 167, 255}, BreakdownPattern::Grid},
        {PixelClass::Bare, "Tattoo left bare", {64, 64, 64, 255}, BreakdownPattern::Dots},
    };
    return looks;
}

const BreakdownLook& LookOf(PixelClass pixelClass) {
    for (const BreakdownLook& look : BreakdownLooks())
        if (look.pixelClass == pixelClass) return look;
    // A class with no entry in the table, such as None, gets the first look, so the returned
    // reference is valid for any argument.
    return BreakdownLooks().front();
}

// Expects coordinates of 0 or more, since % keeps the sign of a negative one. Stripes colour 5
// rows in 8, Grid leaves 5 x 5 holes, and Dots are 3 x 3 squares.
bool PatternOn(BreakdownPattern pattern, int x, int y) {
    switch (pattern) {
        case BreakdownPattern::Stripes:
            return y % 8 < 5;
        case BreakdownPattern::Diagonals:
            return (x + y) % 10 < 5;
        case BreakdownPattern::Grid:
            return x % 8 < 3 || y % 8 < 3;
        case BreakdownPattern::Dots:
            return x % 8 < 3 && y % 8 < 3;
    }
    return true;
}

std::vector<engine::Color32> BreakdownPicture(const ScoreBreakdown& breakdown, PixelView drawing,
                                              PixelView reference) {
    const int w = breakdown.Width(), h = breakdown.Height();
    // The loop below uses one index for all three pictures, so a differing size would read the
    // wrong pixel or run past the end.
    if (!breakdown.Valid() || drawing.width != w || drawing.height != h || reference.width != w ||
        reference.height != h || !drawing.Valid() || !reference.Valid())
        return {};
    // Each class's colour, and its pattern over one period of every pattern (40 columns by
    // 40 rows), so the loop below only looks things up.
    constexpr int period = 40;
    // 40 is the least common multiple of the patterns' periods, 8 and 10; a new pattern whose
    // period does not divide 40 would show a seam.
    std::array<engine::Color32, ScoreBreakdown::classCount> colour{};
    std::array<std::array<std::array<bool, period>, period>, ScoreBreakdown::classCount> on{};
    for (const BreakdownLook& look : BreakdownLooks()) {
        const auto c = static_cast<std::size_t>(look.pixelClass);
        colour[c] = look.colour;
        for (int y = 0; y < period; ++y)
            for (int x = 0; x < period; ++x) on[c][y][x] = PatternOn(look.pattern, x, y);
    }
    std::vector<engine::Color32> picture(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const std::size_t i = static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * w;
            const auto c = static_cast<std::size_t>(breakdown.At(x, y));
            // Handled before the pattern lookup, because None has no look and so no colour of its
            // own.
            if (c == static_cast<std::size_t>(PixelClass::None)) {
                // Unclassed: a faint stroke of the drawing where one lies, else nothing.
                const engine::Color32 d = drawing.pixels[i];
                picture[i] = d.a > 0 ? engine::Color32{d.r, d.g, d.b, 96} : engine::Color32{};
            } else if (on[c][y % period][x % period]) {
                picture[i] = colour[c];
            } else {
                // Bare tattoo has no ink to show through the gaps, so the reference is paled there
                // instead of the drawing.
                const bool bare = c == static_cast<std::size_t>(PixelClass::Bare);
                picture[i] = Paled(bare ? reference.pixels[i] : drawing.pixels[i]);
            }
        }
    }
    return picture;
}

// The side must not be negative, as it is converted to an unsigned size; 0 gives an empty swatch.
std::vector<engine::Color32> BreakdownSwatch(PixelClass pixelClass, int side) {
    const BreakdownLook& look = LookOf(pixelClass);
    std::vector<engine::Color32> swatch(static_cast<std::size_t>(side) * side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            swatch[static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * side] =
                PatternOn(look.pattern, x, y) ? look.colour : engine::Color32{255, 255, 255, 255};
    return swatch;
}

}  // namespace game
