#pragma once
// A value between minValue and maxValue, shown by a fill rectangle (and a handle) and set by
// the player pressing or dragging along it. The value is always held in range: setting it, or
// moving a bound past it, clamps it (a minimum above the maximum wins). With wholeNumbers, it
// is rounded to the nearest whole number too.
//
// The fill's anchors are driven: along the slider's direction they run from the start to the
// value's fraction, across it from 0 to 1. The handle's anchors sit at the fraction.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable, public DragHandler {
public:
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;
    SliderDirection direction = SliderDirection::LeftToRight;
    Signal<float> onValueChanged;

    float minValue() const { return lo; }
    float maxValue() const { return hi; }
    bool wholeNumbers() const { return whole; }
    float value() const { return current; }
    // 0 at minValue, 1 at maxValue; 0 when the two are equal.
    float normalizedValue() const;

    // These tell onValueChanged when the value changes.
    void SetMinValue(float value);
    void SetMaxValue(float value);
    void SetWholeNumbers(bool value);
    void SetValue(float value) { Set(value, true); }
    void SetNormalizedValue(float value);
    void SetValueWithoutNotify(float value) { Set(value, false); }

    void OnPointerDown(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent&) override {}

protected:
    void OnEnable() override;

private:
    float Clamp(float value) const;
    void Set(float value, bool notify);
    void UpdateVisuals() const;
    // Moves the value to where the pointer is along the slider's track.
    void FollowPointer(Vec2 screen);
    bool vertical() const;
    bool reversed() const;

    float lo = 0, hi = 1, current = 0;
    bool whole = false;
};

}  // namespace engine::ui
