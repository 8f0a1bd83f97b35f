/*
 * Drives the animator by hand-built clips and checks the pose, state and events that come out.
 * Each Animator test makes a fixture, fills the shared controller's layers with states and
 * transitions, hands it to the animator, then steps time and reads back the chair or its seat.
 * Time is mostly stepped through direct Advance calls, so the sums are exact; the last test runs
 * engine frames instead, because it is about the clock. Layers must be filled before the
 * controller is handed over, since the default state is expected to be current at once.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"

using namespace engine;
using enginetest::Harness;

namespace {

std::shared_ptr<AnimationClip> Clip(std::string name, float length, bool loop = false) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->loop = loop;
    return clip;
}

// A clip that moves the animated object's x from `from` to `to` over its length.
std::shared_ptr<AnimationClip> SlideX(std::string name, float from, float to, float length = 1,
                                      bool loop = false) {
    auto clip = Clip(std::move(name), length, loop);
    // The empty path means the animator's own object; a child is addressed by its name, as "Seat"
    // is further down. With two keys the position is linear, so x tells how far the clip has
    // played: from 0 to 10 over one second, x = 5 means half a second.
    clip->AddCurve("", AnimatedProperty::PositionX, {{0, from}, {length, to}});
    return clip;
}

// Being a component as well as a receiver lets the animator find it on its own object, with no
// registration in the test.
struct EventLog : Component, IAnimationEventReceiver {
    std::vector<int> heard;
    void OnAnimationEvent(int value) override { heard.push_back(value); }
};

// A chair with a seat child; the animator sits on the chair.
struct AnimatorFixture {
    GameObject* chair = nullptr;
    GameObject* seat = nullptr;
    Animator* animator = nullptr;
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>();
    // Declared after the three pointers on purpose: members are initialised in order, so their
    // null initialisers have already run by the time the lambda can fill them. Moved above them,
    // the pointers could be reset to null.
    Harness h{[this](Scene& s) {
        chair = &s.CreateObject("Chair");
        seat = &s.CreateObject("Seat", chair);
        animator = &chair->AddComponent<Animator>();
    }};
    AnimatorFixture() { h.Frames(1); }
    // Creates the base layer on first use and returns the same one afterwards, so a test that adds
    // a second layer has to call this first to keep the base at index 0.
    AnimatorLayer& Base() {
        if (controller->layers.empty()) controller->AddLayer("Base");
        return controller->layers[0];
    }
    void Use() { animator->SetController(controller); }
    float X() const { return chair->transform.localPosition.x; }
};

}  // namespace

TEST(AnimationCurve, InterpolatesBetweenKeysAndHoldsBeyondThem) {
    AnimationCurve linear{{{0, 0}, {1, 10}, {3, 30}}};
    AnimationCurve stepped{{{0, 0}, {1, 10}, {3, 30}}, true};
    struct Case {
        // At time 2, halfway between the keys (1, 10) and (3, 30), the linear curve gives 10 + 0.5
        // * 20 = 20 while the stepped one still holds 10. Times -1 and 9 lie outside the keys and
        // take the first and last values.
        float time, linear, stepped;
    } cases[] = {{-1, 0, 0},  {0, 0, 0},   {0.5f, 5, 0}, {1, 10, 10},
                 {2, 20, 10}, {3, 30, 30}, {9, 30, 30}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(linear.Evaluate(c.time), c.linear) << "at " << c.time;
        EXPECT_FLOAT_EQ(stepped.Evaluate(c.time), c.stepped) << "at " << c.time;
    }
}

TEST(Animator, PlaysTheDefaultStateAndLoopsOrHoldsItsClip) {
    AnimatorFixture f;
    f.Base().AddState("Idle", SlideX("Idle", 0, 10));
    f.Base().AddState("Spin", SlideX("Spin", 0, 10, 1, true));
    // Idle was added first, so this shows that the named default wins over the order of adding.
    f.Base().defaultState = "Spin";
    f.Use();
    EXPECT_EQ(f.animator->CurrentStateName(), "Spin");
    f.animator->Advance(1.25f);
    EXPECT_NEAR(f.X(), 2.5f, 1e-4f);
    // Normalized time keeps counting whole loops, 1.25 here, while the pose uses only the
    // fraction: 0.25 of the way to 10 is 2.5.
    EXPECT_NEAR(f.animator->NormalizedTime(), 1.25f, 1e-5f);
    f.animator->Play("Idle");
    f.animator->Advance(3);
    EXPECT_FLOAT_EQ(f.X(), 10);
}

TEST(Animator, ATriggerTakesItsTransitionOnceAndIsConsumed) {
    AnimatorFixture f;
    f.Base().AddState("Empty", nullptr);
    f.Base().AddState("WalkIn", SlideX("WalkIn", 0, 10));
    f.Base().AddTransition("Empty", "WalkIn", {{AnimatorCondition::Mode::Trigger, "WalkIn"}});
    f.Base().AddTransition("WalkIn", "Empty", {{AnimatorCondition::Mode::Trigger, "Reset"}});
    f.Use();
    f.animator->SetTrigger("WalkIn");
    // The transition is taken and the new state receives the full step in the same call, hence x =
    // 5 after half a second.
    f.animator->Advance(0.5f);
    EXPECT_EQ(f.animator->CurrentStateName(), "WalkIn");
    EXPECT_NEAR(f.X(), 5, 1e-4f);
    EXPECT_FALSE(f.animator->IsTriggerSet("WalkIn"));

    // A trigger that no transition of the current state uses waits until one can.
    f.animator->SetTrigger("WalkIn");
    f.animator->Advance(0.1f);
    EXPECT_TRUE(f.animator->IsTriggerSet("WalkIn"));
    f.animator->SetTrigger("Reset");
    // Both triggers are set now, but one Advance takes one transition: Reset leads to Empty, and
    // the waiting WalkIn trigger is used by the next call.
    f.animator->Advance(0.1f);
    EXPECT_EQ(f.animator->CurrentStateName(), "Empty");
    f.animator->Advance(0.1f);
    EXPECT_EQ(f.animator->CurrentStateName(), "WalkIn");

    f.animator->SetTrigger("Reset");
    f.animator->ResetTrigger("Reset");
    f.animator->Advance(0.1f);
    EXPECT_EQ(f.animator->CurrentStateName(), "WalkIn");
}

TEST(Animator, BoolsExitTimesAndAnyStateDecideTransitions) {
    AnimatorFixture f;
    auto& base = f.Base();
    base.AddState("Pulse", SlideX("Pulse", 0, 1, 1, true));
    base.AddState("Rest", SlideX("Rest", 5, 5));
    base.AddState("Hidden", SlideX("Hidden", -1, -1));
    base.AddTransition("Pulse", "Rest", {{AnimatorCondition::Mode::IfNot, "on"}}).hasExitTime =
        true;
    // Exit time is counted in plays of the clip, so 2 means after two loops of Pulse. A bool that
    // was never set reads as false, so the IfNot condition holds from the start and only the exit
    // time delays the change.
    base.transitions.back().exitTime = 2;
    base.AddTransition("Rest", "Pulse", {{AnimatorCondition::Mode::If, "on"}});
    base.AddTransition(AnimatorController::AnyState, "Hidden",
                       {{AnimatorCondition::Mode::Trigger, "Hide"}});
    f.Use();
    f.animator->Advance(1.5f);  // the bool is off, but the exit time is not reached
    EXPECT_EQ(f.animator->CurrentStateName(), "Pulse");
    f.animator->Advance(0.6f);
    // The clock now stands at 1.5 + 0.6 = 2.1, past the exit time. A zero step lets transitions be
    // checked again without moving time.
    f.animator->Advance(0);
    EXPECT_EQ(f.animator->CurrentStateName(), "Rest");
    f.animator->SetBool("on", true);
    EXPECT_TRUE(f.animator->GetBool("on"));
    f.animator->Advance(0.1f);
    EXPECT_EQ(f.animator->CurrentStateName(), "Pulse");
    f.animator->SetTrigger("Hide");
    f.animator->Advance(0.1f);
    EXPECT_EQ(f.animator->CurrentStateName(), "Hidden");
    EXPECT_FLOAT_EQ(f.X(), -1);
}

TEST(Animator, PlayingAnUnknownStateWarnsAndKeepsTheCurrentOne) {
    AnimatorFixture f;
    f.Base().AddState("Idle", SlideX("Idle", 0, 10));
    f.Use();
    std::vector<std::string> lines;
    int id = Log::AddListener([&](LogKind, const std::string& text) { lines.push_back(text); });
    f.animator->Play("Nope");
    // The listener refers to a local vector, so it is removed before an ASSERT can leave the test
    // early.
    Log::RemoveListener(id);
    EXPECT_EQ(f.animator->CurrentStateName(), "Idle");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Nope"), std::string::npos);
}

TEST(Animator, EventsReachTheCallbackThenTheReceiversOnceEachTimeTheyArePassed) {
    AnimatorFixture f;
    auto walk = SlideX("Walk", 0, 1);
    // Events are added out of time order, yet are expected by time: 0, then 1, then 4.
    walk->AddEvent(1, 4);
    walk->AddEvent(0, 0);
    walk->AddEvent(0.5f, 1);
    f.Base().AddState("Walk", walk);
    f.Use();
    std::vector<int> order;
    auto& receiver = f.chair->AddComponent<EventLog>();
    f.animator->onAnimationEvent = [&](int v) {
        order.push_back(v);
        EXPECT_EQ(receiver.heard.size() + 1, order.size()) << "callback before receivers";
    };
    f.animator->Advance(0.25f);
    f.animator->Advance(0.25f);
    f.animator->Advance(0.25f);
    // This step goes from 0.75 to 1.75, past the end, and still delivers the event at 1. The next
    // one adds nothing because the clip does not loop.
    f.animator->Advance(1);
    f.animator->Advance(1);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 4}));
    EXPECT_EQ(receiver.heard, order);
}

TEST(Animator, LoopingClipsRepeatTheirEventsEveryLoop) {
    AnimatorFixture f;
    auto loop = SlideX("Loop", 0, 1, 1, true);
    loop->AddEvent(0.5f, 7);
    f.Base().AddState("Loop", loop);
    f.Use();
    std::vector<int> heard;
    f.animator->onAnimationEvent = [&](int v) { heard.push_back(v); };
    f.animator->Advance(0.4f);
    EXPECT_TRUE(heard.empty());
    f.animator->Advance(2.2f);  // passes 0.5, 1.5 and 2.5
    EXPECT_EQ(heard, (std::vector<int>{7, 7, 7}));
}

TEST(Animator, HigherLayersBlendOverTheBaseOrTheRestValueByWeight) {
    AnimatorFixture f;
    // This is the rest value of y, which the base clip does not animate. Work blends from it: at
    // weight 0.5, y = 2 + 0.5 * (6 - 2) = 4, while x blends from the base clip's 10 to 15. The
    // closing weight 0 case proves the rest value is remembered, not read back from the last pose.
    f.chair->transform.localPosition.y = 2;
    auto baseClip = Clip("Base", 1);
    baseClip->AddCurve("", AnimatedProperty::PositionX, {{0, 10}});
    auto work = Clip("Work", 1);
    work->AddCurve("", AnimatedProperty::PositionX, {{0, 20}});
    work->AddCurve("", AnimatedProperty::PositionY, {{0, 6}});
    f.Base().AddState("Base", baseClip);
    f.controller->AddLayer("Work", 0).AddState("Work", work);
    f.Use();
    struct Case {
        float weight, x, y;
    } cases[] = {{0, 10, 2}, {0.5f, 15, 4}, {0.25f, 12.5f, 3}, {1, 20, 6}, {0, 10, 2}};
    for (const Case& c : cases) {
        f.animator->SetLayerWeight(1, c.weight);
        f.animator->Advance(0.1f);
        EXPECT_FLOAT_EQ(f.X(), c.x) << "weight " << c.weight;
        EXPECT_FLOAT_EQ(f.chair->transform.localPosition.y, c.y) << "weight " << c.weight;
    }
    f.animator->SetLayerWeight(0, 0);
    EXPECT_FLOAT_EQ(f.animator->GetLayerWeight(1), 0);
    f.animator->Advance(0.1f);
    EXPECT_FLOAT_EQ(f.X(), 10) << "the base layer always counts fully";
}

TEST(Animator, DiscretePropertiesSwitchSpritesAndFlagsOnChildren) {
    AnimatorFixture f;
    auto& renderer = f.seat->AddComponent<SpriteRenderer>();
    auto restSprite = std::make_shared<Sprite>();
    renderer.sprite = restSprite;
    auto blink = Clip("Blink", 1);
    blink->sprites = {std::make_shared<Sprite>(), std::make_shared<Sprite>()};
    blink->AddCurve("Seat", AnimatedProperty::SpriteIndex, {{0, 0}, {0.5f, 1}});
    blink->AddCurve("Seat", AnimatedProperty::ColorAlpha, {{0, 1}, {1, 0}});
    // Flags and sprite indices hold their last key instead of blending: at 0.55 the seat is still
    // active, and at 0.85 it is off. Alpha does blend, giving 0.75 at a quarter second.
    blink->AddCurve("Seat", AnimatedProperty::Active, {{0, 1}, {0.75f, 0}});
    f.Base().AddState("Still", nullptr);
    f.controller->AddLayer("Blink", 1).AddState("Blink", blink);
    f.Use();
    f.animator->Advance(0.25f);
    EXPECT_EQ(renderer.sprite, blink->sprites[0]);
    EXPECT_FLOAT_EQ(renderer.color.a, 0.75f);
    f.animator->Advance(0.3f);
    EXPECT_EQ(renderer.sprite, blink->sprites[1]);
    EXPECT_TRUE(f.seat->activeSelf());
    f.animator->Advance(0.3f);
    EXPECT_FALSE(f.seat->activeSelf());
    // Without the layer's weight, the sprite and active flag must return to their rest values, as
    // the base state has no clip to supply them.
    f.animator->SetLayerWeight(1, 0);
    f.animator->Advance(0.1f);
    EXPECT_EQ(renderer.sprite, restSprite);
    EXPECT_TRUE(f.seat->activeSelf());
}

TEST(Animator, EventsOfALayerAtWeightZeroAreNotDelivered) {
    AnimatorFixture f;
    auto tick = Clip("Tick", 1, true);
    tick->AddEvent(0.5f, 2);
    f.Base().AddState("Still", nullptr);
    f.controller->AddLayer("Tick", 0).AddState("Tick", tick);
    f.Use();
    std::vector<int> heard;
    f.animator->onAnimationEvent = [&](int v) { heard.push_back(v); };
    f.animator->Advance(1);
    EXPECT_TRUE(heard.empty());
    f.animator->SetLayerWeight(1, 0.5f);
    // Just one event is heard, so the one passed at weight zero was dropped and not saved for
    // later.
    f.animator->Advance(1);
    EXPECT_EQ(heard, (std::vector<int>{2}));
}

TEST(Animator, AnOverrideSetSwapsClipsByNameAndKeepsTheStates) {
    AnimatorFixture f;
    f.Base().AddState("Sit", SlideX("Sit", 0, 10));
    f.Base().AddState("Other", SlideX("Other", 3, 3));
    auto overrides = std::make_shared<AnimatorOverrideController>();
    overrides->baseController = f.controller;
    auto tall = SlideX("TallSit", 0, 40);
    // The key is the name of the original clip, which here equals the state's name. Other has no
    // replacement and keeps its own clip.
    overrides->Override("Sit", tall);
    f.animator->SetOverrideController(overrides);
    EXPECT_EQ(f.animator->controller(), f.controller.get());
    EXPECT_EQ(f.animator->CurrentStateName(), "Sit");
    EXPECT_EQ(f.animator->CurrentClip(), tall);
    f.animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(f.X(), 20);
    f.animator->Play("Other");
    f.animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(f.X(), 3);
}

TEST(Animator, StateSpeedScalesTimeAndAStoppedClockHoldsTheAnimator) {
    AnimatorFixture f;
    f.Base().AddState("Fast", SlideX("Fast", 0, 10), 2);
    f.Use();
    // 0.25 s * 2 over a one-second clip gives 0.5.
    f.h.Frames(15);  // a quarter of a second at twice the speed
    EXPECT_NEAR(f.animator->NormalizedTime(), 0.5f, 1e-4f);
    f.h.engine.time().timeScale = 0;
    f.h.Frames(30);
    EXPECT_NEAR(f.animator->NormalizedTime(), 0.5f, 1e-4f);
    // Unscaled time ignores the zero time scale, so fifteen more frames add another 0.5 and reach
    // the end of the clip.
    f.animator->useUnscaledTime = true;
    f.h.Frames(15);
    EXPECT_NEAR(f.animator->NormalizedTime(), 1, 1e-4f);
}
