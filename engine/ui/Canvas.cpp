/*
 * Computes where a canvas sits on screen, working from its mode, size and pivot. Results are
 * derived anew on request, so a screen resize shows in the next call. CanvasToScreen feeds both
 * ScreenToCanvas, which inverts it, and RootPlacement, which starts the layout, so the two
 * directions agree.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"

namespace engine::ui {

namespace {
// The object's own space -> world, read off the Transform by mapping the unit axes.
Affine2D WorldMatrix(const Transform& t) {
    Vec2 o = t.TransformPoint({0, 0, 0}).XY();
    Vec2 x = t.TransformPoint({1, 0, 0}).XY() - o;
    Vec2 y = t.TransformPoint({0, 1, 0}).XY() - o;
    return {x.x, x.y, y.x, y.y, o.x, o.y};
}
}  // namespace

void Canvas::SetRenderMode(RenderMode value) {
    if (value == mode) return;
    // Read before the mode changes: afterwards size() would return the old sizeDelta instead of
    // the size on screen.
    Vec2 current = size();
    mode = value;
    if (mode == RenderMode::WorldSpace)
        if (auto* rt = GetComponent<RectTransform>()) rt->sizeDelta = current;
}

Vec2 Canvas::screenSize() const { return GetEngine().platform().screenSize; }

float Canvas::scaleFactor() const {
    Vec2 screen = screenSize();
    // A zero side would send log2 to infinity, and size() divides by this result.
    if (screen.x <= 0 || screen.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0)
        return 1;
    float logW = std::log2(screen.x / referenceResolution.x);
    float logH = std::log2(screen.y / referenceResolution.y);
    // With ratios 2 and 1 and a match of 0.5, this gives 2^0.5, about 1.41.
    return std::exp2(logW + (logH - logW) * matchWidthOrHeight);
}

Vec2 Canvas::size() const {
    if (mode == RenderMode::ScreenSpace) return screenSize() / scaleFactor();
    if (auto* rt = GetComponent<RectTransform>()) return rt->sizeDelta;
    return referenceResolution;
}

Vec2 Canvas::pivot() const {
    if (mode == RenderMode::WorldSpace)
        if (auto* rt = GetComponent<RectTransform>()) return rt->pivot;
    return {0.5f, 0.5f};
}

Affine2D Canvas::CanvasToScreen() const {
    if (mode == RenderMode::ScreenSpace) return Affine2D::Scaling({scaleFactor(), scaleFactor()});
    Vec2 s = size(), p = pivot();
    Affine2D canvasToLocal = Affine2D::Translation({-p.x * s.x, -p.y * s.y});
    // Applied right to left: the pivot moves to the origin, since the Transform places the pivot,
    // not the corner.
    return worldToScreen * WorldMatrix(transform()) * canvasToLocal;
}

std::optional<Vec2> Canvas::ScreenToCanvas(Vec2 screen) const {
    auto inverse = CanvasToScreen().Inverse();
    if (!inverse) return std::nullopt;
    return inverse->Apply(screen);
}

UiPlacement Canvas::RootPlacement() const {
    Vec2 s = size(), p = pivot();
    UiPlacement out;
    // The rectangle is relative to the pivot: 1125 wide with pivot 0.5 starts at -562.5, and
    // toCanvas adds 562.5 back.
    out.rect = {-p.x * s.x, -p.y * s.y, s.x, s.y};
    out.toCanvas = Affine2D::Translation({p.x * s.x, p.y * s.y});
    out.toScreen = CanvasToScreen() * out.toCanvas;
    out.canvas = this;
    return out;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk goes on past a match, so an outer canvas replaces a nested one.
    for (const GameObject* o = &object; o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

}  // namespace engine::ui
