#pragma once
// Turns a tattoo's reference picture into a StrokePlan that a player's hand could follow.
//
// Each palette colour of the picture is drawn on its own, the largest areas first, so that the
// smaller details painted later sit on top. Within a colour the needles go from large to small:
// a needle sweeps zig-zag scan lines through the part of the region where its dab (and the
// slightly larger dab a release leaves) reaches at most `spill` pixels past the region, and
// only where pixels are still bare; the smaller needles then take the borders and the thin
// parts, which the narrowest needle follows along their middle. A few pixels of spill cost
// nothing: the scorer accepts a drawn pixel that has its colour within reach in the reference.
//
// `skill` in 0..1 makes the hand worse: the whole drawing shifts a little, the strokes wobble
// and some are left out. Skill 1 draws the plan exactly; the randomness is the caller's seeded
// generator, so a seed gives the same plan.
#include <array>
#include <cstdint>
#include <vector>

#include "game/bot/StrokePlan.h"
#include "game/drawing/PixelLayer.h"

namespace engine {
class Random;
}

namespace bot {

class StrokePlanner {
public:
    // Dab radii of the width panel, large to small.
    static constexpr std::array<int, 3> needles = {20, 10, 5};

    // How far past its region a dab may reach.
    int spill = 2;
    // Scan lines of a needle lie this many radii apart; below 2 their bands overlap.
    float lineSpacing = 1.8f;
    // How far (in pixels, along the axes) the gun may paint its way from the end of one stroke
    // to the start of another instead of lifting and pressing again.
    int linkReach = 160;
    // Bare pixels a scan run must reach to be drawn at all.
    int minimumGain = 4;
    // At skill 0: the drawing's shift, the strokes' wobble (pixels) and the share left out.
    float worstShift = 16;
    float worstWobble = 8;
    float worstGaps = 0.5f;

    StrokePlan Plan(const Penwork::PixelLayer& reference, float skill,
                    engine::Random& random) const;

    // Strokes of one needle over the set pixels of a width x height region (the eraser's work),
    // reaching at most `spill` pixels past it.
    std::vector<PlanStroke> Cover(const std::vector<uint8_t>& region, int width, int height,
                                  int needle) const;

    // The palette index of a reference pixel, or -1 when it is transparent or off the palette.
    static int PaletteIndex(const engine::Color32& pixel);
};

}  // namespace bot
