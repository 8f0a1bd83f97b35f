/*
 * Runs the game hub in a small engine scene and checks what it does to the store, the ad service,
 * the time scale and its own counters. HubScene starts the hub; a test then sets currentTime and
 * levelsFinished or steps frames, publishes events through the static GameEvents, and fires ad
 * outcomes by hand. Showing an ad freezes game time and zeroes the timer, and either outcome
 * unfreezes it. The progress test needs only a store, and the LogConsoleText tests only a console.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "tests/game/hub/HubTestSupport.h"

namespace {

using Events = GameEvents;
using hubtest::HubScene;

TEST(GameManagerStartUp, BringsTheGameUpInItsFixedOrder) {
    HubScene game;
    // The vectors are compared whole, so a step that is missing, repeated or out of place fails as
    // well.
    EXPECT_EQ(game.StartupSteps(),
              (std::vector<std::string>{"log console", "SeasonEvent = 0", "Instance",
                                        "GameEvents.Init", "Wallet.Init", "hub subscriptions",
                                        "interstitial timer", "OnRewardDone"}));
    EXPECT_EQ(GameManager::Instance, game.hub);
    EXPECT_TRUE(GameEvents::IsInitialized());
    // The pacing tests below measure against this starting wait of 15 s.
    EXPECT_EQ(game.hub->totalInterstitialWaitTime, 15);
    // A second handler here would count each granted reward twice.
    EXPECT_EQ(game.ads.rewards.Count(), 1u);
}

TEST(GameManagerStartUp, ASeasonEventLeftOnIsTurnedOffAtEveryStartOfTheScene) {
    // The seed runs before the scene loads, so the hub finds the 1 already stored when it starts.
    HubScene game([](engine::KeyValueStore& s) { s.SetInt("SeasonEvent", 1); });
    // The default of -1 tells an absent key from a stored 0.
    EXPECT_EQ(game.store().GetInt("SeasonEvent", -1), 0);
    EXPECT_EQ(GameManager::CurrentGroup(game.store()), 0);
    EXPECT_EQ(GameManager::CurrentLevel(game.store()), -1);
}

TEST(GameManagerProgress, SeasonalAndRegularProgressAreTwoIndependentPairsOfKeys) {
    auto store = engine::KeyValueStore::OpenInMemory();
    GameManager::SetCurrentGroup(*store, 2);
    GameManager::SetCurrentLevel(*store, 7);

    // The flag decides which pair of keys the same accessors use. The seasonal pair is still
    // unset, so they read 0 and -1 although the regular pair holds 2 and 7.
    GameManager::SetSeasonEvent(*store, 1);
    EXPECT_EQ(GameManager::CurrentGroup(*store), 0);
    EXPECT_EQ(GameManager::CurrentLevel(*store), -1);
    GameManager::SetCurrentGroup(*store, 1);
    GameManager::SetCurrentLevel(*store, 3);
    EXPECT_EQ(store->GetInt("CurSeasonGroup"), 1);
    EXPECT_EQ(store->GetInt("CurSeasonLvl"), 3);
    // Read straight from the store, because the accessors now go to the seasonal keys.
    EXPECT_EQ(store->GetInt("CurGroup"), 2);
    EXPECT_EQ(store->GetInt("CurLvl"), 7);

    GameManager::SetSeasonEvent(*store, 0);
    EXPECT_EQ(GameManager::CurrentGroup(*store), 2);
    EXPECT_EQ(GameManager::CurrentLevel(*store), 7);
}

struct PacingCase {
    const char* what;
    float currentTime;
    int levelsFinished;
    bool ready;
    bool shows;
};

TEST(GameManagerPacing, AnInterstitialNeedsMoreThanTheWaitAFinishedLevelAndAReadyAd) {
    // The comparison with the wait is strict: 15.0 against 15 shows nothing and 15.1 does. The
    // last two rows each spoil one condition of the row that shows an ad.
    const PacingCase cases[] = {
        {"exactly 15.0 s", 15.0f, 1, true, false},
        {"15.1 s", 15.1f, 1, true, true},
        {"no level finished", 15.1f, 0, true, false},
        {"no ad ready", 15.1f, 1, false, false},
    };
    for (const PacingCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new scene for each case, since the show count, the timer and a frozen time scale would
        // carry over.
        HubScene game;
        game.ads.ready = c.ready;
        game.hub->currentTime = c.currentTime;
        game.hub->levelsFinished = c.levelsFinished;

        GameEvents::Publish(Events::CheckInterstitial{});

        EXPECT_EQ(game.ads.shows, c.shows ? 1 : 0);
        EXPECT_EQ(game.engine.time().timeScale, c.shows ? 0.0f : 1.0f);
        // The timer is reset only when one shows; a skipped check lets the next one try.
        EXPECT_EQ(game.hub->currentTime, c.shows ? 0.0f : c.currentTime);
        // The wallet is saved on every check, whether or not an ad follows.
        EXPECT_EQ(game.store().GetString("StandardCurrency", "<absent>"), "100");
    }
}

TEST(GameManagerPacing, ResultsPlayCountsTheLevelBeforeItsCheckAndTwoChecksShowOneAd) {
    HubScene game;
    // 906 steps of 1/60 s make 15.1 s; the six extra frames clear the strict comparison despite
    // rounding in the summed time.
    game.Frames(15 * 60 + 6);  // a little over 15 s of game time
    // levelsFinished is 0 until this event, and with 0 no ad may show, so the level has to be
    // counted first.
    GameEvents::Publish(Events::BackFromDrwaing{0.9f});
    GameEvents::Publish(Events::CheckInterstitial{});
    // The ad has set the timer back to 0, which fails the wait. levelsFinished is still 1
    // afterwards, so it is not what holds this check back.
    GameEvents::Publish(Events::CheckInterstitial{});
    EXPECT_EQ(game.hub->levelsFinished, 1);
    EXPECT_EQ(game.ads.shows, 1);
}

TEST(GameManagerPacing, TheTimerStandsStillWhileTheInterstitialShowsAndResumesAfter) {
    // Both outcomes must undo the same things, so they share one body.
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "display failed" : "closed");
        HubScene game;
        game.hub->currentTime = 20;
        game.hub->levelsFinished = 1;
        GameEvents::Publish(Events::CheckInterstitial{});
        ASSERT_TRUE(game.hub->interstitialShowing());
        // One handler for each outcome is connected while the ad is up. Whichever outcome comes,
        // both must go, or the unused one would pile up with every ad.
        EXPECT_EQ(game.ads.done.Count(), 1u);
        EXPECT_EQ(game.ads.failed.Count(), 1u);

        // Two seconds' worth of frames at time scale 0 add no game time, so the timer is compared
        // with exactly 0.
        game.Frames(120);
        EXPECT_EQ(game.hub->currentTime, 0);

        if (fails)
            game.ads.FailInterstitial();
        else
            game.ads.CloseInterstitial();
        EXPECT_EQ(game.engine.time().timeScale, 1);
        EXPECT_FALSE(game.hub->interstitialShowing());
        EXPECT_TRUE(game.ads.done.Empty());
        EXPECT_TRUE(game.ads.failed.Empty());
        game.Frames(60);
        // Sixty steps of 1/60 s are summed in floating point, hence the tolerance.
        EXPECT_NEAR(game.hub->currentTime, 1.0f, 1e-3);
    }
}

TEST(GameManagerPacing, AnAdThatFailsTheMomentItIsAskedForDoesNotFreezeTheGame) {
    HubScene game;
    // The failure arrives inside ShowInterstitial, before it returns. A hub that connected its
    // handlers or froze the time only after that call would stay at scale 0 with no outcome left
    // to free it.
    game.ads.onShow = [&] { game.ads.FailInterstitial(); };
    game.hub->currentTime = 20;
    game.hub->levelsFinished = 1;

    GameEvents::Publish(Events::CheckInterstitial{});

    EXPECT_EQ(game.ads.shows, 1);
    EXPECT_EQ(game.engine.time().timeScale, 1);
    EXPECT_FALSE(game.hub->interstitialShowing());
}

TEST(GameManagerPacing, ARewardedVideoShortensTheWaitToTheRewardedDelay) {
    HubScene game;
    game.hub->levelsFinished = 1;
    game.hub->currentTime = 10;
    GameEvents::Publish(Events::RewardedVideoWatched{});
    EXPECT_EQ(game.hub->currentTime, 0);
    // The wait drops from 15 to 0, so the next ad needs only some game time, not another 15 s.
    EXPECT_EQ(game.hub->totalInterstitialWaitTime, 0);

    GameEvents::Publish(Events::CheckInterstitial{});
    EXPECT_EQ(game.ads.shows, 0);  // no game time has passed yet
    // One frame makes the timer 1/60, which is more than the wait of 0; before it, 0 > 0 was
    // false.
    game.Frames(1);
    GameEvents::Publish(Events::CheckInterstitial{});
    EXPECT_EQ(game.ads.shows, 1);
    // Showing the ad puts the normal wait back, so the short one serves once.
    EXPECT_EQ(game.hub->totalInterstitialWaitTime, 15);
}

TEST(GameManagerRewards, EveryGrantedRewardIsCountedSentOnAndRestartsTheTimer) {
    HubScene game;
    // 7 is neither the starting wait nor the 0 set by RewardedVideoWatched, so finding it
    // unchanged shows that a grant resets the timer only.
    game.hub->totalInterstitialWaitTime = 7;
    game.hub->currentTime = 5;
    game.ads.GrantReward();
    // Set again between the grants so that the second reset can be seen too.
    game.hub->currentTime = 3;
    game.ads.GrantReward();

    EXPECT_EQ(game.store().GetInt("RVWatched"), 2);
    // The running total is sent each time: 1, then 2.
    EXPECT_EQ(game.ads.attributions, (std::vector<int>{1, 2}));
    EXPECT_EQ(game.hub->currentTime, 0);
    EXPECT_EQ(game.hub->totalInterstitialWaitTime, 7);
}

TEST(GameManagerLifetime, AReplacedGameSceneLeavesNoHandlerBehind) {
    HubScene game;
    game.hub->currentTime = 20;
    game.hub->levelsFinished = 1;
    GameEvents::Publish(Events::CheckInterstitial{});
    // The scene is left with an ad still up, when the time is frozen and the outcome handlers are
    // connected, so there is the most to undo.
    ASSERT_EQ(game.engine.time().timeScale, 0);

    game.engine.scenes().LoadScene("Other");
    game.Frames(1);

    // game.hub points into the replaced scene, so the checks from here on use only statics, the ad
    // service and the engine.
    EXPECT_EQ(GameManager::Instance, nullptr);
    EXPECT_FALSE(GameEvents::IsInitialized());
    EXPECT_TRUE(game.ads.rewards.Empty());
    EXPECT_TRUE(game.ads.done.Empty());
    EXPECT_EQ(game.engine.time().timeScale, 1);
}

struct ConsoleCase {
    engine::LogKind kind;
    const char* entry;
};

TEST(LogConsoleText, EachKindGetsItsColourTagAndTheSeparator) {
    // Log and Exception entries carry no colour tag; Assert shares the red of Error. The leading
    // newline is part of each entry.
    const ConsoleCase cases[] = {
        {engine::LogKind::Log, "\nLog: hello---------"},
        {engine::LogKind::Exception, "\nException: hello---------"},
        {engine::LogKind::Warning, "\n<color=#FFFF00>Warning: hello---------</color>"},
        {engine::LogKind::Error, "\n<color=#FF0000>Error: hello---------</color>"},
        {engine::LogKind::Assert, "\n<color=#FF0000>Assert: hello---------</color>"},
    };
    for (const ConsoleCase& c : cases) {
        // Text() holds all entries so far, so each kind needs an empty console.
        LogConsole console;
        console.Append(c.kind, "hello");
        EXPECT_EQ(console.Text(), c.entry);
    }
    LogConsole console;
    console.Append(engine::LogKind::Error, "boom", "at Draw()");
    // The stack text follows the separator and stays inside the colour tag.
    EXPECT_EQ(console.Text(), "\n<color=#FF0000>Error: boom---------at Draw()</color>");
}

TEST(LogConsoleText, ALongSessionDropsTheOldestWholeEntries) {
    LogConsole console;
    // Each entry here is 48 characters long, newline and tags included, so 60 has room for one but
    // not for two.
    console.maxLength = 60;
    for (int i = 0; i < 10; ++i) console.Append(engine::LogKind::Warning, "line " +
                                                std::to_string(i));
    EXPECT_LE(console.Text().size(), 60u);
    // The text must begin at the start of an entry; a cut at a fixed length would leave a closing
    // tag without its opening one.
    EXPECT_EQ(console.Text().rfind("\n<color=#FFFF00>Warning: line ", 0), 0u);
    EXPECT_NE(console.Text().find("line 9"), std::string::npos);
}

TEST(GameManagerConsole, LoggedLinesShowInTheConsoleAndTheCopyButtonCopiesThem) {
    engine::ui::Label* label = nullptr;
    engine::ui::Button* button = nullptr;
    // The label and button are handed over while the scene is being built, ahead of the first
    // frame.
    HubScene game({}, [&](engine::Scene& s, GameManager& hub) {
        label = &s.CreateObject("GameLogs").AddComponent<engine::ui::Label>();
        button = &s.CreateObject("CopyLogs").AddComponent<engine::ui::Button>();
        hub.gameLogs = label;
        hub.copyLogsBtn = button;
    });
    // Goes through the engine's log and not through Append, so it also proves that the hub
    // listens.
    engine::Log::Warning("low ink");
    std::string expected = "\n<color=#FFFF00>Warning: low ink---------</color>";
    EXPECT_EQ(game.hub->console().Text(), expected);
    EXPECT_EQ(label->text, expected);

    button->onClick.Invoke();
    EXPECT_EQ(game.engine.platform().GetClipboard(), expected);
}

}  // namespace
