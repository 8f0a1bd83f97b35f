#include "game/economy/TattooGunSkinController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/content/TattooGunSkinConfig.h"

engine::KeyValueStore* TattooGunSkinController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

void TattooGunSkinController::Init() {
    engine::KeyValueStore* store = Store();
    if (!store) return;
    GameManager* hub = GameManager::Instance;
    TattooGunSkinConfig* catalogue = hub ? hub->tattooGunSkinConfig : nullptr;
    if (store->HasKey(SaveKeys::TattooSkin)) {
        if (catalogue && catalogue->Count() > 0)
            SaveKeys::SelectedTattooSkin.Write(*store, catalogue->GetSkin(selectedIndex).name);
        store->DeleteKey(SaveKeys::TattooSkin);
    }
    LoadData();
}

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
    if (!loaded) tattooSkinsData.saveData = {{starterIcon, true}};
    for (const struct SaveData& entry : tattooSkinsData.saveData)
        SetOwned(entry.name, entry.purchased);
}

void TattooGunSkinController::SaveData() {
    tattooSkinsData.saveData.clear();
    for (const auto& [name, purchased] : purchasedSkins)
        tattooSkinsData.saveData.push_back({name, purchased});
    if (engine::KeyValueStore* store = Store())
        SaveKeys::TattooSkinsData.Write(*store, ToJson(tattooSkinsData));
}

void TattooGunSkinController::SelectGun(const TattooSkinData& skinData, int index) {
    GameManager* hub = GameManager::Instance;
    TattooGunSkinConfig* catalogue = hub ? hub->tattooGunSkinConfig : nullptr;
    if (index != -1) selectedIndex = index;
    engine::KeyValueStore* store = Store();
    // The equipped skin and the owned set change together.
    engine::KeyValueStore::Transaction choice(store, "the gun skin choice");
    if (store && catalogue)
        SaveKeys::SelectedTattooSkin.Write(*store, catalogue->GetSkin(selectedIndex).name);
    SetOwned(skinData.skinIcon.Name(), true);
    SaveData();
}

bool TattooGunSkinController::IsOwned(const std::string& iconName) const {
    for (const auto& entry : purchasedSkins)
        if (entry.first == iconName) return true;
    return false;
}

void TattooGunSkinController::SetOwned(const std::string& iconName, bool purchased) {
    for (auto& entry : purchasedSkins)
        if (entry.first == iconName) {
            entry.second = purchased;
            return;
        }
    purchasedSkins.emplace_back(iconName, purchased);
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

bool TattooGunSkinController::Parse(const std::string& text, TattooSkinsData& out) {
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
        if (purchased != item.end() && !purchased->is_boolean()) return false;
        parsed.saveData.push_back(
            {name->get<std::string>(), purchased != item.end() && purchased->get<bool>()});
    }
    out = std::move(parsed);
    return true;
}
