#pragma once
// Which gun skin the gift box (Gift skins) and the special offer (Unique skins) put on offer.
//
// The draw makes 40 counted draws of a uniform catalogue index; a draw of another unlock type is
// discarded and not counted. The offer is the last draw, made only when none of the 40 counted
// draws hit an owned skin: with one skin of the type it is offered until owned, with several,
// owning any of them practically ends the offers. A catalogue without a skin of the wanted type
// offers nothing at once instead of drawing for ever.
#include <functional>
#include <optional>
#include <string>

#include "game/content/UnlockType.h"

class TattooGunSkinConfig;

namespace engine {
class Random;
}

struct GiftSelection {
    static constexpr int countedDraws = 40;

    // owned: whether the skin with that icon name is owned.
    static std::optional<int> Select(const TattooGunSkinConfig& catalogue, UnlockType wanted,
                                     const std::function<bool(const std::string&)>& owned,
                                     engine::Random& random);
};
