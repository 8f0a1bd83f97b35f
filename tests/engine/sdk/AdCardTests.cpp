/*
 * Checks how AdTapFilter divides a frame's input between an ad card or rating dialog and the game:
 * what Filter returns is what the game still receives. Each test builds an AdScene, fetches the
 * AdServices of its engine and passes event lists through a single filter, because the fate of a
 * release can depend on a press seen in an earlier call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/sdk/AdCard.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RatingPrompt.h"

using namespace engine;

namespace {

const Vec2 screen{225, 487};

// An engine with the ad stand-in and a loaded interstitial.
struct AdScene {
    // Declared before ads, whose initialiser needs the engine already built.
    Engine engine;
    AdMediation& ads = AdMediation::Install(engine);

    AdScene() {
        engine.platform().screenSize = screen;
        ads.SetSdkKey("test-key");
        ads.CompleteInitialization();
        ads.LoadInterstitial("inter");
        // The extra 0.1 s carries the load past its delay, so a test can show the unit straight
        // away.
        ads.Advance(ads.loadSeconds + 0.1);
    }
};

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::vector<InputEvent> Tap(Vec2 at) { return {InputEvent::Down(at), InputEvent::Up()}; }

}  // namespace

// The press at (10, 10) arrives with no card up, so its move and release still pass through
// unchanged although the interstitial shows by then.
TEST(AdCard, ThePressThatStartedBeforeTheAdReachesTheGameToItsRelease) {
    AdScene t;
    AdServices services = AdServices::Of(t.engine);
    AdTapFilter filter;
    std::vector<InputEvent> down{InputEvent::Down({10, 10})};
    EXPECT_EQ(filter.Filter(down, services, screen), down);
    t.ads.ShowInterstitial("inter");
    std::vector<InputEvent> rest{InputEvent::Move({20, 20}), InputEvent::Up()};
    EXPECT_EQ(filter.Filter(rest, services, screen), rest);
    EXPECT_TRUE(t.ads.Showing());
}

TEST(AdCard, TheRatingDialogTakesItsButtonsAndSwallowsEveryOtherTap) {
    AdScene t;
    auto& rating = RatingPrompt::Install(t.engine);
    rating.ForceShow({"Enjoying it?", "Leave your feedback!", "Rate Us", "Not now"});
    AdServices services = AdServices::Of(t.engine);
    AdTapFilter filter;
    auto layout = LayOutRatingDialog(screen);

    // The point (5, 5) lies outside the buttons: the tap is swallowed and the dialog stays.
    EXPECT_TRUE(filter.Filter(Tap({5, 5}), services, screen).empty());
    EXPECT_TRUE(rating.Dialog());
    // A press that slides off the button before its release presses nothing.
    std::vector<InputEvent> slide{InputEvent::Down(Centre(layout.laterButton)),
                                  InputEvent::Move({5, 5}), InputEvent::Up()};
    EXPECT_TRUE(filter.Filter(slide, services, screen).empty());
    EXPECT_TRUE(rating.Dialog());

    EXPECT_TRUE(filter.Filter(Tap(Centre(layout.laterButton)), services, screen).empty());
    EXPECT_FALSE(rating.Dialog());
}

// The same Escape press is sent twice: without a card it comes back unchanged, under the
// interstitial it comes back empty.
TEST(AdCard, TheBackKeyIsTheCardsWhileItShowsAndTheGamesAfter) {
    AdScene t;
    AdServices services = AdServices::Of(t.engine);
    AdTapFilter filter;
    std::vector<InputEvent> back = {InputEvent::KeyPress(engine::Key::Escape)};
    EXPECT_EQ(filter.Filter(back, services, screen), back);
    t.ads.ShowInterstitial("inter");
    ASSERT_TRUE(t.ads.Showing());
    EXPECT_TRUE(filter.Filter(back, services, screen).empty());
}
