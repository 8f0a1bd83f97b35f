#pragma once
// The judge of a finished tattoo: it compares the player's drawing with the reference tattoo
// pixel by pixel and scores it in percent.
//
// The score is a float and is never rounded or clamped here: drawing just outside the lines in
// the right colour still matches, so it can pass 100; every wrong pixel costs half a point, so
// it can fall below 0; and it is not a number when nothing counts (0 / 0).
//
// The class-wide values below are read when a reference is prepared (see TattooReference);
// checks of an already prepared reference keep the values it was prepared with.
//
// The scene component that runs checks on the frame loop and publishes `TattooScore` builds on
// this class; it calls `CheckCompletition` once per request and `Step()` on the check once a
// frame until it is `Done()`.
#include <array>
#include <memory>

#include "engine/math/Color.h"
#include "game/scoring/CompletitionCheck.h"
#include "game/scoring/PixelView.h"
#include "game/scoring/TattooReference.h"

namespace game {

class CompletitionChecker {
public:
    // Reach of the neighbourhood searched in the reference around a drawn pixel. Offsets run
    // from -detectionRange to detectionRange - 1, so 3 gives a 6 x 6 neighbourhood that reaches
    // 3 pixels left and down but only 2 right and up.
    static inline int detectionRange = 3;

    // The tattoo palette, in the order of the tattoo's colour selection. A drawn pixel can only
    // count as correct in one of these colours.
    static inline std::array<engine::Color, 12> availableColors = {
        engine::Color::From32({0, 0, 0, 255}),        // Black
        engine::Color::From32({0, 90, 255, 255}),     // Blue
        engine::Color::From32({255, 0, 0, 255}),      // Red
        engine::Color::From32({130, 0, 243, 255}),    // Purple
        engine::Color::From32({255, 242, 0, 255}),    // Yellow
        engine::Color::From32({174, 174, 174, 255}),  // Gray
        engine::Color::From32({1, 242, 0, 255}),      // Green
        engine::Color::From32({252, 252, 252, 255}),  // White
        engine::Color::From32({3, 233, 197, 255}),    // Aqua
        engine::Color::From32({253, 130, 0, 255}),    // Orange
        engine::Color::From32({255, 78, 189, 255}),   // Pink
        engine::Color::From32({159, 75, 21, 255}),    // Brown
    };

    // Per channel |col1 - col2| <= range, inclusive; alpha is not compared.
    static bool IsColorEqual(const engine::Color& col1, const engine::Color& col2, float range);

    // Starts one check of drawImg against a prepared tattoo. Each call gets a check with
    // counters of its own, so checks requested while others still run never disturb them.
    static CompletitionCheck CheckCompletition(std::shared_ptr<const TattooReference> tattoo,
                                               PixelView drawImg, bool checkAll);
};

}  // namespace game
