// Consent and settings through the real program: what a fresh install shows, a player who
// declines analytics, coming back to the data settings from the studio and from settings,
// a setting that survives a restart, left-handed play, and a phone's safe area.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "ProgramRun.h"

#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// The starter and both unique skins owned, so a restart's special offer finds nothing to offer.
const std::string uniqueSkinsOwned =
    "kv set TattooSkinsData string {\"saveData\":[{\"name\":\"TG_01\",\"purchased\":true},"
    "{\"name\":\"TG_10\",\"purchased\":true},{\"name\":\"TG_11\",\"purchased\":true}]}\n";

using GameRun = e2e::ProgramRun;

// These paths are joined into the scripts below while the program's globals are being set up.
// Globals in one source file are initialised in the order they are written, so the paths must stay
// above declineAnalytics and oneLevel, which would otherwise be built from strings not yet
// constructed.
const std::string opener = "Canvas/SafeArea/MakeBetterPanel";
const std::string dataSettings = "Canvas/SafeArea/DataSettingsPanel";
const std::string settingsPanel = "Canvas/Settings/Bg/SafeArea/Panel";
// Scripts wait for this button as the sign that the home screen is ready for the next customer,
// both before a level and after one.
const std::string startButton = "Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo";

// From the opener to the game without analytics, past the final warning.
const std::string declineAnalytics = "until active " + opener + "/ManageButton 5\n"
                                     "click " + opener + "/ManageButton\n"
                                     "click Canvas/SafeArea/HowBetterPanel/NextButton\n"
                                     "click " + dataSettings + "/AnalyticsRow\n"
                                     "click " + dataSettings + "/AcceptButton\n"
                                     "expect active Canvas/SafeArea/FinalWarningPanel yes\n"
                                     "click Canvas/SafeArea/FinalWarningPanel/UnderstandButton\n";

// One level from the home screen to the next customer's start button.
const std::string oneLevel = "until active " + startButton + " 15\n"
                             "click " + startButton + "\n"
                             "until active Canvas/DrawingScreen 20\n"
                             "expect active Canvas/WarningPanel no\n"
                             "autodraw 1\n"
                             "until active Canvas/CompleteToast/Content/ContinueBtn 20\n"
                             "click Canvas/CompleteToast/Content/ContinueBtn\n"
                             "until active Canvas/CompleteToast/Content/PlayBtn 10\n"
                             "click Canvas/CompleteToast/Content/PlayBtn\n"
                             "until active " + startButton + " 20\n";

// Opens the store from the run's data folder anew, so the checks read what the program left on
// disk. The caller owns the result; a call such as Store(run)->HasKey(...) keeps it alive just to
// the end of that expression.
std::unique_ptr<engine::KeyValueStore> Store(const GameRun& run) {
    return engine::KeyValueStore::Open(run.Data());
}

// Keeps trace order and repeats, so a return to the consent scene shows as a second "GDPR" and not
// as one merged entry.
std::vector<std::string> Scenes(const GameRun& run) {
    std::vector<std::string> names;
    // The run is const, so a lookup cannot add a missing key: every event must carry "type", and
    // every scene event "name".
    for (auto& e : run.events)
        if (e["type"] == "scene") names.push_back(e["name"]);
    return names;
}

// A file that does not exist counts as 0, because the stream fails to open and the first getline
// ends the loop. Zero therefore means either no file or an empty one.
size_t AnalyticsLines(const GameRun& run) {
    std::ifstream in(run.Data() / "analytics.jsonl");
    size_t lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
}

// Nothing is tapped here. The 10-second wait between the two looks at the opener gives the game
// time to move on by itself, which it must not do.
TEST(Consent, AFreshInstallWhereConsentAppliesWaitsOnTheOpener) {
    GameRun run("consent-fresh",
                "frames 1\n"
                "until active " + opener + " 5\n"
                "expect active Canvas/SafeArea/Loading no\n"
                "wait 10\n"
                "expect active " + opener + " yes\n");
    // A script's own expect lines count too: a command that fails gives a non-zero status. The
    // test stops here in that case, since the later checks would read the leftovers of a script
    // that broke off.
    ASSERT_EQ(run.status, 0) << run.Output();
    EXPECT_EQ(Scenes(run), std::vector<std::string>{"GDPR"});
    // HasKey tells a key never written from one stored as 0, which GetInt with a default of 0
    // could not.
    EXPECT_FALSE(Store(run)->HasKey("ConsentDialogDisplayed"));
}

TEST(Consent, WhereConsentDoesNotApplyNoPanelShowsAndAllIsAccepted) {
    // The script has no click, so reaching the drawing screen shows that nothing on the way waited
    // for an answer.
    GameRun run("consent-none",
                "frames 1\n"
                // A new player: the first customer comes in by themselves.
                "until active Canvas/DrawingScreen 20\n", "--consent 2");
    ASSERT_EQ(run.status, 0) << run.Output();
    // The extra parentheses are needed: without them the macro would take the commas inside the
    // braces as separators between its arguments.
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"GDPR", "Splash", "Game"}));
    // FindAd gives events.size() when nothing matches, so "less than the size" means the event was
    // found.
    EXPECT_LT(run.FindAd("consent", "given"), run.events.size());
    auto store = Store(run);
    // The default of -1 is neither answer, so a key that was never written fails the check instead
    // of passing as a yes or a no.
    EXPECT_EQ(store->GetInt("AnalyticsConsent", -1), 1);
    EXPECT_EQ(store->GetInt("AdvertisingConsent", -1), 1);
    EXPECT_EQ(store->GetInt("ConsentDialogDisplayed", -1), 1);
}

TEST(Consent, DecliningAnalyticsPlaysWithoutAnalyticsAndTheReminderStepsAsideWhileDrawing) {
    // The reminder is looked at three times: active before the level, inactive once the drawing
    // screen is up (inside oneLevel), and active again at the next start button. Interstitials are
    // kept unready so that no ad card holds up the taps.
    GameRun run("consent-decline",
                "seed 4\n"
                "ads unready interstitial\n"
                "kv set LvlDone int 2\n"
                "frames 1\n" +
                    declineAnalytics +
                    "until active Canvas/WarningPanel 15\n" + oneLevel +
                    "expect active Canvas/WarningPanel yes\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    auto store = Store(run);
    EXPECT_EQ(store->GetInt("AnalyticsConsent", -1), 0);
    // Left as the player left it: never switched, so still its default.
    EXPECT_EQ(store->GetInt("AdvertisingConsent", 1), 1);
    EXPECT_EQ(store->GetInt("ConsentDialogDisplayed", -1), 1);
    EXPECT_LT(run.FindAd("consent", "withheld"), run.events.size());
    // A whole level played, and not one line about it anywhere.
    EXPECT_FALSE(run.Messages("BackFromDrwaing").empty());
    EXPECT_EQ(AnalyticsLines(run), 0u);
    // The trace is searched as well as the file, so an event that was raised but never written to
    // the file would still be caught.
    for (auto& e : run.events) EXPECT_NE(e["type"], "analytics") << e.dump();
}

TEST(Consent, TheDataSettingsReopenFromTheReminderAndFromSettingsWithTheStoredMarks) {
    // The same marks are expected on both visits: analytics off, as declined, and advertising on,
    // as it was never touched. They must be checked before the later tap on AnalyticsRow, which
    // flips its mark.
    const std::string marks = "expect active " + dataSettings + "/AnalyticsRow/Box/Checkmark no\n"
                              "expect active " + dataSettings +
                              "/AdvertisingRow/Box/Checkmark yes\n";
    // Both unique gun skins owned: no special offer opens over the home screen at a restart.
    GameRun run("consent-reopen",
                "kv set LvlDone int 2\n" + uniqueSkinsOwned +
                "frames 1\n" +
                    declineAnalytics +
                    "until active Canvas/WarningPanel/TapButton 15\n"
                    "click Canvas/WarningPanel/TapButton\n"
                    "until active " + dataSettings + " 5\n" + marks +
                    "expect kv DirectToDataControl 1\n"
                    "click " + dataSettings + "/AcceptButton\n"
                    "click Canvas/SafeArea/FinalWarningPanel/UnderstandButton\n"
                    "expect kv DirectToDataControl 0\n"
                    "until active " + startButton + " 15\n"
                    "click Canvas/HomeOverlay/Bg/SettingsBtn\n"
                    "frames 20\n"
                    "click " + settingsPanel + "/GdprBtn\n"
                    "until active " + dataSettings + " 5\n" + marks +
                    // Analytics on again: both are given, and the reminder is gone.
                    "click " + dataSettings + "/AnalyticsRow\n"
                    "click " + dataSettings + "/AcceptButton\n"
                    "until active " + startButton + " 15\n"
                    "expect active Canvas/WarningPanel no\n"
                    "expect kv AnalyticsConsent 1\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    // Three passes through the same three scenes: the start, the return by the reminder, and the
    // return by the settings button.
    EXPECT_EQ(Scenes(run), (std::vector<std::string>{"GDPR", "Splash", "Game", "GDPR", "Splash",
                                                     "Game", "GDPR", "Splash", "Game"}));
    // The search for "given" starts from the "withheld" event, so an earlier "given" would not
    // count: the player must have declined first and accepted afterwards.
    size_t last = run.FindAd("consent", "withheld");
    EXPECT_LT(run.FindAd("consent", "given", last), run.events.size());
}

TEST(Consent, AcceptingAllSendsAnalytics) {
    GameRun run("consent-accept",
                "seed 4\n"
                "ads unready interstitial\n"
                "kv set LvlDone int 2\n"
                "frames 1\n"
                "until active " + opener + "/AwesomeButton 5\n"
                "click " + opener + "/AwesomeButton\n" + oneLevel);
    ASSERT_EQ(run.status, 0) << run.Output();
    EXPECT_LT(run.FindAd("consent", "given"), run.events.size());
    EXPECT_FALSE(run.Analytics("Level Start").empty());
    // On its own this would hold for 0 lines and 0 events; the checks on either side of it rule
    // that out.
    EXPECT_GE(AnalyticsLines(run), run.Analytics("Level Start").size());
    EXPECT_GT(AnalyticsLines(run), 0u);
}

// The first run switches the music off and the second starts on the same data without setting any
// key, so the 0 it finds can only have been stored. The second run then switches the music on
// again, which shows that the button works both ways, and checks that the sound switch was not
// moved along with it.
TEST(Settings, MusicSwitchedOffStaysOffAfterARestart) {
    // Both unique gun skins owned: no special offer opens over the home screen at the restart.
    const std::string settled =
        "kv set ConsentDialogDisplayed int 1\nkv set LvlDone int 2\n" + uniqueSkinsOwned;
    GameRun run("settings-music",
                settled + "frames 1\n"
                          "until active " + startButton + " 15\n"
                          "click Canvas/HomeOverlay/Bg/SettingsBtn\n"
                          "click " + settingsPanel + "/Options/Music/Btn\n"
                          "expect kv MusicVolume 0\n"
                          "expect active " + settingsPanel + "/Options/Music/Btn/Off yes\n");
    ASSERT_EQ(run.status, 0) << run.Output();
    // The opening keys in `settled` are deliberately not repeated: this script relies on the first
    // run having kept them.
    run.Run("frames 1\n"
            "until active " + startButton + " 15\n"
            "expect kv MusicVolume 0\n"
            "click Canvas/HomeOverlay/Bg/SettingsBtn\n"
            "expect active " + settingsPanel + "/Options/Music/Btn/Off yes\n"
            "expect active " + settingsPanel + "/Options/Sound/Btn/Off no\n"
            "click " + settingsPanel + "/Options/Music/Btn\n"
            "expect kv MusicVolume 1\n"
            "key Escape\n"
            "frames 30\n"
            "expect active Canvas/Settings/Bg no\n");
    ASSERT_EQ(run.status, 0) << run.Output();
}

// The tray's tools stand 150 px above the banner strip; the colour tool 340 px from the
// left edge for the right hand, from the right edge for the left.
TEST(Settings, LeftHandedPlayPutsTheToolsWhereALeftThumbTapsThem) {
    // The taps are raw presses at a pixel, so they test where the tool stands. The right-hand
    // spot, x = 340, comes first and must open nothing; after the panel had opened, that check
    // could no longer tell the two spots apart. The left-hand spot is x = 785, which is 340 px
    // from the right edge of a screen 1125 px wide.
    GameRun run("settings-left",
                "kv set ConsentDialogDisplayed int 1\n"
                "kv set LvlDone int 3\n"
                "kv set LeftHandControl int 1\n"
                "ads unready interstitial\n"
                "frames 1\n"
                "until active " + startButton + " 15\n"
                "click " + startButton + "\n"
                "until active Canvas/DrawingScreen 20\n"
                "wait 1.5\n"
                "down 340 330\nframes 2\nup\nframes 2\n"
                "expect active Canvas/DrawingScreen/Tray/ColorPanel no\n"
                "down 785 330\nframes 2\nup\nframes 2\n"
                "expect active Canvas/DrawingScreen/Tray/ColorPanel yes\n");
    ASSERT_EQ(run.status, 0) << run.Output();
}

// With a 400 px notch the settings card sits 200 px lower, and its close button with it.
TEST(Settings, TheSafeAreaOptionMovesTheScreensOutOfTheNotch) {
    // Both runs press the same pixel, where the close button stands once the notch has lowered the
    // card. With the notch the settings close; without it the button is 200 px away and they stay
    // open. The plain run is the control: it shows that the press does not close the settings
    // wherever the card stands.
    const std::string script = "kv set ConsentDialogDisplayed int 1\n"
                               "kv set LvlDone int 2\n"
                               "frames 1\n"
                               "until active " + startButton + " 15\n"
                               "click Canvas/HomeOverlay/Bg/SettingsBtn\n"
                               "frames 20\n"
                               "down 987 1643\nframes 2\nup\nframes 30\n";
    GameRun notched("settings-notch", script + "expect active Canvas/Settings/Bg no\n",
                    "--safe-area 0,0,0,400");
    // EXPECT and not ASSERT, because the three runs are independent and one failure should not
    // hide the others.
    EXPECT_EQ(notched.status, 0) << notched.Output();
    GameRun plain("settings-plain", script + "expect active Canvas/Settings/Bg yes\n");
    EXPECT_EQ(plain.status, 0) << plain.Output();
    // Three numbers where the option takes four: the program must refuse to run and say what the
    // option needs, not go on with a guessed area.
    GameRun wrong("settings-bad", "frames 1\n", "--safe-area 0,0,400");
    EXPECT_NE(wrong.status, 0);
    EXPECT_NE(wrong.Output().find("--safe-area needs"), std::string::npos) << wrong.Output();
}

}  // namespace
