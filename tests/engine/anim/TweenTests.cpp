/*
 * Checks the easing curves and the tweens, which are components that drive an object's position,
 * scale, alpha or a caller's own value over time. A tween test builds a scene holding one object,
 * starts a tween through one of the static functions, steps fixed frames and reads the driven
 * value back. The expected numbers follow from the 0.1 s step, so changing it in the fixture
 * shifts nearly every one of them. A finished tween must also leave its object, which is checked
 * by counting components.
 */
#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/gfx/SpriteRenderer.h"

using namespace engine;
using enginetest::Harness;

namespace {

// Steps of a tenth of a second. A tween made between frames takes its first step in the next
// one, so a one-second tween ends on the tenth frame.
struct TweenFixture {
    // Declared before h so its null initialiser runs first; in the other order it could wipe a
    // pointer stored by the lambda while h is built.
    GameObject* object = nullptr;
    Harness h{[this](Scene& s) { object = &s.CreateObject("Bubble"); }};
    TweenFixture() { h.Frames(1); }
    void Frames(int n) { h.Frames(n, 0.1); }
    int TweenCount() const { return static_cast<int>(object->GetComponents<Tween>().size()); }
};

}  // namespace

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    const Ease all[] = {Ease::Linear,     Ease::InQuad,    Ease::OutQuad,
                        Ease::InOutQuad,  Ease::InCubic,   Ease::OutCubic,
                        Ease::InOutCubic, Ease::InOutSine, Ease::OutBack};
    for (Ease e : all) {
        EXPECT_NEAR(ApplyEase(e, 0), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 1), 1, 1e-6f);
        // Inputs outside 0 to 1 are clamped, so a step that overshoots the duration still lands on
        // the end value.
        EXPECT_NEAR(ApplyEase(e, -3), 0, 1e-6f);
        EXPECT_NEAR(ApplyEase(e, 4), 1, 1e-6f);
    }
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InQuad, 0.5f), 0.25f);
    EXPECT_FLOAT_EQ(ApplyEase(Ease::OutQuad, 0.5f), 0.75f);
    // The first half of the cubic is 4t^3: 4 * 0.015625 = 0.0625.
    EXPECT_FLOAT_EQ(ApplyEase(Ease::InOutCubic, 0.25f), 0.0625f);
    // OutBack swings past its target before settling, so an eased value may exceed one and must
    // not be clamped on output.
    EXPECT_GT(ApplyEase(Ease::OutBack, 0.8f), 1.0f);
}

TEST(Tween, MovesToTheTargetOverItsDurationThenCallsBackAndGoes) {
    TweenFixture f;
    f.object->transform.localPosition = {2, 0, 0};
    int completed = 0;
    Tween& tween = Tween::Move(*f.object, {4, 1, 0}, 1, Ease::Linear);
    tween.onComplete = [&] { ++completed; };
    f.Frames(5);
    // Five of ten steps: x = 2 + (4 - 2) * 0.5 = 3.
    EXPECT_NEAR(f.object->transform.localPosition.x, 3, 1e-4f);
    EXPECT_NEAR(f.object->transform.localPosition.y, 0.5f, 1e-4f);
    EXPECT_EQ(completed, 0);
    f.Frames(5);
    EXPECT_EQ(f.object->transform.localPosition, (Vec3{4, 1, 0}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(f.TweenCount(), 0);
    // Further frames show that the callback does not fire a second time.
    f.Frames(3);
    EXPECT_EQ(completed, 1);
}

TEST(Tween, TakesItsStartValueWhenItsDelayIsOver) {
    TweenFixture f;
    Tween& tween = Tween::Scale(*f.object, {3, 3, 1}, 0.5f, Ease::Linear);
    tween.delay = 0.3f;
    f.Frames(1);
    // Changed during the delay: the motion must start from 2, not from the scale at creation.
    f.object->transform.localScale = {2, 2, 1};
    f.Frames(2);
    EXPECT_EQ(f.object->transform.localScale, (Vec3{2, 2, 1}));
    f.Frames(3);  // 0.3 s of the 0.5 s of motion
    // 2 + (3 - 2) * 0.3 / 0.5 = 2.6.
    EXPECT_NEAR(f.object->transform.localScale.x, 2.6f, 1e-4f);
}

TEST(Tween, StandsStillWhileTimeIsStoppedUnlessItCountsRealTime) {
    TweenFixture f;
    float value = 0;
    Tween& scaled = Tween::Value(*f.object, 0, 10, 1, [&](float v) { value = v; });
    float real = 0;
    Tween& unscaled = Tween::Value(*f.object, 0, 10, 1, [&](float v) { real = v; });
    unscaled.useUnscaledTime = true;
    f.h.engine.time().timeScale = 0;
    f.Frames(4);
    EXPECT_FLOAT_EQ(value, 0);
    // Four steps of 0.1 s out of one second give 10 * 0.4 = 4, so the ease used when none is named
    // must be linear here.
    EXPECT_NEAR(real, 4, 1e-4f);
    EXPECT_FLOAT_EQ(scaled.progress(), 0);
}

TEST(Tween, AlphaFadesTheSpriteRendererColour) {
    TweenFixture f;
    auto& renderer = f.object->AddComponent<SpriteRenderer>();
    renderer.color = {1, 0, 0, 0};
    Tween::Alpha(*f.object, 1, 0.4f);
    f.Frames(2);
    EXPECT_NEAR(renderer.color.a, 0.5f, 1e-4f);
    EXPECT_EQ(renderer.color.r, 1);
    f.Frames(2);
    EXPECT_EQ(renderer.color.a, 1);
}

TEST(Tween, KillStopsInPlaceAndCompleteJumpsToTheEnd) {
    TweenFixture f;
    float alpha = 0.5f;
    int completed = 0;
    // The returned pointer refers to a component of the object, so use it before the tween ends
    // and leaves.
    auto fade = [&](float to) {
        Tween& t = Tween::To(
            *f.object, [&] { return alpha; }, [&](float a) { alpha = a; }, to, 1);
        t.onComplete = [&] { ++completed; };
        return &t;
    };
    Tween* killed = fade(0);
    f.Frames(3);
    float stoppedAt = alpha;
    EXPECT_LT(stoppedAt, 0.5f);
    killed->Kill();
    f.Frames(3);
    EXPECT_EQ(alpha, stoppedAt);
    EXPECT_EQ(completed, 0);

    // Complete sets the end value and calls back at once, without a frame; the component's removal
    // is checked one frame later.
    fade(1)->Complete();
    EXPECT_EQ(alpha, 1);
    EXPECT_EQ(completed, 1);
    f.Frames(1);
    EXPECT_EQ(f.TweenCount(), 0);
}
