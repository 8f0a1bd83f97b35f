#pragma once
// Fades, locks or lets input through a whole subtree at once.
//   alpha           multiplies the alpha of everything below (groups multiply up the tree)
//   interactable    false makes every control below refuse input, whatever its own flag
//   blocksRaycasts  false lets the pointer pass through everything below
// A group with ignoreParentGroups stops the walk: the groups above it have no say below it.
// A disabled group component has no effect.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of the groups on the object and its ancestors.
    static float AlphaAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static bool BlocksRaycastsAt(const GameObject& object);
};

}  // namespace engine::ui
