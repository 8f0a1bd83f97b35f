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
// The skin window (TattooGunSkinView): a horizontal carousel with one SkinEntryView per
// catalogue skin, 600 units apart, and below it the panel for the skin in the middle
// (selectedIndex, not the equipped skin):
//
//   equipped           the equipped marker
//   owned              the select button, which equips it
//   Currency           the purchase button with "$ 1,500"; a tap with enough cash pays, owns
//                      and equips it ("Gun Unlocked")
//   RewardedAd         the ad button, "{n} LEFT" or "UNLOCK" for the last one; the last video
//                      owns and equips it ("Gun Unlocked"); each one before counts under
//                      "<name>_AdsWatched"
//   Gift, Unique       the locked marker: the gift box and the special offer give them
//
// The purchase button shows only for a Currency skin not owned: an owned skin is never
// offered for sale again. When the carousel is let go it settles on the entry nearest the
// middle. A purchase's cash, owned set and equipped skin reach the store in one transaction.
//
// A saved owned set that does not parse is logged once and read as the starter's; its text is
// kept in the store until the owned set really changes (equipping an owned skin keeps it).
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "game/content/TattooSkinData.h"

namespace engine {
class GameObject;
class KeyValueStore;
class Platform;
struct AdReward;
}  // namespace engine

class SkinEntryView;
class TattooGunSkinConfig;
class TattooGunSkinView;
class SDKInitializer;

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
    static constexpr const char* placement = "Tattoo Gun Skin Unlock";
    // The carousel's layout: entries this far apart, the first centred at content x = 0.
    static constexpr float entrySpacing = 600;
    static constexpr float contentOrigin = 300;
    // How fast a let-go carousel settles on its entry (per second), and the drift speed under
    // which it starts to (units per second).
    static constexpr float settleRate = 12;
    static constexpr float settleSpeed = 400;

    TattooGunSkinView* gunSkinView = nullptr;
    // Builds one carousel entry under the given parent (the scroll content), as the scene's
    // entry template would be copied.
    std::function<SkinEntryView*(engine::GameObject& content)> skinEntryTemplate;
    std::vector<SkinEntryView*> entries;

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

    // The carousel's content moved to x.
    void ScrollChanged(float x);
    // The skin index in view with the content at x, held inside the catalogue.
    static int IndexAt(float x, int count);
    void UpdateButton();
    void UpdateChildren();
    void InitializeChild(SkinEntryView& child, int index, const TattooSkinData& entry);
    void OnPurchase();
    void OnSelect();
    void OnWatchAd();
    void OnRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveSubscriptions() { rewardHandlers.Clear(); }
    // "1500" -> "1,500" in the device's grouping.
    static std::string N0(const engine::Platform& platform, int value);

    // The record as the store keeps it, and back. Parse is false for text that is not such a
    // record, leaving `out` alone.
    static std::string ToJson(const TattooSkinsData& data);
    static bool Parse(const std::string& text, TattooSkinsData& out);

protected:
    void Update() override;

private:
    engine::KeyValueStore* Store() const;
    TattooGunSkinConfig* Catalogue() const;
    void SendPlacementEvent(const char* name) const;
    void SendGunUnlocked(const std::string& name) const;
    // True when the owned set changed.
    bool SetOwned(const std::string& iconName, bool purchased);
    void BuildCarousel();
    void WireWindow();
    void Settle(float dt);

    // The saved owned set could not be read and is being left as it was.
    bool keepUnreadableText = false;
    engine::Connections rewardHandlers{connections()};
};
