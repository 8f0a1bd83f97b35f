#pragma once
// A symbol for each of the twelve inks, so that a player who cannot tell the colours apart can
// still match them: on the colour buttons, and as a faint pattern inside each region of a
// tattoo picture (the wanted tattoo in the speech bubble, the drawing screen's outline).
//
// Each symbol is a shape in the square [-1, 1] x [-1, 1] (v upward), in ColorSelection order:
//   Black disc, Blue square, Red triangle up, Purple diamond, Yellow plus, Gray cross,
//   Green ring, White star, Aqua two bars, Orange triangle down, Pink heart, Brown frame.
// The button pictures and the patterns are drawn from the same shapes, so the symbol on a
// button is the one in its regions.
#include <cstdint>
#include <vector>

#include "engine/math/Color.h"
#include "game/scoring/PixelView.h"

struct InkSymbols {
    static constexpr int count = 12;

    // Whether (u, v) lies on ink's symbol; false for an ink outside 0 to 11.
    static bool Covers(int ink, float u, float v);

    // The palette entry a picture's pixel is painted in: the checker's palette colour within its
    // tolerance, for an opaque pixel; -1 for anything else.
    static int InkOf(engine::Color32 c);

    // The colour a symbol is drawn in over its ink: dark over light inks, light over dark ones.
    static engine::Color32 MarkColour(int ink);

    // The symbol alone, side x side, anti-aliased: colour where the shape is, clear elsewhere.
    static std::vector<engine::Color32> SymbolPicture(int ink, int side, engine::Color32 colour);

    // Whether the pattern of ink shows its symbol at pixel (x, y): the symbol repeated in cells of
    // cell x cell pixels, every other row of cells shifted by half a cell.
    static bool PatternOn(int ink, int x, int y, int cell);

    // The faint pattern over a tattoo, of the tattoo's size: each opaque region in a palette ink
    // carries that ink's symbols in its mark colour at a low alpha; clear everywhere else.
    static std::vector<engine::Color32> PatternOver(game::PixelView tattoo, int cell);
};
