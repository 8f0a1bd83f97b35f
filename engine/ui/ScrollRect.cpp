/*
 * Moves content under a viewport by dragging, by spring or inertia, and by normalized position.
 * Bounds are measured in the viewport's own units, CalculateOffset tells how far a move would
 * leave the range, and MoveContent converts the result into the content's anchoredPosition. A drag
 * runs from OnBeginDrag, which records the starting point, through OnDrag to OnEndDrag. LateUpdate
 * stays out of the content's way during a drag and only samples its speed; afterwards it uses that
 * speed to carry the content on, and it reports movement in either case.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

// Slack in viewport units, so that rounding errors do not count as over-scroll.
constexpr float Epsilon = 0.001f;

float& Axis(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
float Axis(const Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far over-scrolled content shows when pulled by overStretch: less and less per unit.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result approaches viewSize but never reaches it: in a view of 1000, a pull of 100 shows
    // about 52 and a pull of 1000 about 355.
    float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// A critically damped spring from current toward target; speed is carried between frames.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The lower bound keeps an elasticity of 0 from dividing by zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    speed = (speed - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((target - current > 0) == (out > target)) {
        out = target;
        speed = 0;
    }
    return out;
}

}  // namespace

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : GetComponent<RectTransform>();
}

bool ScrollRect::CanScroll() const { return isActiveAndEnabled() && content && View(); }

ScrollRect::Box ScrollRect::ViewBounds() const {
    RectTransform* view = View();
    if (!view) return {};
    Rect r = view->rect();
    return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Box ScrollRect::ContentBounds() const {
    RectTransform* view = View();
    if (!content || !view) return {};
    UiPlacement c = content->Placement();
    auto viewInverse = view->Placement().toScreen.Inverse();
    if (!viewInverse) return {};
    // Goes from content units through the screen into viewport units, so scales and rotations
    // between the two are accounted for. Turned content is measured by its axis-aligned bounds.
    Rect r = (*viewInverse * c.toScreen).Bounds(c.rect);
    Box box{{r.x, r.y}, {r.xMax(), r.yMax()}};
    // Content smaller than the viewport behaves as if it filled it, grown about its pivot.
    Box v = ViewBounds();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = Axis(v.size(), axis) - Axis(box.size(), axis);
        if (excess <= 0) continue;
        float pivot = Axis(content->pivot, axis);
        // With a viewport of 400 and content of 300, the missing 100 all goes above the maximum
        // for pivot 0, and 50 to each side for pivot 0.5.
        Axis(box.min, axis) -= excess * pivot;
        Axis(box.max, axis) += excess * (1 - pivot);
    }
    return box;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    if (movementType == MovementType::Unrestricted) return {};
    Box c = ContentBounds(), v = ViewBounds();
    Vec2 offset;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical)) continue;
        float lo = Axis(c.min, axis) + Axis(delta, axis);
        float hi = Axis(c.max, axis) + Axis(delta, axis);
        // With a viewport from 0 to 400 and content from 0 to 1000, a delta of 50 leaves a gap at
        // the low edge and gives -50. A delta of -700 puts the high edge at 300 and gives 100.
        if (lo > Axis(v.min, axis) + Epsilon)
            Axis(offset, axis) = Axis(v.min, axis) - lo;
        else if (hi < Axis(v.max, axis) - Epsilon)
            Axis(offset, axis) = Axis(v.max, axis) - hi;
    }
    return offset;
}

void ScrollRect::MoveContent(Vec2 viewShift) {
    RectTransform* view = View();
    if (!content || !view || viewShift == Vec2{}) return;
    // anchoredPosition is in the units of the content's parent.
    Affine2D parentToScreen;
    if (GameObject* parent = content->gameObject().parent())
        parentToScreen = RectTransform::PlacementOf(*parent).toScreen;
    auto parentInverse = parentToScreen.Inverse();
    if (!parentInverse) return;
    Affine2D viewToParent = *parentInverse * view->Placement().toScreen;
    // A shift is a direction and a length, so only the scale and rotation apply, not the
    // translation.
    content->anchoredPosition += viewToParent.ApplyVector(viewShift);
}

std::optional<Vec2> ScrollRect::ViewLocal(Vec2 screen) const {
    RectTransform* view = View();
    if (!view) return std::nullopt;
    return view->Placement().ScreenToLocal(screen);
}

// A press alone stops coasting content, even if no drag follows.
void ScrollRect::OnInitializePotentialDrag(const PointerEvent&) { speed = {}; }

void ScrollRect::OnBeginDrag(const PointerEvent& event) {
    if (!CanScroll()) return;
    // From where the finger went down, so what it touched stays under it.
    auto local = ViewLocal(event.pressPosition);
    if (!local) return;
    pointerStart = *local;
    contentStartBounds = ContentBounds().min;
    isDragging = true;
}

void ScrollRect::OnDrag(const PointerEvent& event) {
    // isDragging is still false if OnBeginDrag could not place the pointer, so the starting values
    // are not used unset.
    if (!isDragging || !CanScroll()) return;
    auto local = ViewLocal(event.position);
    if (!local) return;
    // Measured from the start of the drag and not from the last event, so rounding and the rubber
    // band's shortening do not add up.
    Vec2 wanted = Masked(contentStartBounds + (*local - pointerStart) - ContentBounds().min);
    Vec2 offset = CalculateOffset(wanted);
    // Adding the offset puts the content exactly at the edge. Elastic movement then gives part of
    // the excess back: pulled 100 too far in a view of 1000, the content shows about 52 past the
    // edge.
    Vec2 shift = wanted + offset;
    if (movementType == MovementType::Elastic) {
        Vec2 viewSize = ViewBounds().size();
        for (int axis = 0; axis < 2; ++axis)
            if (Axis(offset, axis) != 0)
                Axis(shift, axis) -= RubberDelta(Axis(offset, axis), Axis(viewSize, axis));
    }
    MoveContent(Masked(shift));
}

void ScrollRect::OnEndDrag(const PointerEvent&) { isDragging = false; }

void ScrollRect::OnDisable() {
    isDragging = false;
    speed = {};
    // Forgetting the last bounds keeps changes made while disabled from being reported as a scroll
    // on return.
    hasLast = false;
}

void ScrollRect::LateUpdate() {
    if (!content || !View()) return;
    float dt = GetEngine().time().unscaledDeltaTime;
    Vec2 offset = CalculateOffset({});
    if (!isDragging && dt > 0 && (offset != Vec2{} || speed != Vec2{})) {
        Vec2 shift;
        for (int axis = 0; axis < 2; ++axis) {
            if (!(axis == 0 ? horizontal : vertical)) continue;
            float& v = Axis(speed, axis);
            float o = Axis(offset, axis);
            if (movementType == MovementType::Elastic && o != 0) {
                // The shift is relative to the present position, so the spring runs from 0 toward
                // the offset that remains.
                Axis(shift, axis) = SmoothDamp(0, o, v, elasticity, dt);
                // Below one unit per second the motion stops, since decay alone would never quite
                // reach zero.
                if (std::fabs(v) < 1) v = 0;
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: two steps
                // of half a second keep about 0.367 each, which together is 0.135.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(shift, axis) = v * dt;
            } else {
                v = 0;
            }
        }
        // Tests the range with this frame's shift included, so fast content lands on the edge and
        // not beyond it.
        if (movementType == MovementType::Clamped) shift += CalculateOffset(shift);
        MoveContent(shift);
    }
    Box c = ContentBounds(), v = ViewBounds();
    if (isDragging && inertia && dt > 0 && hasLast) {
        Vec2 dragSpeed = Masked((c.min - lastContent.min) / dt);
        // Blending smooths uneven pointer movement: a frame of 0.02 s takes 20% of the new speed,
        // and one of 0.1 s or longer takes it whole.
        speed = Vec2::Lerp(speed, dragSpeed, std::min(1.0f, dt * 10));
    }
    bool moved = hasLast && (!(c == lastContent) || !(v == lastView));
    lastContent = c;
    lastView = v;
    hasLast = true;
    if (moved) onValueChanged.Invoke(normalizedPosition());
}

float ScrollRect::NormalizedAlong(int axis) const {
    Box c = ContentBounds(), v = ViewBounds();
    float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
    // Nothing is hidden here, so there is no length to divide by; the answer is 1 or 0 by which
    // side the content lies on.
    if (hidden <= Epsilon) return Axis(v.min, axis) > Axis(c.min, axis) + Epsilon ? 1.0f : 0.0f;
    // With a viewport from 0 to 400 and content from -150 to 850, 150 of the 600 hidden units lie
    // before the view, which gives 0.25.
    return (Axis(v.min, axis) - Axis(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedAlong(int axis, float value) {
    Box c = ContentBounds(), v = ViewBounds();
    float hidden = Axis(c.size(), axis) - Axis(v.size(), axis);
    // The value is not limited to 0 and 1, so one outside them places the content past its edge.
    // In the example above, 0.5 wants the minimum at -300 and so shifts by -150.
    float shift = (Axis(v.min, axis) - value * hidden) - Axis(c.min, axis);
    if (std::fabs(shift) <= Epsilon) return;
    Vec2 move;
    Axis(move, axis) = shift;
    MoveContent(move);
}

Vec2 ScrollRect::normalizedPosition() const { return {NormalizedAlong(0), NormalizedAlong(1)}; }

void ScrollRect::SetNormalizedPosition(Vec2 value) {
    SetNormalizedAlong(0, value.x);
    SetNormalizedAlong(1, value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalizedAlong(0, value); }

}  // namespace engine::ui
