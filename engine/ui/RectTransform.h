#pragma once
// A rectangle laid out inside its parent's rectangle, in canvas reference units (the canvas is
// 1125 × 2436 of them at the reference screen; y grows upward).
//
// The anchors are fractions of the parent's rectangle: equal anchors pin a point, different
// ones stretch between two. anchoredPosition moves the pivot away from its anchor point;
// sizeDelta is what the size adds to the distance between the anchors; the pivot (fractions of
// the own rectangle) is the point that anchoredPosition places and that scale and rotation
// turn about. offsetMin / offsetMax are the same numbers read as the distances of the lower-left
// and upper-right corners from their anchors.
//
// An object with a RectTransform is placed by it: the Transform adds only its localScale and
// localRotation (its localPosition is not read). An object without one, under a canvas, takes
// its parent's rectangle, moved, turned and scaled by its Transform.
#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/Affine2D.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// Where an object's rectangle is: what layout gives the renderer and the hit test alike.
struct UiPlacement {
    // In the object's own units, relative to its pivot.
    Rect rect;
    // Own units -> canvas units (origin at the root canvas's bottom-left corner).
    Affine2D toCanvas;
    // Own units -> screen pixels (origin bottom-left).
    Affine2D toScreen;
    // The root canvas; nullptr for an object under no canvas (its units are then pixels).
    const Canvas* canvas = nullptr;

    std::array<Vec2, 4> ScreenCorners() const { return toScreen.Corners(rect); }
    Rect ScreenRect() const { return toScreen.Bounds(rect); }
    Rect CanvasRect() const { return toCanvas.Bounds(rect); }
    // Exact for turned rectangles too; never true for a rectangle of no area.
    bool ContainsScreenPoint(Vec2 screen) const;
    // The screen point in own units (relative to the pivot); nothing for a zero scale.
    std::optional<Vec2> ScreenToLocal(Vec2 screen) const;
};

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};
    Vec2 pivot{0.5f, 0.5f};

    Vec2 offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
    Vec2 offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vec2{1, 1} - pivot); }
    // Move one corner and keep the other where it is.
    void SetOffsetMin(Vec2 value);
    void SetOffsetMax(Vec2 value);
    // Anchors at the parent's corners and no offsets: the same rectangle as the parent.
    void StretchToParent();
    // Keeps the anchors and the pivot's place; changes sizeDelta so the rectangle gets this size.
    void SetSizeWithCurrentAnchors(Vec2 size);

    // The laid-out rectangle; computed from the canvas down on every call.
    UiPlacement Placement() const { return PlacementOf(gameObject()); }
    Rect rect() const { return Placement().rect; }
    Rect ScreenRect() const { return Placement().ScreenRect(); }
    Rect CanvasRect() const { return Placement().CanvasRect(); }
    std::array<Vec2, 4> ScreenCorners() const { return Placement().ScreenCorners(); }
    bool ContainsScreenPoint(Vec2 screen) const { return Placement().ContainsScreenPoint(screen); }

    // The placement of any object: from its root canvas down through its ancestors.
    static UiPlacement PlacementOf(const GameObject& object);
    // One step down: where child sits, given its parent's placement.
    static UiPlacement PlaceChild(const UiPlacement& parent, const GameObject& child);

private:
    static constexpr Vec2 Mul(Vec2 p, Vec2 q) { return {p.x * q.x, p.y * q.y}; }
};

}  // namespace engine::ui
