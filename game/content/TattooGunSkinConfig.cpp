/*
 * Looks up gun skins by position or name, answering a miss with an empty record.
 */
#include "game/content/TattooGunSkinConfig.h"

#include "engine/core/Log.h"

TattooSkinData TattooGunSkinConfig::GetSkin(int index) const {
    if (index < 0 || index >= Count()) {
        engine::Log::Error("Content: no gun skin " + std::to_string(index) + " (there are " +
                           std::to_string(Count()) + ")");
        return {};
    }
    return tattooGunSkins[static_cast<size_t>(index)];
}

TattooSkinData TattooGunSkinConfig::GetSkin(const std::string& skinName) const {
    for (const TattooSkinData& skin : tattooGunSkins) {
        if (skin.name == skinName) return skin;
    }
    // Unlike the index lookup, a name not found is not logged.
    return {};
}
