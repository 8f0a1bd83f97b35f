/*
 * Keeps the owned gun skins and the equipped one in step with the store, and drives the window
 * where they are browsed, bought or unlocked by video. Scrolling moves selectedIndex, and
 * UpdateButton redraws the panel from that index, the owned set and the equipped name in the
 * store. Purchase, select and the last rewarded video all end in SelectGun, which writes the
 * choice and then refreshes both the entry frames and the panel. Init has to run first, since it
 * loads the owned set and connects the buttons.
 */
#include "game/economy/TattooGunSkinController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/economy/SkinEntryView.h"
#include "game/economy/TattooGunSkinView.h"
#include "game/services/SDKInitializer.h"

engine::KeyValueStore* TattooGunSkinController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

// LoadData comes before UpdateButton because the panel asks IsOwned; the other way round an owned
// skin would be drawn as still to be unlocked. Without a store it returns before anything is
// subscribed, loaded or wired.
void TattooGunSkinController::Init() {
    engine::KeyValueStore* store = Store();
    if (!store) return;
    GameManager* hub = GameManager::Instance;
    TattooGunSkinConfig* catalogue = hub ? hub->tattooGunSkinConfig : nullptr;
    // The old key's value is not read: its presence alone makes the skin at selectedIndex the
    // equipped one. Deleting the key afterwards keeps this from overwriting the player's later
    // choice at the next start.
    if (store->HasKey(SaveKeys::TattooSkin)) {
        if (catalogue && catalogue->Count() > 0)
            SaveKeys::SelectedTattooSkin.Write(*store, catalogue->GetSkin(selectedIndex).name);
        store->DeleteKey(SaveKeys::TattooSkin);
    }
    GameEvents::Receive<GameEvents::TattooGunSkin>().Subscribe(
        *this, [this](const GameEvents::TattooGunSkin&) {
            if (gunSkinView) gunSkinView->Show();
            UpdateButton();
        });
    LoadData();
    WireWindow();
    BuildCarousel();
    UpdateButton();
}

TattooGunSkinConfig* TattooGunSkinController::Catalogue() const {
    return GameManager::Instance ? GameManager::Instance->tattooGunSkinConfig : nullptr;
}

// Rebuilds the owned set from nothing, so a second call drops whatever was not saved. A missing
// key and unreadable text both lead to the starter skin, but only the second sets
// keepUnreadableText.
void TattooGunSkinController::LoadData() {
    tattooSkinsData = {};
    purchasedSkins.clear();
    engine::KeyValueStore* store = Store();
    bool loaded = false;
    if (store && SaveKeys::TattooSkinsData.Exists(*store)) {
        const std::string text = SaveKeys::TattooSkinsData.Read(*store);
        loaded = Parse(text, tattooSkinsData);
        // The text stays as it is until the next save, which writes the set in use.
        if (!loaded)
            engine::Log::Error("gun skins: saved \"" + std::string(SaveKeys::TattooSkinsData.key) +
                               "\" is not a list of owned skins; starting with the starter skin");
    }
    keepUnreadableText = store && SaveKeys::TattooSkinsData.Exists(*store) && !loaded;
    if (!loaded) tattooSkinsData.saveData = {{starterIcon, true}};
    // The word struct is needed because the method SaveData hides the type of the same name inside
    // the class. Going through SetOwned folds duplicate names into one entry: the first keeps its
    // place, the last gives the bool.
    for (const struct SaveData& entry : tattooSkinsData.saveData)
        SetOwned(entry.name, entry.purchased);
}

// purchasedSkins is the working set and tattooSkinsData only its saved shape, rebuilt here each
// time. A change made to tattooSkinsData alone is lost at the next save.
void TattooGunSkinController::SaveData() {
    tattooSkinsData.saveData.clear();
    for (const auto& [name, purchased] : purchasedSkins)
        tattooSkinsData.saveData.push_back({name, purchased});
    if (engine::KeyValueStore* store = Store())
        SaveKeys::TattooSkinsData.Write(*store, ToJson(tattooSkinsData));
}

// The equipped name comes from selectedIndex while ownership comes from skinData, and nothing
// checks that they agree: a caller passing -1 must hand over the skin at selectedIndex. Passing
// another index also moves the panel to that skin.
void TattooGunSkinController::SelectGun(const TattooSkinData& skinData, int index) {
    GameManager* hub = GameManager::Instance;
    TattooGunSkinConfig* catalogue = hub ? hub->tattooGunSkinConfig : nullptr;
    if (index != -1) selectedIndex = index;
    engine::KeyValueStore* store = Store();
    // The equipped skin and the owned set change together.
    engine::KeyValueStore::Transaction choice(store, "the gun skin choice");
    if (store && catalogue)
        SaveKeys::SelectedTattooSkin.Write(*store, catalogue->GetSkin(selectedIndex).name);
    const bool changed = SetOwned(skinData.skinIcon.Name(), true);
    // An unreadable saved set stays in the store until the set really changes.
    if (changed || !keepUnreadableText) {
        keepUnreadableText = false;
        SaveData();
    }
    // Both refreshes read the equipped name back from the store, so they have to follow the write
    // above. UpdateChildren moves the selected frame to the new entry, UpdateButton redraws the
    // panel.
    UpdateChildren();
    UpdateButton();
}

bool TattooGunSkinController::IsOwned(const std::string& iconName) const {
    for (const auto& entry : purchasedSkins)
        if (entry.first == iconName) return true;
    return false;
}

// Returns true for a new icon or a flipped bool. An icon stored with false and now set to true
// counts as a change and gets saved, although IsOwned already reported it as owned.
bool TattooGunSkinController::SetOwned(const std::string& iconName, bool purchased) {
    for (auto& entry : purchasedSkins)
        if (entry.first == iconName) {
            const bool changed = entry.second != purchased;
            entry.second = purchased;
            return changed;
        }
    purchasedSkins.emplace_back(iconName, purchased);
    return true;
}

int TattooGunSkinController::GetAdsWatchedForGun(const std::string& gunName) const {
    engine::KeyValueStore* store = Store();
    return store ? store->GetInt(SaveKeys::SkinAdsWatched(gunName), SaveKeys::SkinAdsWatchedDefault)
                 : SaveKeys::SkinAdsWatchedDefault;
}

void TattooGunSkinController::SetAdsWatchedForGun(const std::string& gunName, int num) {
    if (engine::KeyValueStore* store = Store())
        store->SetInt(SaveKeys::SkinAdsWatched(gunName), num);
}

std::string TattooGunSkinController::ToJson(const TattooSkinsData& data) {
    // The ordered variant writes members in the order they are added, so name stays ahead of
    // purchased; the plain json type would sort them by key.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const struct SaveData& entry : data.saveData) {
        nlohmann::ordered_json item;
        item["name"] = entry.name;
        item["purchased"] = entry.purchased;
        list.push_back(std::move(item));
    }
    nlohmann::ordered_json record;
    record["saveData"] = std::move(list);
    return record.dump();
}

// One malformed item rejects the whole text. Items are gathered in a local record and moved to out
// only at the end, so a failure halfway leaves the caller's data untouched. An empty list is valid
// and gives an empty set.
bool TattooGunSkinController::Parse(const std::string& text, TattooSkinsData& out) {
    // With the last argument false, bad syntax gives a discarded value instead of throwing, which
    // the next check catches.
    nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
    if (record.is_discarded() || !record.is_object()) return false;
    auto list = record.find("saveData");
    if (list == record.end() || !list->is_array()) return false;
    TattooSkinsData parsed;
    for (const auto& item : *list) {
        if (!item.is_object()) return false;
        auto name = item.find("name");
        auto purchased = item.find("purchased");
        if (name == item.end() || !name->is_string()) return false;
        // A missing purchased is accepted and read as false, but one of another type, such as the
        // number 1, is refused.
        if (purchased != item.end() && !purchased->is_boolean()) return false;
        parsed.saveData.push_back(
            {name->get<std::string>(), purchased != item.end() && purchased->get<bool>()});
    }
    out = std::move(parsed);
    return true;
}

// --- Skin window ----------------------------------------------------------------------------

void TattooGunSkinController::WireWindow() {
    if (!gunSkinView) return;
    TattooGunSkinView& view = *gunSkinView;
    if (view.purchaseBtn) view.purchaseBtn->onClick.Connect(*this, [this] { OnPurchase(); });
    if (view.select) view.select->onClick.Connect(*this, [this] { OnSelect(); });
    if (view.watchAdBtn) view.watchAdBtn->onClick.Connect(*this, [this] { OnWatchAd(); });
    // The signal's own argument is ignored; the content's position in units is what IndexAt works
    // with. The pointers are checked again because the handler runs long after the wiring.
    if (view.scrollRect)
        view.scrollRect->onValueChanged.Connect(*this, [this](engine::Vec2) {
            if (gunSkinView && gunSkinView->scrollRect && gunSkinView->scrollRect->content)
                ScrollChanged(gunSkinView->scrollRect->content->anchoredPosition.x);
        });
}

void TattooGunSkinController::BuildCarousel() {
    TattooGunSkinConfig* catalogue = Catalogue();
    engine::ui::ScrollRect* scroll = gunSkinView ? gunSkinView->scrollRect : nullptr;
    if (!catalogue || !scroll || !scroll->content || !skinEntryTemplate) return;
    engine::GameObject& content = scroll->content->gameObject();
    entries.clear();
    for (int i = 0; i < catalogue->Count(); ++i) {
        SkinEntryView* entry = skinEntryTemplate(content);
        if (!entry) continue;
        // Entry centres fall at 300, 900, 1500 and so on, so each sits in the middle of its own
        // 600-unit slot and the content is exactly count slots wide.
        if (auto* rect = entry->gameObject().GetComponent<engine::ui::RectTransform>())
            rect->anchoredPosition.x = contentOrigin + entrySpacing * static_cast<float>(i);
        entries.push_back(entry);
        InitializeChild(*entry, i, catalogue->GetSkin(i));
    }
    scroll->content->sizeDelta.x = entrySpacing * static_cast<float>(catalogue->Count());
}

void TattooGunSkinController::InitializeChild(SkinEntryView& child, int index,
                                              const TattooSkinData& entry) {
    if (!gunSkinView) return;
    engine::KeyValueStore* store = Store();
    const std::string equipped = store ? SaveKeys::SelectedTattooSkin.Read(*store)
                                       : SaveKeys::SelectedTattooSkin.defaultValue;
    TattooSkinData skin = entry;
    // The equipped skin's frame wins over the alternating pair. With index 2 equipped, entries 0
    // to 3 get frame2, frame1, selectedFrame, frame1.
    const auto& frame = skin.name == equipped ? gunSkinView->selectedFrame
                        : index % 2 == 1      ? gunSkinView->frame1
                                              : gunSkinView->frame2;
    child.Initialize(skin.skinIcon.Load(), frame);
}

void TattooGunSkinController::UpdateChildren() {
    TattooGunSkinConfig* catalogue = Catalogue();
    if (!catalogue) return;
    for (int i = 0; i < static_cast<int>(entries.size()) && i < catalogue->Count(); ++i)
        InitializeChild(*entries[i], i, catalogue->GetSkin(i));
}

// Each entry owns the 600 units around its resting place, so truncating gives the nearest one. At
// x = -700 the distance from 300 is 1000, 1000 / 600 is 1.67 and the index is 1; at x = -250 it is
// 0.92 and the index 0.
int TattooGunSkinController::IndexAt(float x, int count) {
    if (count <= 0) return 0;
    // Pulled past the first entry the carousel still shows the first; past the last, the last.
    if (x > contentOrigin) return 0;
    const double index =
        std::trunc(std::fabs(static_cast<double>(x) - contentOrigin) / entrySpacing);
    // The comparison is made on the double, before the cast, so a far overscroll cannot overflow
    // the int.
    return index >= count - 1 ? count - 1 : static_cast<int>(index);
}

void TattooGunSkinController::ScrollChanged(float x) {
    TattooGunSkinConfig* catalogue = Catalogue();
    const int index = IndexAt(x, catalogue ? catalogue->Count() : 0);
    // Runs every frame while the window shows, so the panel is redrawn only when another entry
    // comes into view.
    if (index == selectedIndex) return;
    selectedIndex = index;
    UpdateButton();
}

void TattooGunSkinController::UpdateButton() {
    TattooGunSkinConfig* catalogue = Catalogue();
    if (!gunSkinView || !catalogue || catalogue->Count() == 0) return;
    TattooGunSkinView& view = *gunSkinView;
    TattooSkinData skin = catalogue->GetSkin(selectedIndex);
    engine::KeyValueStore* store = Store();
    const std::string equippedName = store ? SaveKeys::SelectedTattooSkin.Read(*store)
                                           : SaveKeys::SelectedTattooSkin.defaultValue;
    const bool equipped = equippedName == skin.name;

    // Starts from a panel with just the purchase button, or just the marker when equipped; the
    // cases below then change what differs. Currency keeps the purchase button from here, so its
    // case only fills in the price.
    SetShown(view.purchaseBtn, !equipped);
    if (view.skinName) view.skinName->text = skin.name;
    SetShown(view.select, false);
    SetShown(view.watchAdBtn, false);
    SetShown(view.locked, false);
    SetShown(view.selected, equipped);
    if (equipped) return;
    if (IsOwned(skin.skinIcon.Name())) {
        SetShown(view.select, true);
        // Owned for good: it is not offered for sale again.
        SetShown(view.purchaseBtn, false);
        return;
    }
    switch (skin.unlockType) {
        case UnlockType::Gift:
        case UnlockType::Unique:
            SetShown(view.watchAdBtn, false);
            SetShown(view.purchaseBtn, false);
            SetShown(view.locked, true);
            break;
        case UnlockType::RewardedAd: {
            SetShown(view.watchAdBtn, true);
            SetShown(view.purchaseBtn, false);
            // With 3 videos needed and 1 watched the label reads "2 LEFT"; after the next one it
            // reads "UNLOCK". OnRewardDone does the same subtraction, so the two have to change
            // together.
            const int remaining = skin.adsToUnlock - GetAdsWatchedForGun(skin.name);
            if (view.adContext)
                view.adContext->text =
                    remaining == 1 ? "UNLOCK" : std::to_string(remaining) + " LEFT";
            break;
        }
        case UnlockType::Currency:
            if (view.skinPrice)
                view.skinPrice->text = "$ " + N0(GetEngine().platform(), skin.price);
            break;
    }
}

std::string TattooGunSkinController::N0(const engine::Platform& platform, int value) {
    // Widened before negating, since the lowest int has no positive counterpart in int.
    std::string digits = std::to_string(value < 0 ? -static_cast<long long>(value) : value);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in wherever the digits left are a multiple of three: for 1500, at i = 1
        // three are left, giving "1", separator, "500". The check on i keeps one from leading a
        // number such as 500.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += platform.groupSeparator;
        out += digits[i];
    }
    return value < 0 ? "-" + out : out;
}

void TattooGunSkinController::SendPlacementEvent(const char* name) const {
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent(name, {{"Placement Name", placement}}, true);
}

void TattooGunSkinController::SendGunUnlocked(const std::string& name) const {
    if (SDKInitializer* ads = GameManager::AdService()) ads->SendAnalyticsEvent("Gun Unlocked", {{"Gun", name}}, true);
}

void TattooGunSkinController::OnPurchase() {
    TattooGunSkinConfig* catalogue = Catalogue();
    GameManager* hub = GameManager::Instance;
    if (!catalogue || !hub) return;
    TattooSkinData skin = catalogue->GetSkin(selectedIndex);
    // A balance equal to the price is enough. Too little cash ends the tap with nothing written or
    // published.
    if (hub->wallet.standardCurrency.Value() < skin.price) return;
    {
        // The cash paid, the skin owned and equipped reach the disk together.
        engine::KeyValueStore::Transaction purchase(Store(), "the gun skin purchase");
        GameEvents::Publish(GameEvents::SubstractFromWallet{skin.price, 0});
        SelectGun(skin, -1);
    }
    SendGunUnlocked(skin.name);
}

void TattooGunSkinController::OnSelect() {
    if (TattooGunSkinConfig* catalogue = Catalogue())
        SelectGun(catalogue->GetSkin(selectedIndex), -1);
}

void TattooGunSkinController::OnWatchAd() {
    // The click is reported even when no ad is ready; rv_start follows only when one is about to
    // show.
    SendPlacementEvent("rv_click");
    SDKInitializer* ads = GameManager::AdService();
    if (!ads || !ads->IsRewardedAdReady()) return;
    SendPlacementEvent("rv_start");
    // Drops handlers left from an earlier request; otherwise one finished video would run
    // OnRewardDone twice and count twice.
    RemoveSubscriptions();
    SDKInitializer::OnRewardDone.Connect(
        rewardHandlers, [this](const std::string& unit, const engine::AdReward& reward) {
            OnRewardDone(unit, reward);
        });
    SDKInitializer::OnRewardFailed.Connect(
        rewardHandlers, [this](const std::string& unit, int code) { OnRewardFailed(unit, code); });
    // Muted before the ad shows: an ad that fails at once then finds the sound muted and
    // brings it back.
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->MuteForAd();
    ads->ShowRewardedAd(rewardHandlers);
}

void TattooGunSkinController::OnRewardDone(const std::string&, const engine::AdReward&) {
    SendPlacementEvent("rv_complete");
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    RemoveSubscriptions();
    if (TattooGunSkinConfig* catalogue = Catalogue()) {
        // The skin in view now, which may not be the one the video was asked for.
        TattooSkinData skin = catalogue->GetSkin(selectedIndex);
        const int watched = GetAdsWatchedForGun(skin.name);
        // The last video is not added to the counter: with 3 needed and 2 stored, the skin is
        // owned at once and the stored count stays 2. SelectGun redraws the panel itself, so only
        // the other branch calls UpdateButton.
        if (skin.adsToUnlock - watched == 1) {
            SelectGun(skin, -1);
            SendGunUnlocked(skin.name);
        } else {
            SetAdsWatchedForGun(skin.name, watched + 1);
            UpdateButton();
        }
    }
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

void TattooGunSkinController::OnRewardFailed(const std::string&, int) {
    RemoveSubscriptions();
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

// A carousel let go drifts to a stop and then settles with its nearest entry in the middle.
void TattooGunSkinController::Settle(float dt) {
    engine::ui::ScrollRect* scroll = gunSkinView ? gunSkinView->scrollRect : nullptr;
    if (!scroll || !scroll->content || scroll->dragging()) return;
    // While the carousel still drifts faster than this, its own inertia carries it; settling
    // earlier would cut a flick short.
    if (std::fabs(scroll->velocity().x) > settleSpeed) return;
    float& x = scroll->content->anchoredPosition.x;
    TattooGunSkinConfig* catalogue = Catalogue();
    const float target =
        -entrySpacing * static_cast<float>(IndexAt(x, catalogue ? catalogue->Count() : 0));
    if (x == target) return;
    // Ends the remaining drift so that it does not pull against the steps made here.
    scroll->StopMovement();
    // The exponential makes the glide independent of frame rate. At 60 frames a second 1 - exp(-12
    // / 60) is about 0.18, so 100 units away moves about 18 in that frame. As such steps never
    // quite arrive, the last half unit is snapped.
    const float step = (target - x) * (1 - std::exp(-settleRate * dt));
    x = std::fabs(target - x) < 0.5f ? target : x + step;
}

void TattooGunSkinController::Update() {
    if (!gunSkinView || !gunSkinView->Showing()) return;
    engine::ui::ScrollRect* scroll = gunSkinView->scrollRect;
    // The scroll view reports moves from its second frame on; the panel follows the content
    // from the first.
    if (scroll && scroll->content) ScrollChanged(scroll->content->anchoredPosition.x);
    // Unscaled time lets the carousel settle even when game time is slowed or stopped.
    Settle(GetEngine().time().unscaledDeltaTime);
}
