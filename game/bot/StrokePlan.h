#pragma once
// What the bot means to draw on one tattoo: passes of one ink and one needle each, in drawing
// order, every pass a list of strokes in canvas pixels (row 0 at the bottom). A stroke is one
// touch: the gun is held at its first point through the hold gate, then follows the points.
#include <vector>

#include "engine/math/Vector.h"

namespace bot {

struct PlanStroke {
    // Canvas pixels the gun point visits, in order; one point makes a single dab.
    std::vector<engine::Vec2> points;
    // A fill hold: the gun stays at points[0] with the large needle while the fill spreads, for
    // fillSeconds after the fill has started.
    bool fill = false;
    float fillSeconds = 0;
};

struct PlanPass {
    // Palette index, the order of ColorSelection and of the colour panel's items; -1 for the
    // eraser.
    int colour = 0;
    // Dab radius in pixels: one of the needle widths.
    int width = 5;
    std::vector<PlanStroke> strokes;
};

struct StrokePlan {
    std::vector<PlanPass> passes;

    int StrokeCount() const {
        int n = 0;
        for (const PlanPass& pass : passes) n += static_cast<int>(pass.strokes.size());
        return n;
    }
};

}  // namespace bot
