/*
 * Keeps a value inside its bounds, shows it through the anchors of the fill and the handle, and
 * sets it from the pointer. Changes go through Set, which clamps, stores, redraws and then
 * notifies. The pointer path runs backwards through the same layout: a screen point becomes a
 * fraction of the track, and the fraction becomes a value.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

float Slider::normalizedValue() const {
    // Equal bounds leave no range to divide by.
    if (mathf::Approximately(lo, hi)) return 0;
    return mathf::InverseLerp(lo, hi, current);
}

void Slider::SetMinValue(float value) {
    lo = whole ? std::round(value) : value;
    Set(current, true);
    // Set returns early when the value is unchanged, yet its place may have moved: 5 is halfway in
    // 0 to 10 but a quarter of the way in 0 to 20.
    UpdateVisuals();
}

void Slider::SetMaxValue(float value) {
    hi = whole ? std::round(value) : value;
    Set(current, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool value) {
    whole = value;
    if (whole) {
        // The bounds are rounded before the value, so rounding a clamped value cannot carry it
        // outside them.
        lo = std::round(lo);
        hi = std::round(hi);
    }
    Set(current, true);
    UpdateVisuals();
}

void Slider::SetNormalizedValue(float value) {
    SetValue(mathf::LerpUnclamped(lo, hi, mathf::Clamp01(value)));
}

float Slider::Clamp(float value) const {
    // NaN fails both comparisons below and would pass through unclamped.
    if (std::isnan(value)) value = lo;
    // The minimum is applied last, so it wins when the bounds cross.
    float v = value > hi ? hi : value;
    v = v < lo ? lo : v;
    return whole ? std::round(v) : v;
}

void Slider::Set(float value, bool notify) {
    float next = Clamp(value);
    // A drag that stays within one whole-number step therefore sends no notification.
    if (next == current) return;
    current = next;
    // Drawn before notifying, so listeners find the fill and handle already in place.
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(current);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

bool Slider::vertical() const {
    return direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
}

bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

void Slider::UpdateVisuals() const {
    float n = normalizedValue();
    auto along = [this](Vec2& v) -> float& { return vertical() ? v.y : v.x; };
    if (fillRect) {
        fillRect->anchorMin = {0, 0};
        fillRect->anchorMax = {1, 1};
        if (reversed())
            along(fillRect->anchorMin) = 1 - n;
        else
            along(fillRect->anchorMax) = n;
    }
    if (handleRect) {
        handleRect->anchorMin = {0, 0};
        handleRect->anchorMax = {1, 1};
        // Equal anchors pin the handle to a point along the track, so its length there comes from
        // its sizeDelta alone; across the track it still stretches.
        along(handleRect->anchorMin) = along(handleRect->anchorMax) = reversed() ? 1 - n : n;
    }
}

void Slider::FollowPointer(Vec2 screen) {
    // The track is the rectangle the fill (or else the handle) is laid out in.
    const GameObject* track = &gameObject();
    if (RectTransform* driven = fillRect ? fillRect : handleRect)
        if (GameObject* parent = driven->gameObject().parent()) track = parent;
    UiPlacement placement = RectTransform::PlacementOf(*track);
    auto local = placement.ScreenToLocal(screen);
    const Rect& r = placement.rect;
    float length = vertical() ? r.height : r.width;
    if (!local || length <= 0) return;
    // Subtracting the rectangle's edge is needed because local is relative to the pivot. On a
    // track from -100 to 100, a local x of 50 gives 0.75.
    float n = vertical() ? (local->y - r.y) / length : (local->x - r.x) / length;
    SetNormalizedValue(reversed() ? 1 - n : n);
}

void Slider::OnPointerDown(const PointerEvent& event) {
    Selectable::OnPointerDown(event);
    // The value jumps to the pressed point at once, without waiting for a drag.
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(event.position);
}

// The first drag event already moves the value, so the distance covered before the threshold is
// not lost.
void Slider::OnBeginDrag(const PointerEvent& event) { OnDrag(event); }

void Slider::OnDrag(const PointerEvent& event) {
    if (isActiveAndEnabled() && IsInteractable()) FollowPointer(event.position);
}

}  // namespace engine::ui
