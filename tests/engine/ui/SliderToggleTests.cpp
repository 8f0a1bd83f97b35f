/*
 * Checks how sliders and toggles hold their values, react to the pointer, notify listeners and
 * update the graphics tied to them. SliderScene builds one slider with a fill and records each
 * reported value; the toggle tests build their own scenes and tap on them. The screen keeps its
 * reference size, so pixels equal canvas units and a press at x on the 1000-unit slider means the
 * fraction x / 1000. Listeners write into members or locals declared before the scene, which
 * therefore outlive it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "UiTestSupport.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

using namespace engine;
using namespace engine::ui;
using uitest::AddRect;
using uitest::At;
using uitest::UiScene;

namespace {

// A slider 1000 units wide at x 0..1000, y 0..100, with a stretched fill inside.
struct SliderScene {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> changes;
    // Kept last because its callback runs during construction and sets slider and fill, whose
    // initialisers must already have run.
    UiScene ui{[this](Scene& s, GameObject& canvas) {
        auto& o = AddRect(s, "Slider", &canvas, At(0, 0, 1000, 100));
        o.AddComponent<Image>();
        slider = &o.AddComponent<Slider>();
        // The fill's anchors are fractions of this area, so moving them alone resizes the fill;
        // its zero size adds nothing.
        auto& area = AddRect(s, "Fill Area", &o, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        auto& f = AddRect(s, "Fill", &area, {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {0.5f, 0.5f}});
        f.AddComponent<Image>();
        fill = f.GetComponent<RectTransform>();
        slider->fillRect = fill;
        slider->onValueChanged.Connect(*slider, [this](float v) { changes.push_back(v); });
    }};
};

}  // namespace

TEST(SliderValue, IsClampedToItsRangeAndRoundedForWholeNumbers) {
    struct Case {
        float lo, hi;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f}, {0, 1, false, 1.5f, 1},    {0, 1, false, -3, 0},
        {2, 7, true, 4.4f, 4},       {2, 7, true, 4.6f, 5},     {2, 7, true, 99, 7},
        {10, 20, false, 0, 10},      {-5, 5, false, -5.5f, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << ".." << c.hi << " set " << c.set);
        SliderScene t;
        t.slider->SetWholeNumbers(c.whole);
        // The maximum goes first because the range starts as 0 to 1: setting a minimum of 10
        // before it would briefly leave the minimum above the maximum.
        t.slider->SetMaxValue(c.hi);
        t.slider->SetMinValue(c.lo);
        t.slider->SetValue(c.set);
        EXPECT_FLOAT_EQ(t.slider->value(), c.expected);
    }
}

TEST(SliderValue, MovingABoundPastTheValueClampsItAndNotifiesOnlyOnChange) {
    SliderScene t;
    t.slider->SetMaxValue(10);
    t.slider->SetValue(5);
    t.slider->SetValue(5);
    // The value 5 is now below the range, so it moves to 8 and is reported. Setting 5 a second
    // time above reported nothing.
    t.slider->SetMinValue(8);
    EXPECT_FLOAT_EQ(t.slider->value(), 8);
    t.slider->SetMaxValue(6);  // below the minimum: the minimum wins
    EXPECT_FLOAT_EQ(t.slider->value(), 8);
    // Not notifying does not mean not clamping: with the range now 8 to 6, the minimum again wins
    // and 7 becomes 8.
    t.slider->SetValueWithoutNotify(7);
    EXPECT_EQ(t.changes, (std::vector<float>{5, 8}));
    EXPECT_FLOAT_EQ(t.slider->value(), 8);
}

TEST(SliderFill, FillRectEndsAtTheValuesFraction) {
    SliderScene t;
    t.slider->SetMinValue(10);
    t.slider->SetMaxValue(20);
    t.slider->SetValue(12.5f);
    // The fraction is measured from the minimum: (12.5 - 10) / (20 - 10) = 0.25, so the fill is
    // 250 of the 1000 units wide.
    EXPECT_FLOAT_EQ(t.slider->normalizedValue(), 0.25f);
    EXPECT_EQ(t.fill->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(t.fill->anchorMax, (Vec2{0.25f, 1}));
    EXPECT_NEAR(t.fill->ScreenRect().width, 250, 1e-3);
    t.slider->direction = SliderDirection::RightToLeft;
    // Changing the value to 15 makes the slider place the fill again under the new direction. At a
    // fraction of 0.5 the left anchor now moves, while the right one stays at 1.
    t.slider->SetValue(15);
    EXPECT_EQ(t.fill->anchorMin, (Vec2{0.5f, 0}));
    EXPECT_EQ(t.fill->anchorMax, (Vec2{1, 1}));
}

TEST(SliderPointer, PressAndDragSetTheValueUnlessNotInteractable) {
    SliderScene t;
    t.ui.Down(300, 50);
    // The press alone already sets the value, before any drag.
    EXPECT_NEAR(t.slider->value(), 0.3f, 1e-5);
    t.ui.DragTo(700, 50, 4);
    EXPECT_NEAR(t.slider->value(), 0.7f, 1e-5);
    t.ui.Up();
    t.slider->interactable = false;
    // On an interactable slider this tap would give 0.1.
    t.ui.Tap(100, 50);
    EXPECT_NEAR(t.slider->value(), 0.7f, 1e-5);
}

TEST(ToggleClick, FlipsAndShowsItsCheckMark) {
    Toggle* toggle = nullptr;
    Image* check = nullptr;
    std::vector<bool> changes;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        auto& o = AddRect(s, "Toggle", &canvas, At(0, 0, 100, 100));
        o.AddComponent<Image>();
        toggle = &o.AddComponent<Toggle>();
        auto& mark = AddRect(s, "Check", &o, At(0, 0, 50, 50));
        check = &mark.AddComponent<Image>();
        // The mark reaches up to the tapped point (50, 50), so it is taken out of raycasts and the
        // taps are left to the toggle's own image.
        check->raycastTarget = false;
        toggle->graphic = check;
        toggle->onValueChanged.Connect(*toggle, [&](bool on) { changes.push_back(on); });
    });
    // The toggle starts off, and its graphic must already be hidden after the first frame, before
    // any tap.
    EXPECT_FALSE(check->enabled());
    ui.Tap(50, 50);
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(check->enabled());
    ui.Tap(50, 50);
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST(ToggleGroupChoice, TurningOneOnTurnsTheOthersOffAndTheLastCannotBeTurnedOff) {
    std::vector<Toggle*> toggles;
    ToggleGroup* group = nullptr;
    UiScene ui([&](Scene& s, GameObject& canvas) {
        group = &canvas.AddComponent<ToggleGroup>();
        for (int i = 0; i < 3; ++i) {
            // The toggles start at x 0, 200 and 400, so taps at 50 and 250 hit the first and the
            // second.
            auto& o = AddRect(s, "T" + std::to_string(i), &canvas, At(i * 200.0f, 0, 100, 100));
            o.AddComponent<Image>();
            toggles.push_back(&o.AddComponent<Toggle>());
            toggles.back()->group = group;
        }
    });
    ui.Tap(50, 50);
    ui.Tap(250, 50);
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[1]->isOn());
    // Tapping the toggle that is already on would leave the group with none on, so it stays on
    // until allowSwitchOff is set below.
    ui.Tap(250, 50);
    EXPECT_TRUE(toggles[1]->isOn());
    EXPECT_EQ(group->ActiveToggles(), (std::vector<Toggle*>{toggles[1]}));
    group->allowSwitchOff = true;
    ui.Tap(250, 50);
    EXPECT_FALSE(group->AnyTogglesOn());
}
