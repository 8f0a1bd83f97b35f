// The settings screen in the game scene: its on/off buttons with their markers and what they
// switch, the left-hand toggle, the consent button, the back key, and no drawing while open.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runner/FingerTap.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/FrameStep.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/drawing/Drawable.h"
#include "game/scenes/Build.h"
#include "game/services/SettingsView.h"

namespace {

using gametest::kStep;
// Ends in a slash, so a control's path is appended as it stands.
const std::string panel = "Canvas/Settings/Bg/SafeArea/Panel/";

// The game is started by Boot and not by SetUp, so a test can choose the state of the ad SDK and
// the consent dialog, or start several times in one loop.
class Settings : public testing::Test {
protected:
    std::unique_ptr<engine::Engine> owned;
    engine::Engine& game() { return *owned; }
    // Borrowed from the engine, as is ads; view belongs to the loaded scene. A new Boot replaces
    // all three.
    engine::KeyValueStore* store = nullptr;
    engine::AdMediation* ads = nullptr;
    SettingsView* view = nullptr;

    void Boot(bool sdkUp = true,
              engine::ConsentDialogState dialog = engine::ConsentDialogState::Applies) {
        engine::Log::SetEcho(false);
        // Each boot is a fresh run of the program.
        GameEvents::Dispose();
        owned = std::make_unique<engine::Engine>();
        auto kv = engine::KeyValueStore::OpenInMemory();
        store = kv.get();
        game().Set(std::move(kv));
        // Saved before the scene loads, so the game starts with progress already made.
        SaveKeys::LvlDone.Write(*store, 3);
        game().Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
        game().Set(std::make_unique<engine::AudioEngine>());
        game().Set(std::make_unique<engine::Haptics>(game()));
        ads = &engine::AdMediation::Install(game());
        ads->SetSdkKey("settings-tests");
        ads->consentDialogState = dialog;
        // Completed before the scene loads, so the screen finds the SDK up when it starts. With
        // sdkUp false the test completes it later, while the screen is already there.
        if (sdkUp) ads->CompleteInitialization();
        RegisterGameScenes(game().scenes());
        game().scenes().LoadScene("Game");
        game().Step(kStep);
        view = game().scenes().current()->FindFirst<SettingsView>();
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override { GameEvents::Dispose(); }

    engine::GameObject* At(const std::string& path) {
        return game().scenes().current()->Find(path);
    }
    // Returns a result instead of asserting, so the caller's ASSERT_TRUE stops the test itself and
    // prints the reason.
    testing::AssertionResult Tap(const std::string& path) {
        engine::GameObject* object = At(path);
        if (!object) return testing::AssertionFailure() << "no " << path;
        // As a finger: pressed in one frame, released in the next, through the input.
        engine::FingerTap tap(game(), *object);
        engine::ScriptRunner::Status status = tap.Poll();
        // Poll only moves the finger; the game sees each change in the frame stepped between two
        // polls.
        for (; status.kind == engine::ScriptRunner::Status::Kind::Continue; status = tap.Poll())
            game().Step(kStep);
        if (status.kind == engine::ScriptRunner::Status::Kind::Fail)
            return testing::AssertionFailure() << status.reason;
        // One more frame, so that what the release set off has happened before the caller looks.
        game().Step(kStep);
        return testing::AssertionSuccess();
    }
    void Open() {
        ASSERT_TRUE(Tap("Canvas/HomeOverlay/Bg/SettingsBtn"));
        // The tap can succeed without the screen opening, so the background is checked in the
        // whole hierarchy.
        ASSERT_TRUE(view->bg->activeInHierarchy());
    }
    float Volume(const char* parameter) {
        // Starts at 1, which is neither full volume (0) nor silence, so a parameter that was not
        // written shows up.
        float db = 1;
        game().Get<engine::AudioEngine>().mixer().GetFloat(parameter, db);
        return db;
    }
};

struct Option {
    const char* button;
    // Points at the setting declared in SaveKeys, so the test reads the same key and default as
    // the game.
    const SaveKeys::Setting* key;
    const char* mixer;  // the mixer group the option switches, if any
};

TEST_F(Settings, EachOptionSwitchesOffThenOnWithItsMarker) {
    Boot();
    Open();
    const Option options[] = {{"Options/Vibration/Btn", &SaveKeys::Vibration, nullptr},
                              {"Options/Music/Btn", &SaveKeys::MusicVolume, "Music"},
                              {"Options/Sound/Btn", &SaveKeys::EffectsVolume, "SFXVolume"}};
    for (const Option& o : options) {
        SCOPED_TRACE(o.button);
        engine::GameObject* marker = At(panel + o.button + "/Off");
        ASSERT_NE(marker, nullptr);
        // Nothing has been saved for the option yet, so a hidden marker means that it is on by
        // default.
        EXPECT_FALSE(marker->activeSelf());
        // The first tap must store 0 and the second 1, which leaves the option on again for the
        // next one.
        for (int expected : {0, 1}) {
            ASSERT_TRUE(Tap(panel + o.button));
            EXPECT_EQ(o.key->Read(*store), expected);
            EXPECT_EQ(marker->activeSelf(), expected == 0);
            if (o.mixer) {
                // Full volume is 0 dB, so on gives 0 and off gives the mixer's silence level.
                EXPECT_EQ(Volume(o.mixer), expected ? 0 : engine::AudioMixer::SilenceDb);
            }
        }
    }
}

TEST_F(Settings, WithVibrationOffNoHapticPlays) {
    Boot();
    Open();
    auto& haptics = game().Get<engine::Haptics>();
    ASSERT_TRUE(Tap(panel + "Options/Vibration/Btn"));
    GameManager::Instance->UIHaptic();
    Vibrations::HeavyVibration();
    // Covers both routes to the motor: the hub's own haptic and the direct call.
    EXPECT_EQ(haptics.playedCount(), 0);
    ASSERT_TRUE(Tap(panel + "Options/Vibration/Btn"));
    GameManager::Instance->UIHaptic();
    // Exactly 1, so neither opening the screen nor tapping the option added a haptic of its own.
    EXPECT_EQ(haptics.playedCount(), 1);
}

TEST_F(Settings, StoredChoicesShowWhenTheSceneStarts) {
    Boot();
    // The scene is already running, so these values can show only through the second load below.
    SaveKeys::MusicVolume.Write(*store, 0);
    SaveKeys::LeftHandControl.Write(*store, 1);
    // A value a player broke by hand reads as the default and does not stop the screen.
    store->SetString(SaveKeys::EffectsVolume.key, "loud");
    game().scenes().LoadScene("Game");
    game().Step(kStep);
    // The first view went with its scene, so the pointer is fetched again.
    view = game().scenes().current()->FindFirst<SettingsView>();
    EXPECT_TRUE(At(panel + "Options/Music/Btn/Off")->activeSelf());
    EXPECT_FALSE(At(panel + "Options/Sound/Btn/Off")->activeSelf());
    EXPECT_TRUE(view->leftHandControl->isOn());
    EXPECT_EQ(Volume("Music"), engine::AudioMixer::SilenceDb);
    EXPECT_EQ(Volume("SFXVolume"), 0);
}

TEST_F(Settings, TheLeftHandAndInkSymbolTogglesStartOffAndStoreEveryChange) {
    Boot();
    Open();
    struct Case {
        const char* path;
        SaveKeys::Setting key;
        engine::ui::Toggle* toggle;
    };
    // The toggles come from the view, so the table can be filled only after Boot.
    const Case cases[] = {{"LeftHand/Toggle", SaveKeys::LeftHandControl, view->leftHandControl},
                          {"InkSymbols/Toggle", SaveKeys::InkSymbols, view->inkSymbols}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_NE(c.toggle, nullptr);
        // Opening the screen must not write the default. For the second toggle this also shows
        // that the taps on the first one left its key alone.
        EXPECT_FALSE(c.key.Exists(*store));
        EXPECT_FALSE(c.toggle->isOn());
        // Going back to 0 in between shows that switching off is stored as a value too.
        for (int expected : {1, 0, 1}) {
            ASSERT_TRUE(Tap(panel + c.path));
            EXPECT_EQ(c.key.Read(*store), expected);
            EXPECT_EQ(c.toggle->isOn(), expected == 1);
        }
    }
    // Each toggle keeps to its own key.
    EXPECT_EQ(SaveKeys::LeftHandControl.Read(*store), 1);
    EXPECT_EQ(SaveKeys::InkSymbols.Read(*store), 1);
}

TEST_F(Settings, WhileOpenTheGunCannotDrawAndTheBackKeyOrCloseButtonEndThat) {
    Boot();
    ASSERT_NE(Penwork::Drawable::Instance, nullptr);
    for (bool byKey : {true, false}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        // Set by hand in each round, so the false after opening can come only from the settings
        // screen.
        Penwork::Drawable::Instance->Can_Draw = true;
        Open();
        EXPECT_FALSE(Penwork::Drawable::Instance->Can_Draw);
        if (byKey) {
            game().input().QueueKey(engine::Key::Escape);
            // One frame is enough for the queued key to be read and the screen to close.
            game().Step(kStep);
        } else {
            ASSERT_TRUE(Tap(panel + "CloseBtn"));
        }
        EXPECT_FALSE(view->isOpen());
        // Drawing is back as soon as the screen counts as closed, before its background has gone.
        EXPECT_TRUE(Penwork::Drawable::Instance->Can_Draw);
        // The background may take a while to disappear, so it gets 30 frames.
        for (int i = 0; i < 30; ++i) game().Step(kStep);
        EXPECT_FALSE(view->bg->activeInHierarchy());
    }
}

// A lesson or a prompt that stopped the gun keeps it stopped when settings close.
TEST_F(Settings, ClosingDoesNotLetTheGunPaintWhereItCouldNotBefore) {
    Boot();
    // Closing gives back the value found on opening: true returns as true in the test above, and
    // false has to stay false here.
    Penwork::Drawable::Instance->Can_Draw = false;
    Open();
    game().input().QueueKey(engine::Key::Escape);
    game().Step(kStep);
    EXPECT_FALSE(view->isOpen());
    EXPECT_FALSE(Penwork::Drawable::Instance->Can_Draw);
}

TEST_F(Settings, TheDebugPanelAppearsOnDebugMode) {
    Boot();
    EXPECT_FALSE(view->debugPanel->activeSelf());
    GameEvents::Publish(GameEvents::DebugMode{});
    // The panel reacts during Publish, so no frame is needed. activeSelf reads the panel's own
    // flag, so the screen need not be open.
    EXPECT_TRUE(view->debugPanel->activeSelf());
}

struct ConsentCase {
    engine::ConsentDialogState dialog;
    // False means the SDK comes up only after the screen has started, so the button must follow
    // the later event.
    bool sdkUpAtStart;
    bool shown;
};

TEST_F(Settings, TheDataSettingsButtonShowsOnlyWhereConsentApplies) {
    // An unknown answer counts as no consent needed, so the button stays hidden as it does for
    // DoesNotApply.
    const ConsentCase cases[] = {{engine::ConsentDialogState::Applies, true, true},
                                 {engine::ConsentDialogState::Applies, false, true},
                                 {engine::ConsentDialogState::DoesNotApply, true, false},
                                 {engine::ConsentDialogState::DoesNotApply, false, false},
                                 {engine::ConsentDialogState::Unknown, true, false}};
    for (const ConsentCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.dialog)) +
                     (c.sdkUpAtStart ? " up at start" : " up later"));
        Boot(c.sdkUpAtStart, c.dialog);
        engine::GameObject* button = At(panel + "GdprBtn");
        if (!c.sdkUpAtStart) {
            // Until the SDK is up the answer is not known, so the button is hidden even where
            // consent applies.
            EXPECT_FALSE(button->activeSelf());
            ads->CompleteInitialization();
            game().Step(kStep);
        }
        EXPECT_EQ(button->activeSelf(), c.shown);
    }
}

TEST_F(Settings, TheDataSettingsButtonOpensTheConsentSceneOnTheDataSettings) {
    Boot();
    Open();
    ASSERT_TRUE(Tap(panel + "GdprBtn"));
    // Gives the change of scene a frame to finish; from here on view belongs to a scene that has
    // gone.
    game().Step(kStep);
    // The saved flag tells the consent scene to open on its data settings panel, which is checked
    // last.
    EXPECT_EQ(SaveKeys::DirectToDataControl.Read(*store), 1);
    EXPECT_EQ(game().scenes().current()->name(), "GDPR");
    EXPECT_TRUE(At("Canvas/SafeArea/DataSettingsPanel")->activeSelf());
}

}  // namespace
