#pragma once
// Small studio scenes for the customer-flow and returning-customer tests: a hub over an
// in-memory store, a hand-made tattoo catalogue whose tattoos are named by their place
// ("a0".."a4" in the first group, "b0".."b4" in the second, "v0".."v2" for VIPs), and a
// customer flow with its model. Nothing is drawn, so no picture is ever loaded.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"
#include "game/FrameStep.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/content/CharactersConfig.h"
#include "game/content/TattooConfig.h"
#include "game/studio/CharacterManager.h"

namespace studiotest {

using gametest::kStep;

inline TattooGroupConfig Group(const std::string& prefix, int count, float starsRequired) {
    TattooGroupConfig group;
    group.name = prefix;
    group.starsRequired = starsRequired;
    for (int i = 0; i < count; ++i) {
        ArrayElement entry;
        entry.dataConfig.tattooData.tattoo =
            DynamicSprite("Resources/T/" + prefix + std::to_string(i) + ".png");
        group.tattoos.push_back(entry);
    }
    return group;
}

inline CharacterTemplate Customer(const std::string& id, int areas, bool vip = false) {
    CharacterTemplate customer;
    customer.charName = id;
    customer.id = id;
    customer.isVip = vip;
    for (int i = 0; i < areas; ++i) customer.tattoos.push_back({"forearm", ""});
    return customer;
}

// The hub's statics outlive a scene; every test starts from the game's own defaults.
inline void ResetHubStatics() {
    GameManager::doChange = false;
    GameManager::SelectedLevel = -1;
    GameManager::SelectedGroup = -1;
    GameManager::SpecialLevel = -1;
}

struct FloorScene {
    engine::Engine engine;
    TattooConfig config;
    CharactersConfig characters;
    GameManager* hub = nullptr;
    CharacterManager* manager = nullptr;
    engine::ParticleSystem* hearts = nullptr;
    engine::ParticleSystem* mood = nullptr;
    std::vector<nlohmann::json> trace;

    // seed: writes to the store before the scene starts; it may also set the hub's statics.
    explicit FloorScene(std::function<void(engine::KeyValueStore&)> seed = {}) {
        ResetHubStatics();
        config.tattoos = {Group("a", 5, 0), Group("b", 5, 20)};
        config.vipTattoos = Group("v", 3, 0);
        characters.characters = {Customer("mia", 2), Customer("ama", 1)};
        engine.Set(engine::KeyValueStore::OpenInMemory());
        // Past the onboarding levels, so the picks are the groups' own.
        SaveKeys::LvlDone.Write(store(), 3);
        if (seed) seed(store());
        engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e); });
        engine.scenes().AddToBuild("Game", [this](engine::Scene& s) {
            hub = &s.CreateObject("GameManager").AddComponent<GameManager>();
            hub->tattooConfigA = &config;
            hub->charactersConfig = &characters;
            hearts = &Effect(s, "HeartVfx");
            mood = &Effect(s, "OtherVfx");
            hub->heartVfx = hearts;
            hub->otherVfx = mood;
            auto& floor = s.CreateObject("Customers");
            manager = &floor.AddComponent<CharacterManager>();
            manager->model = &s.CreateObject("Model", &floor);
            manager->likeMat = std::make_shared<engine::Material>();
            manager->annoyedMat = std::make_shared<engine::Material>();
            manager->madMat = std::make_shared<engine::Material>();
        });
        engine.scenes().LoadScene("Game");
        // The scene starts, then the flow prepares its first tattoo one frame later.
        Frames(2);
    }
    ~FloorScene() { ResetHubStatics(); }

    engine::KeyValueStore& store() { return engine.Get<engine::KeyValueStore>(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    int Messages(const std::string& name) const {
        int count = 0;
        for (auto& e : trace)
            if (e["type"] == "message" && e["name"] == name) ++count;
        return count;
    }

private:
    static engine::ParticleSystem& Effect(engine::Scene& s, const char* name) {
        auto& object = s.CreateObject(name);
        auto& effect = object.AddComponent<engine::ParticleSystem>();
        object.SetActive(false);
        return effect;
    }
};

// A data folder of its own, removed afterwards.
using storagetest::TempFolder;

}  // namespace studiotest
