/*
 * Joins the skin catalogue to the gun-skin controller for the pop-ups: Draw yields an index, which
 * the caller keeps and passes to Present and later to Grant. All three do nothing useful without a
 * hub and a catalogue, and return quietly.
 */
#include "game/economy/OfferSkin.h"

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/economy/GiftSelection.h"
#include "game/economy/TattooGunSkinController.h"

namespace OfferSkin {

std::optional<int> Draw(UnlockType wanted, engine::Random& random) {
    GameManager* hub = GameManager::Instance;
    if (!hub || !hub->tattooGunSkinConfig) return std::nullopt;
    const TattooGunSkinController* skins = hub->tattooGunSkinController;
    // The owned skins are looked up in the gun-skin controller's save list.
    auto owned = [skins](const std::string& icon) {
        // With no controller there is no save list, so every skin counts as unowned.
        if (!skins) return false;
        // Ownership is matched on the icon's name, which is what GiftSelection passes in, and not
        // on the display name.
        for (const auto& entry : skins->tattooSkinsData.saveData)
            if (entry.name == icon) return true;
        return false;
    };
    return GiftSelection::Select(*hub->tattooGunSkinConfig, wanted, owned, random);
}

void Present(int index, engine::ui::Image* icon, engine::ui::Label* name) {
    GameManager* hub = GameManager::Instance;
    if (!hub || !hub->tattooGunSkinConfig) return;
    TattooSkinData skin = hub->tattooGunSkinConfig->GetSkin(index);
    if (icon) icon->sprite = skin.skinIcon.Load();
    if (name) name->text = skin.name;
}

void Grant(int index) {
    GameManager* hub = GameManager::Instance;
    if (!hub || !hub->tattooGunSkinConfig) return;
    // An error is logged here because the player has already watched the ad by this point.
    if (!hub->tattooGunSkinController) {
        engine::Log::Error("offer: no gun-skin controller in the scene; the skin is not kept");
        return;
    }
    hub->tattooGunSkinController->SelectGun(hub->tattooGunSkinConfig->GetSkin(index), index);
}

}  // namespace OfferSkin
