/*
 * Supplies the colour comparison from which the reference tables are built, and starts checks that
 * the caller then steps until done.
 */
#include "game/scoring/CompletitionChecker.h"

#include <cmath>
#include <utility>

namespace game {

bool CompletitionChecker::IsColorEqual(const engine::Color& col1, const engine::Color& col2,
                                       float range) {
    // A channel that is not a number fails its comparison, so such a colour equals nothing.
    return std::fabs(col1.r - col2.r) <= range && std::fabs(col1.g - col2.g) <= range &&
           std::fabs(col1.b - col2.b) <= range;
}

CompletitionCheck CompletitionChecker::CheckCompletition(
    std::shared_ptr<const TattooReference> tattoo, PixelView drawImg, bool checkAll) {
    CompletitionCheck check;
    // The result can be dropped: a refused check is already done, so the caller's stepping loop
    // ends at once.
    check.Begin(std::move(tattoo), drawImg, checkAll);
    return check;
}

}  // namespace game
