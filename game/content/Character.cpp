/*
 * Looks up tattoo renderers by index, giving null outside the list, and hands the animator its
 * override controller at start.
 */
#include "game/content/Character.h"

#include "engine/anim/Animator.h"
#include "engine/gfx/SpriteRenderer.h"

engine::SpriteRenderer* Character::GetTattoo(int index) const {
    if (index < 0 || index >= TattoosCount()) return nullptr;
    return tattoos[static_cast<size_t>(index)];
}

void Character::Start() {
    if (anim) anim->SetOverrideController(charAnimation);
}
