/*
 * Checks which object a screen point hits and in what order, place and opacity elements are drawn.
 * Each test builds a small tree in the UiScene callback, keeping pointers to the objects it
 * changes later. Hit tests then ask for the topmost object at a point or tap there, while draw
 * tests walk the elements through ElementOrder and compare the results with worked values and with
 * the single-object queries.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ElementOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddRect;
using uitest::At;
using uitest::UiScene;
using Strings = std::vector<std::string>;

namespace {

GameObject& AddImage(Scene& s, const std::string& name, GameObject* parent, uitest::Box box) {
    GameObject& o = AddRect(s, name, parent, box);
    o.AddComponent<Image>();
    return o;
}

// Gives the path of the topmost hit, or an empty string when nothing is hit, so that a miss can be
// compared like any other answer.
std::string TopAt(UiScene& ui, float x, float y) {
    GameObject* top = ui.events->RaycastTop({x, y});
    return top ? top->Path() : "";
}

}  // namespace

TEST(HitTest, LaterSiblingIsOnTopAndInactiveOrNonTargetsAreSkipped) {
    GameObject *front = nullptr, *label = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        AddImage(s, "Back", &canvas, At(0, 0, 500, 500));
        front = &AddImage(s, "Front", &canvas, At(100, 100, 100, 100));
        label = &AddRect(s, "Caption", &canvas, At(300, 300, 100, 100));
        label->AddComponent<Label>().raycastTarget = false;
    });
    // (150,150) lies in both images and the later sibling wins. (350,350) lies in Caption
    // (300..400) too, but with raycastTarget off the hit falls through to Back.
    EXPECT_EQ(TopAt(ui, 150, 150), "Canvas/Front");
    EXPECT_EQ(TopAt(ui, 350, 350), "Canvas/Back");
    front->SetActive(false);
    EXPECT_EQ(TopAt(ui, 150, 150), "Canvas/Back");
    EXPECT_EQ(TopAt(ui, 900, 900), "");
}

TEST(HitTest, HigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheScene) {
    Canvas* popup = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        AddImage(s, "Under", &canvas, At(0, 0, 500, 500));
        // A second canvas made before the first one's children does not matter: order decides.
        auto& other = s.CreateObject("Popup");
        other.AddComponent<RectTransform>();
        popup = &other.AddComponent<Canvas>();
        AddImage(s, "Card", &other, At(0, 0, 500, 500));
    });
    // Both images cover (10,10), so changing only the popup's order from -1 to 5 is enough to swap
    // the answer.
    popup->sortingOrder = -1;
    EXPECT_EQ(TopAt(ui, 10, 10), "Canvas/Under");
    popup->sortingOrder = 5;
    EXPECT_EQ(TopAt(ui, 10, 10), "Popup/Card");
}

TEST(HitTest, GroupThatDoesNotBlockRaycastsLetsThePointerReachWhatIsBelow) {
    Strings clicks;
    CanvasGroup* overlayGroup = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& button = AddImage(s, "Play", &canvas, At(100, 100, 200, 200));
        auto& play = button.AddComponent<Button>();
        play.onClick.Connect(play, [&] { clicks.push_back("play"); });
        // Fade comes after Play and covers it, so the first tap stops at Fade and Play gets no
        // click.
        auto& overlay = AddImage(s, "Fade", &canvas, At(0, 0, 1125, 2436));
        overlayGroup = &overlay.AddComponent<CanvasGroup>();
    });
    ui.Tap(200, 200);
    EXPECT_TRUE(clicks.empty());
    overlayGroup->blocksRaycasts = false;
    ui.Tap(200, 200);
    EXPECT_EQ(clicks, Strings{"play"});
}

TEST(HitTest, PressOnAChildLabelReachesTheButtonAbove) {
    Strings clicks;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& button = AddImage(s, "Start", &canvas, At(100, 100, 400, 200));
        auto& start = button.AddComponent<Button>();
        start.onClick.Connect(start, [&] { clicks.push_back("start"); });
        auto& text = AddRect(s, "Text", &button, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        text.AddComponent<Label>().text = "START";
    });
    // The label is a raycast target and is what the point hits. The tap still clicks Start, so the
    // press must pass from the hit object up to a parent with a Button.
    EXPECT_EQ(TopAt(ui, 300, 200), "Canvas/Start/Text");
    ui.Tap(300, 200);
    EXPECT_EQ(clicks, Strings{"start"});
}

TEST(HitTest, RectMaskClipsTheHitAreaOfWhatIsBelowIt) {
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& view = AddRect(s, "View", &canvas, At(0, 0, 300, 300));
        view.AddComponent<RectMask>();
        AddImage(s, "Wide", &view, At(0, 0, 900, 300));
    });
    // Wide runs to x 900 but its parent's mask ends at 300, so x 100 hits and x 600 does not. View
    // has no graphic of its own that could answer instead.
    EXPECT_EQ(TopAt(ui, 100, 100), "Canvas/View/Wide");
    EXPECT_EQ(TopAt(ui, 600, 100), "");
}

TEST(DrawOrder, CanvasesThenDepthFirstWithAlphaMultipliedDownTheGroups) {
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& panel = AddImage(s, "Panel", &canvas, At(0, 0, 500, 500));
        panel.AddComponent<CanvasGroup>().alpha = 0.5f;
        auto& inner = AddImage(s, "Inner", &panel, At(0, 0, 100, 100));
        inner.AddComponent<CanvasGroup>().alpha = 0.5f;
        auto& own = AddImage(s, "Own", &panel, At(0, 0, 100, 100));
        auto& reset = own.AddComponent<CanvasGroup>();
        reset.alpha = 0.8f;
        reset.ignoreParentGroups = true;
        // The half alpha here comes from the image's own colour, not from a group, so both sources
        // are covered.
        AddImage(s, "Last", &canvas, At(0, 0, 10, 10)).GetComponent<Image>()->color = {1, 0, 0,
                                                                                       0.5f};
        auto& top = s.CreateObject("Top");
        top.AddComponent<Canvas>().sortingOrder = 1;
        AddImage(s, "Dialog", &top, At(0, 0, 10, 10));
        auto& hidden = s.CreateObject("Hidden");
        // Sorting order 2 would draw this canvas last, but it is inactive, so its child must not
        // appear in the walk at all.
        hidden.AddComponent<Canvas>().sortingOrder = 2;
        AddImage(s, "Never", &hidden, At(0, 0, 10, 10));
        hidden.SetActive(false);
    });
    std::vector<std::string> order;
    std::vector<float> alphas;
    ElementOrder::Visit(ui.scene(), [&](const UiElement& e) {
        order.push_back(e.graphic->gameObject().Path());
        alphas.push_back(e.color.a);
        // The final alpha is the product of group, colour and tint alpha; this holds for each
        // visited element.
        EXPECT_FLOAT_EQ(e.groupAlpha * e.graphic->color.a * e.graphic->tint.a, e.color.a);
    });
    // A parent comes before its children and siblings keep their creation order, so Panel's whole
    // subtree precedes Last. Top follows because its sorting order is 1.
    EXPECT_EQ(order, (std::vector<std::string>{"Canvas/Panel", "Canvas/Panel/Inner",
                                               "Canvas/Panel/Own", "Canvas/Last", "Top/Dialog"}));
    // Panel is 0.5 and Inner 0.5 * 0.5 = 0.25. Own ignores the groups above it and keeps 0.8, Last
    // has only its colour's 0.5, and Dialog has nothing to dim it.
    std::vector<float> expected{0.5f, 0.25f, 0.8f, 0.5f, 1.0f};
    // Stops the test on a size mismatch, since the loop below indexes both lists by the same
    // position.
    ASSERT_EQ(alphas.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_FLOAT_EQ(alphas[i], expected[i]);
    // The single-object query agrees with the walk.
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*ui.scene().Find("Canvas/Panel/Inner")), 0.25f);
    EXPECT_FLOAT_EQ(CanvasGroup::AlphaAt(*ui.scene().Find("Canvas/Panel/Own")), 0.8f);
}

TEST(DrawOrder, ElementScreenRectanglesMatchTheLayoutQuery) {
    UiScene ui(
        [&](Scene& s, GameObject& canvas) {
            auto& panel = AddImage(s, "Panel", &canvas, At(100, 100, 400, 400));
            panel.transform.localScale = {0.5f, 0.5f, 1};
            AddImage(s, "Icon", &panel, {{1, 1}, {1, 1}, {-10, -10}, {50, 50}, {1, 1}});
        },
        {562.5f, 1218});
    // Compares the rectangle stored during the walk with the one each RectTransform works out by
    // itself, so drawing and layout cannot drift apart.
    for (const UiElement& e : ElementOrder::Collect(ui.scene())) {
        Rect query = e.graphic->rectTransform()->ScreenRect();
        EXPECT_EQ(e.placement.ScreenRect(), query);
    }
    Rect icon = ui.scene().Find("Canvas/Panel/Icon")->GetComponent<RectTransform>()->ScreenRect();
    // Panel: canvas (100,100)-(300,300), screen half of it; the icon's top-right 5 units in.
    EXPECT_NEAR(icon.xMax(), 147.5f, 1e-3);
    // The icon's 50 units are halved by the panel's scale and again by the screen: 50 * 0.5 * 0.5
    // = 12.5. Its right edge is (300 - 10 * 0.5) * 0.5 = 147.5.
    EXPECT_NEAR(icon.width, 12.5f, 1e-3);
}
