#pragma once
// How the score breakdown shows its four classes: a colour and a pattern each, so that they
// stay apart for players who cannot tell the colours apart (the patterns differ for every
// pair, and the colours differ in lightness too).
//
// A pattern is on or off at each pixel of the picture; where it is on the class's colour
// shows, where it is off the drawing (or, for bare tattoo, the reference) shows through,
// paled, so the picture still reads as the drawing over the reference.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "game/scoring/PixelView.h"
#include "game/scoring/ScoreBreakdown.h"

namespace game {

enum class BreakdownPattern : uint8_t { Stripes, Diagonals, Grid, Dots };

struct BreakdownLook {
    PixelClass pixelClass;
    const char* name;
    engine::Color32 colour;
    BreakdownPattern pattern;
};

// The four classes in the order the legend lists them.
const std::vector<BreakdownLook>& BreakdownLooks();
const BreakdownLook& LookOf(PixelClass pixelClass);

// Whether the pattern shows its colour at (x, y).
bool PatternOn(BreakdownPattern pattern, int x, int y);

// The breakdown drawn over the reference, breakdown-sized; transparent where a pixel has no
// class and nothing is drawn. The drawing and the reference must have the breakdown's size;
// otherwise the picture is empty.
std::vector<engine::Color32> BreakdownPicture(const ScoreBreakdown& breakdown, PixelView drawing,
                                              PixelView reference);
// A side x side swatch of one class's look, for the legend.
std::vector<engine::Color32> BreakdownSwatch(PixelClass pixelClass, int side);

}  // namespace game
