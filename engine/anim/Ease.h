/*
 * Shapes the progress of a tween: ApplyEase clamps its input to 0..1, then evaluates the formula
 * its Ease value picks.
 */
#pragma once
// Easing curves for tweens: each maps progress 0..1 to eased progress, 0 to 0 and 1 to 1.
// OutBack overshoots past 1 before settling, for pops.
#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InOutSine,
    OutBack
};

inline float ApplyEase(Ease ease, float t) {
    t = mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad:
            // Both halves give 0.5 at t = 0.5, so the curve has no jump there; t = 0.25 gives
            // 0.125.
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1 - (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutCubic:
            return t < 0.5f ? 4 * t * t * t : 1 - 4 * (1 - t) * (1 - t) * (1 - t);
        case Ease::InOutSine:
            return 0.5f - 0.5f * std::cos(t * mathf::Pi);
        case Ease::OutBack: {
            // c3 = c1 + 1 makes the curve start at 0: at t = 0, u is -1 and 1 - c3 + c1 is 0. At t
            // = 0.5 the result is already about 1.088.
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    // Reached only for a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace engine
