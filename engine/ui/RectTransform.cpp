/*
 * Turns anchors, offsets and pivots into rectangles and transforms that drawing and hit tests can
 * share. PlacementOf climbs to the root canvas, or to an object with no parent, and applies
 * PlaceChild once for each level on the way back down. Nothing is cached, so a changed field shows
 * in the next call. The setters only rewrite sizeDelta, anchoredPosition and the anchors.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

bool UiPlacement::ContainsScreenPoint(Vec2 screen) const {
    auto local = ScreenToLocal(screen);
    return local && rect.Contains(*local);
}

std::optional<Vec2> UiPlacement::ScreenToLocal(Vec2 screen) const {
    auto inverse = toScreen.Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(screen);
}

void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 shift = value - offsetMin();
    sizeDelta -= shift;
    // The pivot takes the share of the shift that keeps offsetMax still. With size 100, pivot 0.5
    // and position 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the
    // maximum stays 50.
    anchoredPosition += Mul(shift, Vec2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 shift = value - offsetMax();
    sizeDelta += shift;
    anchoredPosition += Mul(shift, pivot);
}

void RectTransform::StretchToParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {};
    sizeDelta = {};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
    Vec2 parentSize;
    if (GameObject* parent = gameObject().parent()) {
        Rect r = PlacementOf(*parent).rect;
        parentSize = {r.width, r.height};
    }
    // In a parent 400 wide, anchors 0 and 1 already span 400, so a width of 300 needs a sizeDelta
    // of -100.
    sizeDelta = size - Mul(anchorMax - anchorMin, parentSize);
}

UiPlacement RectTransform::PlacementOf(const GameObject& object) {
    if (Canvas* canvas = object.GetComponent<Canvas>(); canvas && Canvas::RootOf(object) == canvas)
        return canvas->RootPlacement();
    if (GameObject* parent = object.parent()) return PlaceChild(PlacementOf(*parent), object);
    // Under no canvas: units are pixels and the object's rectangle sits at the origin.
    return PlaceChild(UiPlacement{}, object);
}

UiPlacement RectTransform::PlaceChild(const UiPlacement& parent, const GameObject& child) {
    const Transform& t = child.transform;
    Vec2 scale{t.localScale.x, t.localScale.y};
    UiPlacement out;
    out.canvas = parent.canvas;
    Affine2D toParent;
    if (const auto* rt = child.GetComponent<RectTransform>()) {
        const Rect& p = parent.rect;
        Vec2 parentSize{p.width, p.height};
        Vec2 lo = Vec2{p.x, p.y} + Mul(rt->anchorMin, parentSize);
        Vec2 hi = Vec2{p.x, p.y} + Mul(rt->anchorMax, parentSize);
        Vec2 size = (hi - lo) + rt->sizeDelta;
        // The pivot's anchor point lies between the anchors at the pivot's own fraction.
        Vec2 pivotAt = lo + Mul(hi - lo, rt->pivot) + rt->anchoredPosition;
        out.rect = {-rt->pivot.x * size.x, -rt->pivot.y * size.y, size.x, size.y};
        toParent = Affine2D::TRS(pivotAt, t.localRotation, scale);
    } else {
        out.rect = parent.rect;
        toParent = Affine2D::TRS(t.localPosition.XY(), t.localRotation, scale);
    }
    out.toCanvas = parent.toCanvas * toParent;
    out.toScreen = parent.toScreen * toParent;
    return out;
}

}  // namespace engine::ui
