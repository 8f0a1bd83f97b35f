#pragma once
// Turns the two crisp, supersampled renders of a tattoo into its reference picture and its mask.
//
// Each output pixel looks at its factor × factor samples: it is opaque when at least half of
// them are, and then takes the most common palette colour among the opaque samples (ties go to
// the earlier palette entry, so black lines win). The reference and the mask share that rule,
// so they are opaque on exactly the same pixels. A mask pixel is a line pixel when at least as
// many of its opaque samples belong to a line (opaque in the lines-only render, with the same
// colour as in the full render) as to a fill.
#include <array>
#include <cstdint>

#include "tools/artgen/Palette.h"
#include "tools/artgen/RgbaImage.h"

namespace artgen {

struct BakedTattoo {
    RgbaImage reference;
    RgbaImage mask;
    // Samples whose colour is not within kPaletteTolerance of an ink colour: the source uses a
    // colour the player cannot draw.
    long offPaletteSamples = 0;
    Rgb firstOffPalette;
    // Output pixels per palette colour.
    std::array<long, 12> colourPixels{};
};

inline constexpr int kPaletteTolerance = 2;

// Index of the palette colour closest to (r, g, b) by the largest channel difference; that
// difference goes to *distance.
int NearestPaletteIndex(uint8_t r, uint8_t g, uint8_t b, int* distance);

// The outline from a render whose fills are white and whose lines are dark: black, with the
// opacity of the line where it is visible.
RgbaImage OutlineFromRender(const RgbaImage& render);

// Specks smaller than this many pixels are absorbed by their surroundings.
inline constexpr int kSpeckPixels = 16;

// `full` and `lines` must have the same size, a multiple of `factor` in both directions.
BakedTattoo BakeTattoo(const RgbaImage& full, const RgbaImage& lines, int factor,
                       int speckPixels = kSpeckPixels);

// Where lines cross or meet at an angle, rasterising leaves a few loose pixels of a fill colour
// (or of a line) that no player could paint on purpose. Each 4-connected patch of one reference
// colour (transparent counts as a colour) smaller than `minPixels` takes, in the reference and
// the mask alike, the most common state of the pixels around it.
void AbsorbSpecks(RgbaImage& reference, RgbaImage& mask, int minPixels);

}  // namespace artgen
