// The hub's start-up in the game scene as the program builds it, judged by what each step
// left behind rather than by labels written beside the calls: every step of the start-up has
// an effect a player or the store can see, and each is checked here.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/runner/FingerTap.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/content/CharactersConfig.h"
#include "game/base/GameEvents.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/results/ReturningCustomers.h"
#include "game/base/GameManager.h"
#include "game/services/SDKInitializer.h"
#include "tests/FailOnContractErrors.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

// The game scene of a returning player who left the seasonal tattoos on and has 250 cash.
struct StartedGame : gametest::InProcessGame {
    // The callback fills the store with values the steps can tell apart from an untouched one. A
    // new key belongs in this callback if the start-up is meant to read it, since the constructor
    // body runs only after the base has been built.
    StartedGame()
        : InProcessGame("Game", [](InProcessGame& g) {
              // Seeded with 1 so that finding 0 later proves the start-up wrote the key.
              g.store().SetInt("SeasonEvent", 1);
              // Saved as text, while the wallet step compares the loaded amount with the number
              // 250.
              g.store().SetString("StandardCurrency", "250");
              g.store().SetInt("LvlDone", 5);
          }) {
        Frames(1);
    }
    // Dereferences the instance without a check; the test asserts that it is set before it runs
    // any effect.
    GameManager& hub() { return *GameManager::Instance; }
};

// One row of the table. The effects name std::string as their return type because some of them
// return a literal on one path and a built string on another.
struct Step {
    const char* name;
    // Empty when the step's effect is there; otherwise what is missing.
    std::function<std::string(StartedGame&)> effect;
};

// The rows do not depend on their order or on each other, as the test starts a new game for each.
const Step steps[] = {
    {"the log console hears every line logged from then on",
     [](StartedGame& g) -> std::string {
         engine::Log::Info("a line after start-up");
         bool kept = g.hub().console().Text().find("a line after start-up") != std::string::npos;
         // The label is tested for null first, so a hub without one is reported as a failed step
         // instead of crashing the test.
         bool shown = g.hub().gameLogs &&
                      g.hub().gameLogs->text.find("a line after start-up") != std::string::npos;
         return kept && shown ? "" : "the console did not take the line";
     }},
    {"the copy button copies the console",
     [](StartedGame& g) -> std::string {
         // Puts text in the console first. If console and clipboard were both empty, the
         // comparison at the end would pass without any copy.
         engine::Log::Info("copied line");
         // The console shows while the hub's flag says so; a finger then taps its button.
         GameManager::showLogs = true;
         // Gives the hub a frame to act on the flag before the finger looks for the button.
         g.Frames(1);
         engine::FingerTap tap(g.engine, g.hub().copyLogsBtn->gameObject());
         engine::ScriptRunner::Status tapped = tap.Poll();
         // The tap spans several frames: each Continue runs one more frame and polls again, until
         // the tap succeeds or fails.
         for (; tapped.kind == engine::ScriptRunner::Status::Kind::Continue; tapped = tap.Poll())
             g.Frames(1);
         // The flag is static and outlives this game, so it is put back before either return
         // below.
         GameManager::showLogs = false;
         if (tapped.kind == engine::ScriptRunner::Status::Kind::Fail)
             return "cannot tap the copy button: " + tapped.reason;
         return g.engine.platform().GetClipboard() == g.hub().console().Text()
                    ? ""
                    : "the clipboard does not hold the console";
     }},
    {"the game opens on the regular tattoos",
     [](StartedGame& g) -> std::string {
         // The default of -1 keeps a missing key from passing as 0.
         return g.store().GetInt("SeasonEvent", -1) == 0 ? "" : "SeasonEvent is not 0";
     }},
    {"the hub is the instance and the bus is up",
     [](StartedGame&) -> std::string {
         if (!GameManager::Instance) return "no instance";
         return GameEvents::IsInitialized() ? "" : "the bus is not initialised";
     }},
    {"the drawing screen and the results screen took their buttons",
     [](StartedGame& g) -> std::string {
         auto* draw = g.hub().drawViewController;
         auto* results = g.hub().completeToastController;
         // Evaluated left to right, so the button is reached only when the controller and its view
         // exist. A count of zero means nobody listens to the click.
         if (!draw || !draw->drawView || draw->drawView->done->onClick.Count() == 0)
             return "the drawing screen's done button does nothing";
         if (!results || !results->completeToastView ||
             results->completeToastView->playBtn->onClick.Count() == 0)
             return "the results screen's play button does nothing";
         return "";
     }},
    {"the wallet holds the saved money",
     [](StartedGame& g) -> std::string {
         return g.hub().wallet.standardCurrency.Value() == 250 ? "" : "the wallet was not loaded";
     }},
    {"the returning customers know their folder",
     [](StartedGame& g) -> std::string {
         // The expected path ends in a slash: a game folder of /tmp/run gives /tmp/run/TDS/.
         return g.hub().returningCustomers->directoryPath == (g.folder / "TDS").string() + "/"
                    ? ""
                    : "the drawings' folder is " + g.hub().returningCustomers->directoryPath;
     }},
    {"the customers are looked up by id",
     [](StartedGame& g) -> std::string {
         return g.hub().charactersConfig->GetCharacter("mia") ? "" : "mia is not found";
     }},
    {"the ad service follows the customer flow",
     [](StartedGame& g) -> std::string {
         // The flag is read straight after Publish with no frame in between, so the ad service
         // must react within the call.
         GameEvents::Publish(GameEvents::CharacterReset{});
         return g.hub().adService->blockShowPromo ? "" : "CharacterReset left the promo free";
     }},
    {"the hub counts finished levels and resets its timer after a rewarded video",
     [](StartedGame& g) -> std::string {
         // Checks the starting value first, so that the 0 at the end can only come from the
         // rewarded video event.
         if (g.hub().totalInterstitialWaitTime != 15) return "the interstitial wait is not 15 s";
         GameEvents::Publish(GameEvents::BackFromDrwaing{});
         if (g.hub().levelsFinished != 1) return "BackFromDrwaing was not counted";
         GameEvents::Publish(GameEvents::RewardedVideoWatched{});
         return g.hub().totalInterstitialWaitTime == 0 ? "" : "the wait is not inter_rv_delay";
     }},
    {"every granted reward is counted by the hub",
     [](StartedGame& g) -> std::string {
         // The order matters: initialization has to complete, then the 60 frames leave time for an
         // ad to load, and only a ready ad is shown. The reward is looked for after the ad has
         // finished showing.
         auto& ads = g.engine.Get<engine::AdMediation>();
         ads.CompleteInitialization();
         g.Frames(60);
         if (!ads.IsRewardedAdReady(SDKInitializer::rewardedAdUnitId))
             return "no rewarded ad loaded";
         ads.ShowRewardedAd(SDKInitializer::rewardedAdUnitId);
         ads.FinishShowingAd();
         return g.store().GetInt("RVWatched") == 1 ? "" : "RVWatched was not counted";
     }},
};

}  // namespace

TEST(StartUp, EveryStepOfTheHubsStartUpLeavesItsEffect) {
    for (const Step& step : steps) {
        // A new game per step keeps published events, counters and store writes of one step from
        // reaching the next.
        StartedGame game;
        ASSERT_TRUE(game.ready);
        ASSERT_NE(GameManager::Instance, nullptr);
        // An empty string passes. Otherwise the output shows what is missing beside the step's
        // name, and the remaining steps still run.
        EXPECT_EQ(step.effect(game), "") << step.name;
    }
}
