/*
 * Picks a catalogue index by repeated random draws, using the caller's test for ownership.
 */
#include "game/economy/GiftSelection.h"

#include "engine/core/Random.h"
#include "game/content/TattooGunSkinConfig.h"

std::optional<int> GiftSelection::Select(const TattooGunSkinConfig& catalogue, UnlockType wanted,
                                         const std::function<bool(const std::string&)>& owned,
                                         engine::Random& random) {
    const auto& skins = catalogue.tattooGunSkins;
    bool any = false;
    for (const auto& skin : skins) any = any || skin.unlockType == wanted;
    // Needed before the loop, which counts only matching draws and would otherwise never end.
    if (!any) return std::nullopt;

    int last = -1;
    bool hitOwned = false;
    for (int counted = 0; counted < countedDraws;) {
        const int index = random.Range(0, catalogue.Count());
        if (skins[index].unlockType != wanted) continue;
        ++counted;
        last = index;
        // A hit does not stop the drawing. With two skins and one owned, an offer needs 40 misses
        // in a row, a chance of 1 in 2^40.
        if (owned(skins[index].skinIcon.Name())) hitOwned = true;
    }
    if (hitOwned) return std::nullopt;
    return last;
}
