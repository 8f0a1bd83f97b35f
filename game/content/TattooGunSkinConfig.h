#pragma once
// The skins of the tattoo gun, in shop order.
#include <string>
#include <vector>

#include "game/content/TattooSkinData.h"

class TattooGunSkinConfig {
public:
    int Count() const { return static_cast<int>(tattooGunSkins.size()); }
    // A copy of the entry; an index outside the list logs and gives the empty record.
    TattooSkinData GetSkin(int index) const;
    // A copy of the first entry of that name, or the empty record (every field empty or 0).
    TattooSkinData GetSkin(const std::string& skinName) const;

    std::vector<TattooSkinData> tattooGunSkins;
};
