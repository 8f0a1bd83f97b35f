#pragma once
// A scroll view: the player drags its content inside the viewport. The content is moved by
// its anchoredPosition. Movement outside the content's range is free (Unrestricted), springs
// back after the drag (Elastic, stretching less the further it goes) or stops at the edge
// (Clamped). After a drag the content keeps moving with the drag's speed, slowing down by
// decelerationRate per second, when inertia is on. Motion uses real time, so a paused game
// still scrolls.
//
// The normalized position is 0 with the content's left (bottom) edge at the viewport's left
// (bottom) edge and 1 with its right (top) edge at the viewport's; content smaller than the
// viewport stays where its pivot puts it. onValueChanged gets the normalized position in the
// LateUpdate of every frame in which the content or the viewport moved.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public DragHandler {
public:
    RectTransform* content = nullptr;
    // nullptr: the scroll view's own rectangle.
    RectTransform* viewport = nullptr;
    bool horizontal = true;
    bool vertical = false;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring takes, roughly, to bring over-scrolled content back.
    float elasticity = 0.1f;
    bool inertia = true;
    // The fraction of its speed the content keeps after one second.
    float decelerationRate = 0.135f;
    Signal<Vec2> onValueChanged;

    // Viewport units per second.
    Vec2 velocity() const { return speed; }
    void SetVelocity(Vec2 value) { speed = value; }
    void StopMovement() { speed = {}; }
    bool dragging() const { return isDragging; }

    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 value);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float value);

    void OnInitializePotentialDrag(const PointerEvent& event) override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;

private:
    struct Box {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        bool operator==(const Box&) const = default;
    };
    RectTransform* View() const;
    // Both in the viewport's own units.
    Box ViewBounds() const;
    Box ContentBounds() const;
    // How far the content, moved by delta (viewport units), must move back inside its range.
    Vec2 CalculateOffset(Vec2 delta) const;
    // Moves the content by a viewport-units shift along the scrolling axes.
    void MoveContent(Vec2 viewShift);
    std::optional<Vec2> ViewLocal(Vec2 screen) const;
    float NormalizedAlong(int axis) const;
    void SetNormalizedAlong(int axis, float value);
    Vec2 Masked(Vec2 v) const { return {horizontal ? v.x : 0, vertical ? v.y : 0}; }
    bool CanScroll() const;

    Vec2 speed;
    bool isDragging = false;
    Vec2 pointerStart;        // viewport units, at the start of the drag
    Vec2 contentStartBounds;  // the content's lower-left in viewport units, at the same moment
    Box lastContent, lastView;
    bool hasLast = false;
};

}  // namespace engine::ui
