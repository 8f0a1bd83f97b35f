/*
 * Drives a ScrollRect with the pointer and checks where its content ends up, what it reports and
 * how it shares a press with a button inside it. Carousel builds the scene and records clicks and
 * reported positions, and the tests then press, drag and step frames through its ui. Content x
 * runs from 0 at the start to -1800 at the end, the 2400-unit content less the 600-unit viewport.
 * Pointer positions are in screen pixels and content positions in canvas units, hence the factor
 * of two in the expected values.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddRect;
using uitest::At;
using uitest::UiScene;

namespace {

// A 600-unit viewport at x 0..600 (y 0..400) holding content 2400 wide (four 600-unit
// entries), content left edge at the viewport's left edge when anchoredPosition.x is 0.
// The screen is half the reference size, so one screen pixel is two canvas units.
struct Carousel {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* entry = nullptr;
    int clicks = 0;
    std::vector<Vec2> changes;
    // Must stay the last member. Its constructor runs the build callback, which fills in the
    // pointers above, and their initialisers would reset them to null if they ran later. It is
    // also destroyed first, while the counters its callbacks write to still exist.
    UiScene ui;

    explicit Carousel(MovementType movement, bool inertia = false)
        : ui(
              [this, movement, inertia](Scene& s, GameObject& canvas) {
                  auto& view = AddRect(s, "Skins", &canvas, At(0, 0, 600, 400));
                  view.AddComponent<Image>();
                  view.AddComponent<RectMask>();
                  scroll = &view.AddComponent<ScrollRect>();
                  auto& c =
                      AddRect(s, "Content", &view, {{0, 0}, {0, 1}, {0, 0}, {2400, 0}, {0, 0.5f}});
                  content = c.GetComponent<RectTransform>();
                  // On screen this entry covers x 50 to 250 and y 50 to 150, so a press at (200,
                  // 100) lands on it while one at (280, 100) hits only the viewport.
                  auto& e = AddRect(s, "Entry0", &c, At(100, 100, 400, 200));
                  e.AddComponent<Image>();
                  entry = &e.AddComponent<Button>();
                  entry->onClick.Connect(*entry, [this] { ++clicks; });
                  scroll->content = content;
                  scroll->movementType = movement;
                  scroll->inertia = inertia;
                  scroll->onValueChanged.Connect(*scroll, [this](Vec2 p) { changes.push_back(p); });
              },
              {562.5f, 1218}) {}
};

}  // namespace

TEST(ScrollDrag, ContentFollowsThePointerInCanvasUnitsAndCancelsTheButtonPress) {
    Carousel c(MovementType::Clamped);
    c.ui.Down(200, 100);  // on the entry button
    EXPECT_TRUE(c.entry->pressed());
    c.ui.DragTo(50, 100, 5);  // 150 pixels left = 300 canvas units
    EXPECT_TRUE(c.scroll->dragging());
    EXPECT_FALSE(c.entry->pressed());
    c.ui.Up();
    // The first pixels before the drag threshold are not lost.
    EXPECT_NEAR(c.content->anchoredPosition.x, -300, 0.5f);
    EXPECT_EQ(c.clicks, 0);
    // Normalized position is the distance scrolled over the distance available: 300 of 2400 - 600
    // = 1800.
    EXPECT_NEAR(c.scroll->horizontalNormalizedPosition(), 300.0f / 1800, 1e-3);
    ASSERT_FALSE(c.changes.empty());
    EXPECT_NEAR(c.changes.back().x, 300.0f / 1800, 1e-3);
}

TEST(ScrollDrag, SmallMovementStillClicksTheEntry) {
    Carousel c(MovementType::Clamped);
    c.ui.Down(200, 100);
    // Three pixels stay under the drag threshold, so the press remains a click and the content
    // must not move at all, not even by the 6 canvas units the pointer covered.
    c.ui.Move(203, 100);
    c.ui.Up();
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(c.content->anchoredPosition.x, 0);
}

TEST(ScrollDrag, ClampedStopsAtTheEdgeAndElasticSpringsBack) {
    for (MovementType movement :
         {MovementType::Clamped, MovementType::Elastic, MovementType::Unrestricted}) {
        SCOPED_TRACE(static_cast<int>(movement));
        Carousel c(movement);
        c.ui.Down(50, 100);
        c.ui.DragTo(250, 100, 10);  // 400 canvas units past the left edge
        // Read before the release, while the pointer still holds the content; afterwards the
        // elastic case starts to spring back.
        float held = c.content->anchoredPosition.x;
        c.ui.Up();
        // Sixty frames of 1/60 s make one second. Inertia is off in this test, so any movement in
        // that time comes from the spring alone.
        c.ui.Frames(60);
        float settled = c.content->anchoredPosition.x;
        switch (movement) {
            case MovementType::Clamped:
                EXPECT_NEAR(held, 0, 1e-3);
                EXPECT_NEAR(settled, 0, 1e-3);
                break;
            case MovementType::Elastic:
                // Stretched, less than the pointer moved, then back within a second.
                EXPECT_GT(held, 50);
                EXPECT_LT(held, 350);
                EXPECT_NEAR(settled, 0, 0.05f);
                break;
            case MovementType::Unrestricted:
                EXPECT_NEAR(held, 400, 0.5f);
                EXPECT_NEAR(settled, 400, 0.5f);
                break;
        }
    }
}

TEST(ScrollInertia, ContentCoastsAfterAFlickAndComesToRest) {
    Carousel c(MovementType::Clamped, true);
    c.scroll->decelerationRate = 0.135f;
    c.ui.Down(280, 100);
    c.ui.DragTo(180, 100, 4);  // fast: 200 canvas units in 4 frames
    float released = c.content->anchoredPosition.x;
    c.ui.Up();
    // Leftward movement is negative x, the direction in which the content was dragged.
    EXPECT_LT(c.scroll->velocity().x, 0);
    c.ui.Frames(10);
    float coasting = c.content->anchoredPosition.x;
    EXPECT_LT(coasting, released - 20);
    c.ui.Frames(600);
    // The speed has to be exactly 0 and not merely small, and the next frame must leave the
    // position identical; a tiny leftover speed would fail here or keep the content creeping.
    EXPECT_EQ(c.scroll->velocity().x, 0);
    float rest = c.content->anchoredPosition.x;
    c.ui.Frame();
    EXPECT_EQ(c.content->anchoredPosition.x, rest);
    // Wherever the content comes to rest, it may not pass the far end at -1800; the extra 0.01 is
    // for rounding.
    EXPECT_GE(rest, -1800 - 0.01f);
}

TEST(ScrollPosition, NormalizedPositionMovesTheContentAndIsReported) {
    Carousel c(MovementType::Clamped);
    c.scroll->SetHorizontalNormalizedPosition(0.5f);
    // Half of the 1800-unit range, applied at once, before a frame has run.
    EXPECT_NEAR(c.content->anchoredPosition.x, -900, 1e-3);
    c.ui.Frame();
    // The change is reported by the frame, and exactly once. A count of 1 also shows that building
    // the scene reported nothing, and the second frame, with nothing moved, adds no report.
    ASSERT_EQ(c.changes.size(), 1u);
    EXPECT_NEAR(c.changes[0].x, 0.5f, 1e-5);
    c.ui.Frame();
    EXPECT_EQ(c.changes.size(), 1u);
}
