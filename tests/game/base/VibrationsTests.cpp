/*
 * Checks which haptic patterns reach the device through the static Vibrations functions, for each
 * state of the saved switch and of the engine binding. The rig binds a fresh engine and records
 * what its player callback is handed, so a test calls a function and compares the whole record,
 * which catches extra patterns as well as missing ones. The binding is static state that outlives
 * a single test, so it has to be released before the next one starts. The last test leaves the rig
 * out and checks that a scene's AudioManager makes and releases the same binding.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"

using engine::HapticPattern;

namespace {

// An engine with a store and haptics, bound to Vibrations for the test's life; `played` hears
// every pattern the device was asked to play.
struct HapticsRig {
    engine::Engine engine;
    engine::KeyValueStore* store = nullptr;
    std::vector<HapticPattern> played;

    // An empty `saved` leaves the key out of the store, which is a different case from a saved 0.
    explicit HapticsRig(std::optional<int> saved = std::nullopt) {
        auto kv = engine::KeyValueStore::OpenInMemory();
        // The raw pointer is taken before the move below hands ownership to the engine; it stays
        // valid as long as the engine keeps the store.
        store = kv.get();
        engine.Set<engine::KeyValueStore>(std::move(kv));
        auto haptics = std::make_unique<engine::Haptics>(engine);
        // The callback captures this rig's address, so a rig must stay where it was built and not
        // be copied or moved.
        haptics->player = [this](HapticPattern p) { played.push_back(p); };
        engine.Set<engine::Haptics>(std::move(haptics));
        // Written before Bind, so the value is already in the store whenever Vibrations first
        // reads it.
        if (saved) SaveKeys::Vibration.Write(*store, *saved);
        Vibrations::Bind(engine);
    }
    // The destructor body runs before the members are destroyed, so the engine is still alive
    // while it is being unbound.
    ~HapticsRig() { Vibrations::Unbind(engine); }
};

struct OperationCase {
    const char* what;
    void (*operation)();
    HapticPattern pattern;
};

class VibrationsOperation : public testing::TestWithParam<OperationCase> {};

TEST_P(VibrationsOperation, PlaysItsPatternWhileHapticsAreOn) {
    HapticsRig rig;
    GetParam().operation();
    EXPECT_EQ(rig.played, std::vector<HapticPattern>{GetParam().pattern});
}

TEST_P(VibrationsOperation, PlaysNothingWhileHapticsAreOff) {
    HapticsRig rig(0);
    GetParam().operation();
    EXPECT_EQ(rig.played, std::vector<HapticPattern>{});
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, VibrationsOperation,
    testing::Values(
        OperationCase{"Light", &Vibrations::LightVibration, HapticPattern::LightImpact},
        OperationCase{"Medium", &Vibrations::MediumVibration, HapticPattern::MediumImpact},
        OperationCase{"Heavy", &Vibrations::HeavyVibration, HapticPattern::HeavyImpact},
        OperationCase{"Success", &Vibrations::SuccessVibration, HapticPattern::Success},
        OperationCase{"Failure", &Vibrations::FailureVibration, HapticPattern::Failure},
        OperationCase{"Selection", &Vibrations::SelectionVibration, HapticPattern::Selection},
        OperationCase{"Warning", &Vibrations::WarningVibration, HapticPattern::Warning}),
    [](const testing::TestParamInfo<OperationCase>& info) { return info.param.what; });

struct SavedCase {
    const char* what;
    std::optional<int> saved;
    bool canVibrate;
};

class VibrationsSavedSwitch : public testing::TestWithParam<SavedCase> {};

// Only an absent key or exactly 1 counts as on. A saved 2 must read as off and leave `played`
// empty, so a plain nonzero test in Vibrations would fail here.
TEST_P(VibrationsSavedSwitch, IsOnExactlyWhenTheStoreHoldsOne) {
    HapticsRig rig(GetParam().saved);
    EXPECT_EQ(Vibrations::CanVibrate(), GetParam().canVibrate);
    Vibrations::HeavyVibration();
    std::vector<HapticPattern> expected;
    if (GetParam().canVibrate) expected.push_back(HapticPattern::HeavyImpact);
    EXPECT_EQ(rig.played, expected);
}

INSTANTIATE_TEST_SUITE_P(Store, VibrationsSavedSwitch,
                         testing::Values(SavedCase{"FreshInstall", std::nullopt, true},
                                         SavedCase{"One", 1, true}, SavedCase{"Zero", 0, false},
                                         SavedCase{"Two", 2, false},
                                         SavedCase{"MinusOne", -1, false}),
                         [](const testing::TestParamInfo<SavedCase>& info) {
                             return info.param.what;
                         });

TEST(Vibrations, WritingTheSwitchStoresOneOrZeroAndTakesEffectAtOnce) {
    // Starting from 2, which reads as off, means the first pattern can play only if the write
    // below really switched haptics on.
    HapticsRig rig(2);
    Vibrations::SetCanVibrate(true);
    // The default of -100 is neither 0 nor 1, so a missing key cannot pass for a stored switch.
    EXPECT_EQ(rig.store->GetInt("Vibration", -100), 1);
    Vibrations::LightVibration();
    Vibrations::SetCanVibrate(false);
    EXPECT_EQ(rig.store->GetInt("Vibration", -100), 0);
    Vibrations::LightVibration();
    EXPECT_EQ(rig.played, std::vector<HapticPattern>{HapticPattern::LightImpact});
}

TEST(Vibrations, UnboundPlaysNothingAndReadsAsOn) {
    // Declared outside the block because the record must be read after the rig, and its own
    // vector, are gone.
    std::vector<HapticPattern> played;
    {
        HapticsRig rig;
        // The rig's destructor unbinds the same engine again at the end of the block, so a
        // repeated Unbind has to be harmless.
        Vibrations::Unbind(rig.engine);
        Vibrations::SuccessVibration();
        EXPECT_TRUE(Vibrations::CanVibrate());
        played = rig.played;
    }
    EXPECT_EQ(played, std::vector<HapticPattern>{});
    EXPECT_EQ(Vibrations::BoundEngine(), nullptr);
}

TEST(Vibrations, TheGameScenesAudioManagerBindsItsEngineUntilItIsDestroyed) {
    engine::Engine engine;
    engine.Set<engine::KeyValueStore>(engine::KeyValueStore::OpenInMemory());
    GameEvents::Init(&engine);
    // Both pointers are filled by the build callback when the scene is loaded, so they are null
    // until then.
    engine::Scene* scene = nullptr;
    AudioManager* manager = nullptr;
    engine.scenes().AddToBuild("Game", [&](engine::Scene& s) {
        scene = &s;
        manager = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
    });
    engine.scenes().LoadScene("Game");
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(Vibrations::BoundEngine(), &engine);
    scene->Destroy(manager->gameObject());
    // The destroyed object gets one more frame before the binding is checked, so the release need
    // not happen inside Destroy itself.
    engine.Step(1.0 / 60.0);
    EXPECT_EQ(Vibrations::BoundEngine(), nullptr);
    GameEvents::Dispose();
}

}  // namespace
