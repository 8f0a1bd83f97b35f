/*
 * Builds tweens out of closures and steps them each frame. The factories hand Add a begin closure;
 * Step calls it when the delay is over, to capture the start value, and keeps the function it
 * returns as apply. From then on Step feeds eased progress to apply until progress reaches 1,
 * where Finish writes the end value and lets the component go. Step, Kill and Complete all test
 * the done flag first, so a tween ends only once.
 */
#include "engine/anim/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {
Tween& Add(GameObject& host, Tween::Begin begin, float duration, Ease ease) {
    Tween& tween = host.AddComponent<Tween>(std::move(begin));
    tween.duration = duration;
    tween.ease = ease;
    return tween;
}
}  // namespace

Tween& Tween::Move(GameObject& target, Vec3 toLocal, float duration, Ease ease) {
    return Add(
        target,
        [&target, toLocal] {
            Vec3 from = target.transform.localPosition;
            return std::function<void(float)>([&target, from, toLocal](float t) {
                // With OutBack t passes 1: from 0 to 2, t = 1.1 writes 2.2 before the value
                // settles at 2.
                target.transform.localPosition = from + (toLocal - from) * t;
            });
        },
        duration, ease);
}

Tween& Tween::Scale(GameObject& target, Vec3 to, float duration, Ease ease) {
    return Add(
        target,
        [&target, to] {
            Vec3 from = target.transform.localScale;
            return std::function<void(float)>([&target, from, to](float t) {
                target.transform.localScale = from + (to - from) * t;
            });
        },
        duration, ease);
}

Tween& Tween::Alpha(GameObject& target, float to, float duration, Ease ease) {
    // The renderer is looked up at every step: it may be removed before the tween ends.
    return To(
        target,
        [&target] {
            auto* r = target.GetComponent<SpriteRenderer>();
            // Without a renderer the start counts as 1, and the setter below writes nothing until
            // there is one.
            return r ? r->color.a : 1.0f;
        },
        [&target](float a) {
            if (auto* r = target.GetComponent<SpriteRenderer>()) r->color.a = a;
        },
        to, duration, ease);
}

Tween& Tween::Value(GameObject& host, float from, float to, float duration,
                    std::function<void(float)> setter, Ease ease) {
    return Add(
        host,
        [from, to, setter = std::move(setter)] {
            // setter is copied, not moved: the captures of a closure that is not mutable are
            // const.
            return std::function<void(float)>(
                [from, to, setter](float t) { setter(mathf::LerpUnclamped(from, to, t)); });
        },
        duration, ease);
}

Tween& Tween::To(GameObject& host, std::function<float()> getter, std::function<void(float)> setter,
                 float to, float duration, Ease ease) {
    return Add(
        host,
        [to, getter = std::move(getter), setter = std::move(setter)] {
            float from = getter();
            return std::function<void(float)>(
                [from, to, setter](float t) { setter(mathf::LerpUnclamped(from, to, t)); });
        },
        duration, ease);
}

float Tween::progress() const {
    // Kill sets done as well, so a killed tween reports 1 wherever it stopped.
    if (done) return 1;
    float moving = elapsed - delay;
    if (moving <= 0) return 0;
    // With a duration of 0 the tween is complete as soon as time passes the delay, and nothing is
    // divided by 0.
    return duration > 0 ? mathf::Clamp01(moving / duration) : 1;
}

void Tween::Update() {
    const Time& t = GetEngine().time();
    Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Tween::Step(float seconds) {
    if (done) return;
    // Time beyond the delay counts as motion: delay 0.5, duration 1 and elapsed 0.75 give progress
    // 0.25, which OutQuad eases to 0.4375.
    elapsed += seconds;
    if (elapsed < delay) return;
    if (!apply && begin) apply = begin();
    float t = progress();
    if (t >= 1) {
        Finish();
        return;
    }
    if (apply) apply(ApplyEase(ease, t));
}

void Tween::Kill() {
    if (done) return;
    done = true;
    scene().Destroy(*this);
}

void Tween::Complete() {
    if (done) return;
    // A tween completed before its first step has no apply yet; begin must run here or the end
    // value would not be written.
    if (!apply && begin) apply = begin();
    Finish();
}

void Tween::Finish() {
    // Set before the calls below, so a Kill or Complete made from the setter or from onComplete
    // returns at once.
    done = true;
    if (apply) apply(1);
    scene().Destroy(*this);
    if (onComplete) onComplete();
}

}  // namespace engine
