// The consent flow on the real consent scene: where each start leads, every move between the
// panels, what the store keeps and what the ad network is told.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/FingerTap.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "game/FrameStep.h"
#include "game/base/SaveKeys.h"
#include "game/scenes/ConsentScene.h"
#include "game/services/GDPR.h"

namespace {

using Panel = GDPR::Panel;
using State = engine::ConsentDialogState;
using gametest::kStep;

// The four keys the flow owns, in the order analytics, advertising, dialog displayed, direct
// to data control; none for a key that is not stored.
struct Keys {
    // A stored 0 and an absent key are different outcomes here, so each field is optional: {0, 1,
    // 1, {}} has analytics withheld and no entry at all for the last key.
    std::optional<int> analytics, advertising, displayed, direct;
};

// One row of the flow table. The fields are filled by position in the rows, so a new field must go
// at the end or every row has to change.
struct Case {
    const char* name;
    Keys before;
    State dialog;
    // Tapped in order, after the ad network has come up. Each path assumes that the taps before it
    // have opened its panel.
    std::vector<const char*> taps;  // under Canvas/SafeArea/
    // Where the flow stands after the taps: a panel of the consent scene, or the boot scene.
    std::optional<Panel> panel;
    // Left empty, nothing is checked about the ad network; it does not assert that the network was
    // told nothing.
    std::optional<bool> hasUserConsent;  // what the ad network was told, when it was
    Keys after;
};

// An empty fifth field means the flow must have left for the boot scene. The rows also pin when
// keys are written: a flip on the data settings stores its value at once, so one flip of an unset
// analytics choice leaves 0 and a second leaves 1, while confirming untouched choices stores
// neither of them.
const Case cases[] = {
    {"consent applies: the opener", {}, State::Applies, {}, Panel::Opener, {}, {}},
    {"does not apply: all accepted", {}, State::DoesNotApply, {}, {}, true, {1, 1, 1, 0}},
    {"undetermined: all accepted", {}, State::Unknown, {}, {}, true, {1, 1, 1, 0}},
    {"full consent on record: the game", {1, 1, 1, {}}, State::Applies, {}, {}, true,
     {1, 1, 1, {}}},
    {"withheld on record: asked again", {0, 1, 1, {}}, State::Applies, {}, Panel::Opener, {},
     {0, 1, 1, {}}},
    {"opener, accept", {}, State::Applies, {"MakeBetterPanel/AwesomeButton"}, {}, true,
     {1, 1, 1, 0}},
    {"opener, manage", {}, State::Applies, {"MakeBetterPanel/ManageButton"}, Panel::Explanation,
     {}, {}},
    {"explanation, accept", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/AwesomeButton"}, {}, true, {1, 1, 1, 0}},
    {"explanation, next", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton"}, Panel::DataSettings, {}, {}},
    {"data settings, back", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton", "DataSettingsPanel/BackButton"},
     Panel::Explanation, {}, {}},
    {"data settings, confirm with both on: dialog not marked shown", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton",
      "DataSettingsPanel/AcceptButton"},
     {}, true, {{}, {}, {}, 0}},
    {"data settings, confirm with analytics off", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton",
      "DataSettingsPanel/AnalyticsRow", "DataSettingsPanel/AcceptButton"},
     Panel::FinalWarning, {}, {0, {}, {}, {}}},
    {"final warning, fix settings", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton",
      "DataSettingsPanel/AdvertisingRow", "DataSettingsPanel/AcceptButton",
      "FinalWarningPanel/FixButton"},
     Panel::DataSettings, {}, {{}, 0, {}, {}}},
    {"final warning, understand: the game without consent", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton",
      "DataSettingsPanel/AnalyticsRow", "DataSettingsPanel/AcceptButton",
      "FinalWarningPanel/UnderstandButton"},
     {}, false, {0, 1, 1, 0}},
    {"a flip twice is no change", {}, State::Applies,
     {"MakeBetterPanel/ManageButton", "HowBetterPanel/NextButton",
      "DataSettingsPanel/AnalyticsRow", "DataSettingsPanel/AnalyticsRow",
      "DataSettingsPanel/AcceptButton"},
     {}, true, {1, {}, {}, 0}},
    {"direct to the data settings, without waiting", {0, 1, 1, 1}, State::Applies, {},
     Panel::DataSettings, {}, {0, 1, 1, 1}},
    {"direct, understand clears the request", {0, 1, 1, 1}, State::Applies,
     {"DataSettingsPanel/AcceptButton", "FinalWarningPanel/UnderstandButton"}, {}, false,
     {0, 1, 1, 0}},
};

// Runs the consent scene in an engine of its own with an in-memory store, so nothing carries over
// between cases. The engine owns the store and the ad service; the two pointers are only borrowed
// and are good as long as this object lives.
struct Flow {
    engine::Engine engine;
    engine::KeyValueStore* store = nullptr;
    engine::AdMediation* ads = nullptr;

    // The keys and the dialog state are set before the scene loads, so its first frame already
    // sees them. Initialization of the ad network is left to the test, which can therefore look at
    // the flow while it still waits.
    explicit Flow(const Keys& before, State dialog) {
        engine::Log::SetEcho(false);
        auto kv = engine::KeyValueStore::OpenInMemory();
        // Taken before the move below, which leaves kv empty.
        store = kv.get();
        engine.Set(std::move(kv));
        Write(SaveKeys::AnalyticsConsent, before.analytics);
        Write(SaveKeys::AdvertisingConsent, before.advertising);
        Write(SaveKeys::ConsentDialogDisplayed, before.displayed);
        Write(SaveKeys::DirectToDataControl, before.direct);
        ads = &engine::AdMediation::Install(engine);
        ads->SetSdkKey("consent-tests");
        ads->consentDialogState = dialog;
        engine.scenes().AddToBuild("GDPR", BuildConsentScene);
        engine.scenes().AddToBuild("Splash", [](engine::Scene&) {});
        engine.scenes().LoadScene(0);
        engine.Step(kStep);
    }
    // An empty value leaves the key absent instead of writing a default, which keeps "never asked"
    // apart from "withheld".
    void Write(const SaveKeys::Setting& key, std::optional<int> value) {
        if (value) key.Write(*store, *value);
    }
    std::string Scene() { return engine.scenes().current()->name(); }
    // Meant for while the consent scene is current; the table test asserts the scene's name before
    // using the result at the end of a case.
    GDPR* Component() { return engine.scenes().current()->FindFirst<GDPR>(); }
    // Taps the button at the path as a finger would; false with the reason when it cannot.
    testing::AssertionResult Tap(const std::string& path) {
        engine::GameObject* button = engine.scenes().current()->Find("Canvas/SafeArea/" + path);
        if (!button) return testing::AssertionFailure() << "no " << path;
        // As a finger: pressed in one frame, released in the next, through the input.
        engine::FingerTap tap(engine, *button);
        engine::ScriptRunner::Status status = tap.Poll();
        // Each Continue is answered with one engine frame, so the press and the release reach the
        // input in separate frames. The loop ends when the tap succeeds or fails.
        for (; status.kind == engine::ScriptRunner::Status::Kind::Continue; status = tap.Poll())
            engine.Step(kStep);
        if (status.kind == engine::ScriptRunner::Status::Kind::Fail)
            return testing::AssertionFailure() << status.reason;
        // One more frame after the tap, so callers look at the panels and the scene once the flow
        // has had a chance to react.
        engine.Step(kStep);
        return testing::AssertionSuccess();
    }
    void Expect(const SaveKeys::Setting& key, std::optional<int> value) const {
        // Absence is checked through Exists, since a plain read could not tell a missing key from
        // a stored value.
        if (!value) {
            EXPECT_FALSE(key.Exists(*store)) << key.key;
        } else {
            EXPECT_EQ(key.Read(*store), *value) << key.key;
        }
    }
};

TEST(GDPR, EachStartAndEachTapLeadsWhereTheFlowSays) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Flow flow(c.before, c.dialog);
        // Only a request for the data settings opens a panel before the ad network is up.
        bool direct = c.before.direct == 1;
        // An empty optional compares unequal to 1, so rows without the key expect Waiting. A
        // failed assert here ends the whole test, and the remaining rows do not run.
        ASSERT_EQ(flow.Component()->shown(), direct ? Panel::DataSettings : Panel::Waiting);
        flow.ads->CompleteInitialization();
        flow.engine.Step(kStep);
        // Stops at the first failed tap, because the later ones depend on the panel it should have
        // opened.
        for (const char* tap : c.taps) ASSERT_TRUE(flow.Tap(tap)) << tap;
        flow.engine.Step(kStep);
        if (c.panel) {
            ASSERT_EQ(flow.Scene(), "GDPR");
            EXPECT_EQ(flow.Component()->shown(), *c.panel);
            EXPECT_FALSE(flow.engine.scenes().current()->Find("Canvas/SafeArea/Loading")
                             ->activeSelf());
        } else {
            EXPECT_EQ(flow.Scene(), "Splash");
        }
        if (c.hasUserConsent) {
            EXPECT_EQ(flow.ads->HasUserConsent(), *c.hasUserConsent);
        }
        flow.Expect(SaveKeys::AnalyticsConsent, c.after.analytics);
        flow.Expect(SaveKeys::AdvertisingConsent, c.after.advertising);
        flow.Expect(SaveKeys::ConsentDialogDisplayed, c.after.displayed);
        flow.Expect(SaveKeys::DirectToDataControl, c.after.direct);
    }
}

TEST(GDPR, ExactlyOnePanelShowsAndTheLoadingImageOnlyWhileWaiting) {
    Flow flow({}, State::Applies);
    // The reference may be kept because the taps in this test only move between panels and never
    // load another scene.
    engine::Scene& scene = *flow.engine.scenes().current();
    const char* panels[] = {"MakeBetterPanel", "HowBetterPanel", "DataSettingsPanel",
                            "FinalWarningPanel"};
    // Collects the names in a fixed order, panels first and Loading last, so comparing the whole
    // list catches an extra panel as well as a missing one. Hidden panels must still be found by
    // Find, as the result is used without a null check.
    auto active = [&] {
        std::vector<std::string> on;
        for (const char* p : panels)
            if (scene.Find(std::string("Canvas/SafeArea/") + p)->activeSelf()) on.push_back(p);
        if (scene.Find("Canvas/SafeArea/Loading")->activeSelf()) on.push_back("Loading");
        return on;
    };
    EXPECT_EQ(active(), std::vector<std::string>{"Loading"});
    flow.ads->CompleteInitialization();
    flow.engine.Step(kStep);
    EXPECT_EQ(active(), std::vector<std::string>{"MakeBetterPanel"});
    ASSERT_TRUE(flow.Tap("MakeBetterPanel/ManageButton"));
    ASSERT_TRUE(flow.Tap("HowBetterPanel/NextButton"));
    EXPECT_EQ(active(), std::vector<std::string>{"DataSettingsPanel"});
    // The opener's button went with its panel.
    EXPECT_FALSE(flow.Tap("MakeBetterPanel/AwesomeButton"));
}

TEST(GDPR, TheCheckMarksShowTheStoredChoicesAndFollowEachFlip) {
    struct Marks {
        int analytics, advertising;
    };
    for (Marks stored : {Marks{0, 1}, Marks{1, 0}, Marks{0, 0}, Marks{1, 1}}) {
        SCOPED_TRACE(std::to_string(stored.analytics) + std::to_string(stored.advertising));
        // The last 1 asks for the data settings directly, so the rows are on screen without the ad
        // network being initialized, even when both consents are given.
        Flow flow({stored.analytics, stored.advertising, 1, 1}, State::Applies);
        engine::Scene& scene = *flow.engine.scenes().current();
        auto shown = [&](const char* row) {
            return scene.Find(std::string("Canvas/SafeArea/DataSettingsPanel/") + row +
                              "/Box/Checkmark")
                ->activeSelf();
        };
        EXPECT_EQ(shown("AnalyticsRow"), stored.analytics == 1);
        EXPECT_EQ(shown("AdvertisingRow"), stored.advertising == 1);
        // No confirm follows: the mark and the store must both change on the flip itself. With {0,
        // 1} stored, the advertising mark starts on, then goes off, and the key reads 0.
        ASSERT_TRUE(flow.Tap("DataSettingsPanel/AdvertisingRow"));
        EXPECT_EQ(shown("AdvertisingRow"), stored.advertising == 0);
        // The comparison gives a bool, which counts as 1 or 0 against the stored number.
        EXPECT_EQ(SaveKeys::AdvertisingConsent.Read(*flow.store), stored.advertising == 0);
    }
}

// A consent kept as anything but a whole number is never read as given.
TEST(GDPR, AnUnreadableConsentReadsAsWithheldAndTheFlowAsksAgain) {
    for (const char* key : {"AnalyticsConsent", "AdvertisingConsent"}) {
        SCOPED_TRACE(key);
        // With these keys the flow would go straight to the game, so an opener at the end can only
        // come from the one value spoiled below.
        Flow flow({1, 1, 1, {}}, State::Applies);
        flow.store->SetString(key, "yes");
        // The constructor has already started the scene on the good values; loading it again makes
        // a new start read the spoiled one. The ad network is completed only afterwards, so the
        // first start cannot leave for the boot scene.
        flow.engine.scenes().LoadScene("GDPR");
        flow.engine.Step(kStep);
        flow.ads->CompleteInitialization();
        flow.engine.Step(kStep);
        EXPECT_EQ(flow.Scene(), "GDPR");
        EXPECT_EQ(flow.Component()->shown(), Panel::Opener);
    }
}

}  // namespace
