/*
 * Checks that a full-screen ad card is drawn over the game and takes its taps until it is closed.
 * AdScene takes the mediation through key, initialisation, load and waiting, so each test starts
 * with an ad ready to show. The same AdServices go to the renderer, which draws the card, and to
 * AdTapFilter, which returns the events left for the game. Whether the card is there is judged by
 * the share of pixels in its colour.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "FrontendTestSupport.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/sdk/AdCard.h"
#include "frontend/AdOverlay.h"
#include "frontend/OffscreenRenderer.h"

using namespace engine;
using frontend::OffscreenRenderer;

namespace {

const Vec2 screen{225, 487};

// An empty scene whose engine has the ad stand-in with a loaded interstitial.
struct AdScene {
    fetest::TestScene scene{[](Scene&, GameObject&) {}, screen};
    // Has to stay below scene: members are initialised in the order they are declared, and this
    // one is made from scene.engine.
    AdMediation& ads = AdMediation::Install(scene.engine);

    AdScene() {
        ads.SetSdkKey("test-key");
        ads.CompleteInitialization();
        ads.LoadInterstitial("inter");
        // The load finishes after loadSeconds of mediation time, so going a tenth of a second past
        // it leaves "inter" ready.
        ads.Advance(ads.loadSeconds + 0.1);
    }
};

OffscreenRenderer Make() {
    std::string error;
    auto r = OffscreenRenderer::Create(static_cast<int>(screen.x), static_cast<int>(screen.y),
                                       true, error);
    EXPECT_TRUE(r) << error;
    return std::move(*r);
}

// The share of the picture in the card's colour.
double CardShare(const Texture& t) {
    int n = 0;
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x) {
            Color32 c = t.GetPixel32(x, y);
            const Color32 want = adCardColor;
            if (c.r == want.r && c.g == want.g && c.b == want.b) ++n;
        }
    // Alpha is not compared. At 225 × 487 there are 109575 pixels, so a share above 0.5 takes at
    // least 54788 matches.
    return static_cast<double>(n) / (t.width() * t.height());
}

Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

std::vector<InputEvent> Tap(Vec2 at) { return {InputEvent::Down(at), InputEvent::Up()}; }

}  // namespace

TEST(AdOverlay, AnInterstitialCoversTheScreenshotUntilItsCloseButtonIsTapped) {
    AdScene t;
    ASSERT_TRUE(t.ads.IsInterstitialReady("inter"));
    OffscreenRenderer r = Make();
    AdServices services = AdServices::Of(t.scene.engine);
    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487, services));
    EXPECT_LT(CardShare(r.Capture()), 0.01) << "no card before the ad shows";

    t.ads.ShowInterstitial("inter");
    ASSERT_TRUE(t.ads.Showing());
    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487, services));
    EXPECT_GT(CardShare(r.Capture()), 0.5);

    // Before the countdown ends there is no close button: a tap there is a click on the ad,
    // and the game sees none of it.
    AdTapFilter filter;
    Vec2 close = Centre(LayOutAdCard(screen).closeButton);
    EXPECT_TRUE(filter.Filter(Tap(close), services, screen).empty());
    ASSERT_TRUE(t.ads.Showing());

    // The end of the countdown does not take the card down, it sets closeAllowed. The next tap on
    // the same spot closes the ad, and that tap is kept from the game too.
    t.ads.Advance(t.ads.interstitialSeconds + 0.1);
    ASSERT_TRUE(t.ads.Showing()->closeAllowed);
    EXPECT_TRUE(filter.Filter(Tap(close), services, screen).empty());
    EXPECT_FALSE(t.ads.Showing());

    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487, services));
    EXPECT_LT(CardShare(r.Capture()), 0.01);
    // With nothing showing, taps are the game's again.
    EXPECT_EQ(filter.Filter(Tap(close), services, screen), Tap(close));
}

TEST(AdOverlay, TheScreenshotOfTheEngineShowsTheCardAsTheWindowWould) {
    AdScene t;
    t.ads.ShowInterstitial("inter");
    OffscreenRenderer r = Make();
    std::string error;
    auto file = std::filesystem::temp_directory_path() /
                ("vr-adcard-" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(r.Screenshot(t.scene.engine, file, error)) << error;
    // The file can go before the check because Capture reads the renderer's picture, not the PNG.
    std::filesystem::remove(file);
    EXPECT_GT(CardShare(r.Capture()), 0.5);
}
