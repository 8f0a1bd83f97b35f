#include "engine/ui/ElementOrder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"

namespace engine::ui {

namespace {

struct Walk {
    const Canvas* canvas;
    const ElementOrder::Visitor& visit;

    // Folds the object's own groups into what its parent passed down.
    static void ApplyGroups(const GameObject& o, float& alpha, bool& blocks) {
        o.ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
            if (g->enabled() && g->ignoreParentGroups) {
                alpha = 1;
                blocks = true;
            }
        });
        o.ForEachComponent<CanvasGroup>([&](const CanvasGroup* g) {
            if (g->enabled()) {
                alpha *= mathf::Clamp01(g->alpha);
                blocks = blocks && g->blocksRaycasts;
            }
        });
    }

    void Object(GameObject& o, const UiPlacement& placement, float alpha, bool blocks,
                std::optional<Rect> clip) const {
        o.ForEachComponent<Graphic>([&](Graphic* g) {
            if (!g->enabled()) return;
            UiElement e;
            e.canvas = canvas;
            e.graphic = g;
            e.placement = placement;
            e.groupAlpha = alpha;
            e.color = {g->color.r * g->tint.r, g->color.g * g->tint.g, g->color.b * g->tint.b,
                       g->color.a * g->tint.a * alpha};
            e.blocksRaycasts = blocks;
            e.clip = clip;
            visit(e);
        });
        if (auto* mask = o.GetComponent<RectMask>(); mask && mask->enabled()) {
            Rect own = placement.ScreenRect();
            clip = clip ? Intersect(*clip, own) : own;
        }
        for (GameObject* child : o.children()) {
            if (!child->activeSelf()) continue;
            float childAlpha = alpha;
            bool childBlocks = blocks;
            ApplyGroups(*child, childAlpha, childBlocks);
            Object(*child, RectTransform::PlaceChild(placement, *child), childAlpha, childBlocks,
                   clip);
        }
    }

    static Rect Intersect(const Rect& a, const Rect& b) {
        float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
        // Rectangles that do not meet give a zero size, not a negative one: x spans 0..10 and
        // 20..30 give x0 = 20, x1 = 10 and width 0.
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
};

void FindCanvases(GameObject& o, std::vector<Canvas*>& out) {
    if (!o.activeSelf()) return;
    if (auto* c = o.GetComponent<Canvas>()) {
        if (c->enabled()) out.push_back(c);
        // A disabled canvas ends the search too, so canvases nested below it are not listed.
        return;
    }
    for (GameObject* child : o.children()) FindCanvases(*child, out);
}

int ModeRank(const Canvas& c) { return c.renderMode() == RenderMode::WorldSpace ? 0 : 1; }

}  // namespace

bool UiElement::Hit(Vec2 screen) const {
    // Alpha plays no part here: a fully faded graphic can still be hit.
    if (!graphic || !graphic->raycastTarget || !blocksRaycasts) return false;
    if (clip && !clip->Contains(screen)) return false;
    return placement.ContainsScreenPoint(screen);
}

std::vector<Canvas*> ElementOrder::Canvases(const Scene& scene) {
    std::vector<Canvas*> out;
    for (GameObject* root : scene.Roots()) FindCanvases(*root, out);
    // Has to be stable, so that canvases of equal rank and sortingOrder keep the order they were
    // found in.
    std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (ModeRank(*a) != ModeRank(*b)) return ModeRank(*a) < ModeRank(*b);
        return a->sortingOrder < b->sortingOrder;
    });
    return out;
}

void ElementOrder::VisitCanvas(const Canvas& canvas, const Visitor& visit) {
    GameObject& root = canvas.gameObject();
    if (!root.activeInHierarchy() || !canvas.enabled()) return;
    // Object folds in groups only for children, so the root's own groups and those above it must
    // be taken in here.
    float alpha = CanvasGroup::AlphaAt(root);
    bool blocks = CanvasGroup::BlocksRaycastsAt(root);
    Walk{&canvas, visit}.Object(root, canvas.RootPlacement(), alpha, blocks, std::nullopt);
}

void ElementOrder::Visit(const Scene& scene, const Visitor& visit) {
    for (const Canvas* c : Canvases(scene)) VisitCanvas(*c, visit);
}

std::vector<UiElement> ElementOrder::Collect(const Scene& scene) {
    std::vector<UiElement> out;
    Visit(scene, [&](const UiElement& e) { out.push_back(e); });
    return out;
}

}  // namespace engine::ui
