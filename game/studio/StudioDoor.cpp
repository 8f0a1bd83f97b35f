/*
 * Measures the customers against the threshold each frame and switches the open-door picture to
 * match, keeping no state between frames.
 */
#include "game/studio/StudioDoor.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/studio/CustomerModel.h"

bool StudioDoor::SomeoneInDoorway() const {
    if (!customers) return false;
    for (engine::GameObject* customer : customers->children()) {
        if (!customer->activeInHierarchy()) continue;
        // A customer waiting unseen at the door (faded out) does not hold it open.
        engine::GameObject* body = customer->Find("Body");
        auto* renderer = body ? body->GetComponent<engine::SpriteRenderer>() : nullptr;
        // The negated comparison also counts a NaN alpha as unseen.
        if (!renderer || !(renderer->color.a > 0.01f)) continue;
        const auto& at = customer->transform.localPosition;
        float dx = at.x - CustomerModel::doorOffset.x;
        float dy = at.y - CustomerModel::doorOffset.y;
        // Distance is straight-line: offsets of 0.8 and 0.6 give 1.0, within reach.
        if (std::sqrt(dx * dx + dy * dy) < reach) return true;
    }
    return false;
}

void StudioDoor::Refresh() {
    if (!open) return;
    bool wanted = SomeoneInDoorway();
    // SetActive is called only on a change.
    if (open->activeSelf() != wanted) open->SetActive(wanted);
}
