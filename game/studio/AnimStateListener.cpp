/*
 * Passes an animation event to the first CharacterManager found on the listener's own object or up
 * its parents, if there is one.
 */
#include "game/studio/AnimStateListener.h"

#include "engine/core/GameObject.h"
#include "game/studio/CharacterManager.h"

void AnimStateListener::AnimState(int evnt) {
    for (engine::GameObject* object = &gameObject(); object; object = object->parent()) {
        if (auto* manager = object->GetComponent<CharacterManager>()) {
            manager->AnimStateReceive(evnt);
            return;
        }
    }
}
