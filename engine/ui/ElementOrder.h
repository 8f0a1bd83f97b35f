#pragma once
// The UI in drawing order, with everything the renderer needs to draw each graphic and the
// event system needs to hit-test it, so the two cannot disagree.
//
// Order: root canvases (the topmost Canvas of each active tree) sorted world-space first, then
// screen-space, each by sortingOrder, ties in the scene's order; within a canvas, depth first:
// an object's graphics, then its children in sibling order. Later draws on top. Inactive
// objects and their subtrees, and disabled canvases and graphics, are left out. Graphics whose
// alpha comes to 0 are still visited; the renderer may skip them. A visitor looks and draws;
// it adds no component to the tree it is shown.
#include <functional>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Scene;
}

namespace engine::ui {

class Canvas;
class Graphic;

struct UiElement {
    const Canvas* canvas = nullptr;
    Graphic* graphic = nullptr;
    UiPlacement placement;
    // The product of the canvas groups' alphas above the graphic.
    float groupAlpha = 1;
    // The graphic's colour × its tint, with groupAlpha applied to the alpha.
    Color color;
    // False under a canvas group that lets the pointer through.
    bool blocksRaycasts = true;
    // Screen-pixel clip of the RectMasks above; nothing when unclipped.
    std::optional<Rect> clip;

    // Whether the pointer at this screen point hits the element.
    bool Hit(Vec2 screen) const;
};

class ElementOrder {
public:
    using Visitor = std::function<void(const UiElement&)>;

    static std::vector<Canvas*> Canvases(const Scene& scene);
    static void VisitCanvas(const Canvas& canvas, const Visitor& visit);
    static void Visit(const Scene& scene, const Visitor& visit);
    static std::vector<UiElement> Collect(const Scene& scene);
};

}  // namespace engine::ui
