#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {
// Calls visit for every enabled group that has a say at the object, nearest first.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit&& visit) {
    for (const GameObject* o = &object; o; o = o->parent()) {
        bool stop = false;
        o->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            visit(*g);
            stop = stop || g->ignoreParentGroups;
        });
        if (stop) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1;
    // Clamping comes before multiplying: alphas of 0.5 and 2 give 0.5, not 1.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= mathf::Clamp01(g.alpha); });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable; });
    return allowed;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts; });
    return blocks;
}

}  // namespace engine::ui
