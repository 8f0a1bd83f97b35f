#pragma once
// A tween: one value driven from a start to an end over a duration with an easing, as a
// component on the object it animates. It steps in its Update (game time unless
// useUnscaledTime), so it stands still while the time scale is 0 and pauses while its object
// is inactive. The start value is read at the first step after the delay, so a tween queued
// behind another starts from where the first one left the object. When done it writes the end
// value, calls onComplete, and removes itself at the end of the frame.
//
//   Tween::Move(bubble, {0, 2, 0}, 0.3f).onComplete = [&] { ... };
//   Tween::To(panel, [&] { return group.alpha; }, [&](float a) { group.alpha = a; }, 1, 0.5f);
//
// A setter must stay valid while its tween's object lives: host the tween on the object that
// owns what the setter writes.
#include <functional>

#include "engine/anim/Ease.h"
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class GameObject;

class Tween : public Component {
public:
    // Called once, at the first step; returns what writes the eased progress 0..1 (which may
    // pass 1 with an overshooting ease).
    using Begin = std::function<std::function<void(float)>()>;

    explicit Tween(Begin begin) : begin(std::move(begin)) {}

    float duration = 1;
    float delay = 0;
    Ease ease = Ease::OutQuad;
    bool useUnscaledTime = false;
    std::function<void()> onComplete;

    // Local position, local scale, and the alpha of the object's SpriteRenderer colour.
    static Tween& Move(GameObject& target, Vec3 toLocal, float duration, Ease ease = Ease::OutQuad);
    static Tween& Scale(GameObject& target, Vec3 to, float duration, Ease ease = Ease::OutQuad);
    static Tween& Alpha(GameObject& target, float to, float duration, Ease ease = Ease::Linear);
    // Any float, from a fixed start, or from what getter says at the first step.
    static Tween& Value(GameObject& host, float from, float to, float duration,
                        std::function<void(float)> setter, Ease ease = Ease::Linear);
    static Tween& To(GameObject& host, std::function<float()> getter,
                     std::function<void(float)> setter, float to, float duration,
                     Ease ease = Ease::Linear);

    // Seconds of motion done over duration, 0..1.
    float progress() const;
    bool finished() const { return done; }
    // Stops where it is, without calling onComplete.
    void Kill();
    // Jumps to the end value and calls onComplete.
    void Complete();

protected:
    void Update() override;

private:
    void Step(float seconds);
    void Finish();

    Begin begin;
    std::function<void(float)> apply;
    float elapsed = 0;
    bool done = false;
};

}  // namespace engine
