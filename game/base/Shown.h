#pragma once
// Shows or hides a part of a screen that the scene may not have built: a missing object or
// component is skipped, so a controller can switch its parts without a null check at each.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

inline void SetShown(engine::GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

template <class C>
void SetShown(C* component, bool shown) {
    if (component) component->gameObject().SetActive(shown);
}
