/*
 * Turns tattoo indices into skin areas and their surrounding pictures, null when out of range, and
 * applies the customer's clips at start.
 */
#include "game/content/Character.h"

#include "engine/anim/Animator.h"
#include "engine/gfx/SpriteRenderer.h"

engine::SpriteRenderer* Character::GetTattoo(int index) const {
    if (index < 0 || index >= TattoosCount()) return nullptr;
    return tattoos[static_cast<size_t>(index)];
}

const Character::BodyAround* Character::TattooBodyAround() const {
    // `bodyAround` has its own length: with two areas but one entry here, index 1 gives none.
    if (tattooIndex < 0 || static_cast<size_t>(tattooIndex) >= bodyAround.size()) return nullptr;
    return &bodyAround[static_cast<size_t>(tattooIndex)];
}

void Character::Start() {
    if (anim) anim->SetOverrideController(charAnimation);
}
