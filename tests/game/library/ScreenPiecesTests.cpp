// The small interface pieces: the safe-area rectangle, the social link and the canvas switch.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/library/CanvasToScreenSize.h"
#include "game/library/SafeAreaRect.h"
#include "game/library/SocialMediaButton.h"

namespace {

// Builds one object with the given pieces in a scene of its own and starts it.
engine::GameObject& Start(engine::Engine& engine, std::function<void(engine::GameObject&)> add) {
    engine::Log::SetEcho(false);
    // Captured by value, since the engine holds the builder longer than the parameter lives.
    engine.scenes().AddToBuild("Pieces", [add](engine::Scene& scene) {
        engine::GameObject& object = scene.CreateObject("Piece");
        object.AddComponent<engine::ui::RectTransform>().StretchToParent();
        add(object);
    });
    engine.scenes().LoadScene("Pieces");
    // Steps one frame so that the pieces have started before the test looks at them.
    engine.Step(1.0 / 60);
    // The object belongs to the scene, so the reference is good only as long as the caller's
    // engine.
    return *engine.scenes().current()->Find("Piece");
}

// Insets are listed as left, bottom, right, top in pixels; the expected anchors are fractions of
// the screen, with y counted from the bottom.
struct SafeCase {
    engine::Vec2 screen;
    engine::Platform::Insets insets;
    engine::Vec2 anchorMin, anchorMax;
};

TEST(SafeAreaRect, AnchorsItsRectangleToTheSafeAreaInScreenUnits) {
    // In the second row the bottom inset gives 102 / 2436, about 0.042, and the top one (2436 -
    // 132) / 2436 = 2304 / 2436, about 0.946.
    const SafeCase cases[] = {
        {{1125, 2436}, {}, {0, 0}, {1, 1}},
        // A notch of 132 px and a home bar of 102 px.
        {{1125, 2436}, {0, 102, 0, 132}, {0, 102.0f / 2436}, {1, 2304.0f / 2436}},
        // Held sideways: the notch on the left.
        {{2436, 1125}, {132, 63, 0, 0}, {132.0f / 2436, 63.0f / 1125}, {1, 1}},
    };
    for (const SafeCase& c : cases) {
        engine::Engine engine;
        // The screen and its insets are set before the piece starts, so that it finds them in
        // place.
        engine.platform().screenSize = c.screen;
        engine.platform().safeArea = {0, 0, c.screen.x, c.screen.y};
        engine.platform().safeAreaInsets = c.insets;
        auto* rect = Start(engine, [](engine::GameObject& o) { o.AddComponent<SafeAreaRect>(); })
                         .GetComponent<engine::ui::RectTransform>();
        EXPECT_NEAR(rect->anchorMin.x, c.anchorMin.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMin.y, c.anchorMin.y, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.x, c.anchorMax.x, 1e-6f);
        EXPECT_NEAR(rect->anchorMax.y, c.anchorMax.y, 1e-6f);
    }
}

TEST(SafeAreaRect, InsetsLargerThanTheScreenLeaveAnEmptyAreaNotAnInvertedOne) {
    engine::Engine engine;
    // The side insets add up to 1600, more than the width, so a plain subtraction would go
    // negative. The width stops at 0 and x stays at the left inset.
    engine.platform().safeAreaInsets = {800, 0, 800, 0};
    engine::Rect safe = engine.platform().SafeArea();
    EXPECT_EQ(safe.width, 0);
    EXPECT_EQ(safe.x, 800);
}

TEST(SocialMediaButton, OpensOnlyWebAddresses) {
    struct Link {
        const char* address;
        bool opened;
    };
    // Both http and https pass and other schemes do not. The last address has a good scheme but
    // contains a space, so the scheme alone is not enough.
    for (Link link : {Link{"https://vellumrow.example/studio", true},
                      Link{"http://vellumrow.example/", true},
                      Link{"javascript:alert(1)", false}, Link{"file:///etc/passwd", false},
                      Link{"", false}, Link{"https://vellumrow.example/a b", false}}) {
        SCOPED_TRACE(link.address);
        // A new engine for each link, so an address opened by an earlier case cannot be mistaken
        // for this one.
        engine::Engine engine;
        SocialMediaButton* button = nullptr;
        Start(engine, [&](engine::GameObject& o) {
            button = &o.AddComponent<SocialMediaButton>();
            button->urlName = link.address;
        });
        button->OpenLink();
        // For a refused link nothing reaches the platform, and the last opened address stays
        // empty.
        EXPECT_EQ(engine.platform().lastOpenedURL, link.opened ? link.address : "");
    }
}

TEST(CanvasToScreenSize, SwitchesItsCanvasToWorldSpaceWhenItStarts) {
    engine::Engine engine;
    engine::ui::Canvas* canvas = nullptr;
    Start(engine, [&](engine::GameObject& o) {
        // The canvas goes on first, so it is already on the object when the piece that switches it
        // arrives.
        canvas = &o.AddComponent<engine::ui::Canvas>();
        o.AddComponent<CanvasToScreenSize>();
    });
    EXPECT_EQ(canvas->renderMode(), engine::ui::RenderMode::WorldSpace);
}

}  // namespace
