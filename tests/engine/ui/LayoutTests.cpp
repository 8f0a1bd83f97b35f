/*
 * Checks where RectTransform and Canvas place rectangles, in canvas units and in screen pixels. A
 * test creates its objects in the callback given to UiScene, keeps raw pointers to them, and reads
 * the layout once the constructor has run the first frame. The objects belong to the scene, so the
 * pointers are good only while ui lives. The default 1125 × 2436 screen gives a scale of 1, so one
 * set of numbers serves for units and pixels; some scaling tests pass another screen size.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddRect;
using uitest::Box;
using uitest::UiScene;

namespace {

// The four checks are non-fatal, so a wrong rectangle reports all its wrong values at once. The
// tolerance leaves room for float rounding along the transform chain.
void ExpectRect(const Rect& actual, const Rect& expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.width, expected.width, tolerance);
    EXPECT_NEAR(actual.height, expected.height, tolerance);
}

// The box initialisers below follow the member order of Box: anchorMin, anchorMax, position, size,
// pivot.
struct LayoutCase {
    const char* what;
    Box box;
    Rect canvasRect;  // expected, canvas units, origin bottom-left of the 1125 × 2436 canvas
};

// Size is the anchor span times the canvas size, plus the box size. The pivot point is the spot at
// the pivot's fraction of the anchor span, plus the position, and the lower-left corner lies pivot
// × size before it. For the full stretch, the width is 1125 - 40 = 1085, the pivot point is at
// 562.5 - 10 = 552.5, and the left edge at 552.5 - 542.5 = 10.
const LayoutCase layoutCases[] = {
    {"centred fixed size",
     {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {0.5f, 0.5f}},
     {462.5f, 1168, 200, 100}},
    {"pinned to the bottom-left by its own corner",
     {{0, 0}, {0, 0}, {10, 20}, {200, 100}, {0, 0}},
     {10, 20, 200, 100}},
    {"pivot at the top-right, anchored top-right",
     {{1, 1}, {1, 1}, {-25, -50}, {100, 60}, {1, 1}},
     {1000, 2326, 100, 60}},
    {"full stretch with insets",
     {{0, 0}, {1, 1}, {-10, -10}, {-40, -60}, {0.5f, 0.5f}},
     {10, 20, 1085, 2376}},
    {"top band stretched across",
     {{0, 1}, {1, 1}, {0, -100}, {0, 200}, {0.5f, 0.5f}},
     {0, 2236, 1125, 200}},
    {"pivot off centre moves the rectangle, not the anchor",
     {{0.5f, 0}, {0.5f, 0}, {0, 300}, {400, 200}, {0.25f, 0}},
     {462.5f, 300, 400, 200}},
};

}  // namespace

TEST(RectLayout, AnchorsPivotPositionAndSizePlaceTheRectangleInCanvasUnits) {
    for (const LayoutCase& c : layoutCases) {
        SCOPED_TRACE(c.what);
        GameObject* o = nullptr;
        UiScene ui([&](Scene& s, GameObject& canvas) { o = &AddRect(s, "R", &canvas, c.box); });
        auto* rt = o->GetComponent<RectTransform>();
        ExpectRect(rt->CanvasRect(), c.canvasRect);
        // At the reference screen, a canvas unit is a pixel.
        ExpectRect(rt->ScreenRect(), c.canvasRect);
    }
}

TEST(RectLayout, NestedStretchFollowsTheParentsScaleAndPosition) {
    GameObject* child = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& panel = AddRect(s, "Panel", &canvas, uitest::At(100, 200, 400, 300));
        panel.transform.localScale = {0.5f, 0.5f, 1};
        // Stretched anchors with a size of -20 make the child 400 - 20 = 380 by 280 in panel
        // units, which the panel's 0.5 scale turns into 190 × 140.
        child = &AddRect(s, "Inset", &panel, {{0, 0}, {1, 1}, {0, 0}, {-20, -20}, {0.5f, 0.5f}});
    });
    // The panel shrinks about its pivot (its lower-left corner): 200 × 150 at (100, 200).
    // The child's 10-unit insets are in panel units, so 5 canvas units each.
    ExpectRect(child->GetComponent<RectTransform>()->CanvasRect(), {105, 205, 190, 140});
}

// A plain grouping object has no rectangle of its own, so PlacementOf is asked instead of the
// component; children laid out under such an object would otherwise have nothing to anchor to.
TEST(RectLayout, ObjectWithoutRectTransformTakesItsParentsRectangle) {
    GameObject* plain = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& panel = AddRect(s, "Panel", &canvas, uitest::At(100, 200, 400, 300));
        plain = &s.CreateObject("Group", &panel);
    });
    ExpectRect(RectTransform::PlacementOf(*plain).CanvasRect(), {100, 200, 400, 300});
}

TEST(RectLayout, OffsetsMoveOneEdgeAndKeepTheOther) {
    GameObject* o = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        o = &AddRect(s, "Toast", &canvas, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
    });
    auto* rt = o->GetComponent<RectTransform>();
    // Holding the opposite edge still means changing position and size together. With the pivot at
    // 0.5, this step gives a height delta of -410 and a y position of -205, so the bottom edge
    // stays at 0. The next step makes them -820 and 0, which leaves the top edge at -410.
    rt->SetOffsetMax({0, -410});
    rt->SetOffsetMin({0, 410});
    EXPECT_EQ(rt->offsetMin(), (Vec2{0, 410}));
    EXPECT_EQ(rt->offsetMax(), (Vec2{0, -410}));
    ExpectRect(rt->CanvasRect(), {0, 410, 1125, 2436 - 820});
}

TEST(RectLayout, SetSizeWithCurrentAnchorsGivesThatSizeUnderStretchedAnchors) {
    GameObject* o = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        o = &AddRect(s, "Bar", &canvas, {{0, 0.5f}, {1, 0.5f}, {0, 0}, {0, 50}, {0.5f, 0.5f}});
    });
    auto* rt = o->GetComponent<RectTransform>();
    // The horizontal anchors already span 1125 units, so a width of 600 needs a size delta of 600
    // - 1125 = -525. The vertical anchors coincide, so there the delta is simply 80.
    rt->SetSizeWithCurrentAnchors({600, 80});
    EXPECT_NEAR(rt->rect().width, 600, 1e-3);
    EXPECT_NEAR(rt->rect().height, 80, 1e-3);
}

TEST(CanvasScaling, HalfSizeScreenHalvesPixelsAndKeepsCanvasUnits) {
    GameObject* o = nullptr;
    UiScene ui(
        [&](Scene& s, GameObject& canvas) {
            o = &AddRect(s, "R", &canvas, uitest::At(100, 200, 300, 400));
        },
        {562.5f, 1218});
    auto* rt = o->GetComponent<RectTransform>();
    EXPECT_FLOAT_EQ(ui.canvas->GetComponent<Canvas>()->scaleFactor(), 0.5f);
    ExpectRect(rt->CanvasRect(), {100, 200, 300, 400});
    ExpectRect(rt->ScreenRect(), {50, 100, 150, 200});
}

TEST(CanvasScaling, MatchWidthOrHeightBlendsTheTwoRatios) {
    struct Case {
        float match, scale;
        Vec2 canvasSize;
    };
    // A 1080 × 1920 screen: width ratio 0.96, height ratio 1920 / 2436.
    float heightRatio = 1920.0f / 2436.0f;
    // The blend is geometric. At 0.5 the scale is sqrt(0.96 × 0.788), about 0.8699, while the
    // plain average would be about 0.8741, far outside the 1e-4 tolerance. The canvas size is the
    // screen divided by the scale, here about 1241.6 × 2207.3.
    const Case cases[] = {
        {0, 0.96f, {1125, 2000}},
        {1, heightRatio, {1080 / heightRatio, 2436}},
        {0.5f,
         std::sqrt(0.96f * heightRatio),
         {1080 / std::sqrt(0.96f * heightRatio), 1920 / std::sqrt(0.96f * heightRatio)}},
    };
    UiScene ui([](Scene&, GameObject&) {}, {1080, 1920});
    auto* canvas = ui.canvas->GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.match);
        // No frame runs between this change and the reads below, so scaleFactor and size have to
        // reflect the new match value at once.
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->size().x, c.canvasSize.x, 0.05);
        EXPECT_NEAR(canvas->size().y, c.canvasSize.y, 0.05);
    }
}

TEST(CanvasScaling, TopAnchoredElementStaysAtTheTopOfATallerScreen) {
    GameObject* o = nullptr;
    UiScene ui(
        [&](Scene& s, GameObject& canvas) {
            o = &AddRect(s, "Top", &canvas, {{0.5f, 1}, {0.5f, 1}, {0, 0}, {200, 100}, {0.5f, 1}});
        },
        {1125, 2700});
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.yMax(), 2700, 1e-3);
    // A height of exactly 100 pixels also shows that the default scale follows the width, which is
    // still at the reference; following the height would give 2700 / 2436, about 1.108.
    EXPECT_NEAR(r.height, 100, 1e-3);
}

TEST(RectHitTest, TurnedRectangleIsHitOnlyInsideItsOwnShape) {
    GameObject* o = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        o = &AddRect(s, "Diamond", &canvas, {{0, 0}, {0, 0}, {500, 500}, {100, 100}, {0.5f, 0.5f}});
        o->transform.localRotation = 45;
    });
    auto* rt = o->GetComponent<RectTransform>();
    EXPECT_TRUE(rt->ContainsScreenPoint({500, 565}));   // along the diagonal, within 70.7
    EXPECT_FALSE(rt->ContainsScreenPoint({545, 545}));  // a corner of the unturned square
    // ScreenRect is the upright box around the turned shape, 100 × √2 wide. It contains (545,
    // 545), which the hit test above rejects, so it cannot stand in for ContainsScreenPoint.
    Rect bounds = rt->ScreenRect();
    EXPECT_NEAR(bounds.width, 141.42f, 0.01f);
}

// Both rectangles collapse to the line x = 0 from y 0 to 100, and the tested point (0, 50) lies
// right on it. A zero scale also has no inverse, so the point cannot be mapped back into the
// rectangle.
TEST(RectHitTest, ZeroScaleOrEmptyRectangleIsNeverHit) {
    GameObject* flat = nullptr;
    GameObject* empty = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        flat = &AddRect(s, "Flat", &canvas, uitest::At(0, 0, 100, 100));
        flat->transform.localScale = {0, 1, 1};
        empty = &AddRect(s, "Empty", &canvas, uitest::At(0, 0, 0, 100));
    });
    EXPECT_FALSE(flat->GetComponent<RectTransform>()->ContainsScreenPoint({0, 50}));
    EXPECT_FALSE(empty->GetComponent<RectTransform>()->ContainsScreenPoint({0, 50}));
}

TEST(WorldSpaceCanvas, MapsThroughItsTransformAndTheCamera) {
    GameObject* o = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        o = &AddRect(s, "R", &canvas, uitest::At(0, 0, 100, 50));
    });
    auto* canvas = ui.canvas->GetComponent<Canvas>();
    canvas->SetRenderMode(RenderMode::WorldSpace);
    // Switching keeps the size the canvas had on screen.
    EXPECT_EQ(ui.canvas->GetComponent<RectTransform>()->sizeDelta, (Vec2{1125, 2436}));
    ui.canvas->transform.localPosition = {2, 3, 0};
    // With this scale a canvas unit is 0.01 world units, which the camera below turns back into
    // one pixel; the 100 × 50 rectangle therefore keeps its size on screen.
    ui.canvas->transform.localScale = {0.01f, 0.01f, 1};
    // A camera showing 1 world unit as 100 pixels, world origin at screen (500, 1000).
    canvas->worldToScreen = Affine2D::Translation({500, 1000}) * Affine2D::Scaling({100, 100});
    // The canvas's lower-left corner sits 5.625 × 12.18 world units below-left of its centre.
    Rect r = o->GetComponent<RectTransform>()->ScreenRect();
    // The world scaling applies before the translation, giving a corner at (137.5, 82).
    // CanvasRect, checked next, must not change, because the canvas's own transform and the camera
    // act outside canvas units.
    ExpectRect(r, {500 + (2 - 5.625f) * 100, 1000 + (3 - 12.18f) * 100, 100, 50}, 0.05f);
    ExpectRect(o->GetComponent<RectTransform>()->CanvasRect(), {0, 0, 100, 50});
}
