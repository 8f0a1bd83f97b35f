#pragma once
// The gun skins the player owns and the one equipped. The owned set is kept by icon name in the
// order the icons were first owned and saved under "TattooSkinsData" as compact JSON:
//
//     {"saveData":[{"name":"TG_01","purchased":true},{"name":"TG_08","purchased":true}]}
//
// With the key absent the player owns the starter "TG_01" alone (written at the next save).
// "SelectedTattooSkin" holds the equipped skin's display name; the canvas reads it for the gun.
// A skin counts as owned when its icon name is in the set, whatever the stored bool.
//
// Start-up (Init, called by the hub after the wallet): the obsolete "TattooSkin" key is migrated
// and deleted, then the owned set is loaded. The gift box and the special offer hand their skin
// to SelectGun, which owns, equips and saves it.
//
// TODO: the skin window (TattooGunSkinView, its carousel of SkinEntryView, the buy, equip and
// ad buttons, ScrollChanged and UpdateButton) joins here with the gun-skin screen; Init then also
// subscribes to TattooGunSkin, wires the buttons and builds the carousel.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "game/content/TattooSkinData.h"

namespace engine {
class KeyValueStore;
}

class TattooGunSkinController : public engine::Component {
public:
    struct SaveData {
        std::string name;
        bool purchased = false;
    };
    struct TattooSkinsData {
        std::vector<SaveData> saveData;
    };

    static constexpr const char* starterIcon = "TG_01";

    TattooSkinsData tattooSkinsData;
    // The skin the skin window describes; not the equipped one.
    int selectedIndex = 0;
    // The owned set: icon name and stored bool, in the order first owned.
    std::vector<std::pair<std::string, bool>> purchasedSkins;

    void Init();
    // Owns skinData's icon and equips the catalogue skin at index (the one at selectedIndex
    // when index is -1), then saves.
    void SelectGun(const TattooSkinData& skinData, int index);
    void LoadData();
    void SaveData();
    bool IsOwned(const std::string& iconName) const;
    int GetAdsWatchedForGun(const std::string& gunName) const;
    void SetAdsWatchedForGun(const std::string& gunName, int num);

    // The record as the store keeps it, and back. Parse is false for text that is not such a
    // record, leaving `out` alone.
    static std::string ToJson(const TattooSkinsData& data);
    static bool Parse(const std::string& text, TattooSkinsData& out);

private:
    engine::KeyValueStore* Store() const;
    void SetOwned(const std::string& iconName, bool purchased);
};
