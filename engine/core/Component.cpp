/*
 * Forwards a component's requests to its owning object and that object's scene. The owner pointer
 * is set by GameObject::Attach after construction, so a component's constructor must not use these
 * calls.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return owner->transform; }
Scene& Component::scene() const { return owner->scene(); }
Engine& Component::GetEngine() const { return owner->scene().engine(); }

bool Component::isActiveAndEnabled() const {
    return isEnabled && !destroyed && owner->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (isEnabled == value) return;
    // Changed before the scene is called, so code run from there already reads the new state.
    isEnabled = value;
    // A disabled component keeps its routines; only deactivating the object stops them.
    if (value)
        scene().EnableIfActive(*this);
    else
        scene().CallDisable(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    return scene().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(RoutineId id) { scene().StopRoutine(id); }
void Component::StopAllRoutines() { scene().StopRoutines(*this); }

}  // namespace engine
