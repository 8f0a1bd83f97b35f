#pragma once
// What the day end and the offers share: the interface groups a pop-up fades out while it is
// up (invisible, and no tap reaches them) and brings back whole when it goes. Buttons are
// shown and hidden with SetShown (game/base/Shown.h).
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace Popup {

inline void FadeOut(const std::vector<engine::ui::CanvasGroup*>& groups) {
    for (engine::ui::CanvasGroup* group : groups) {
        if (!group) continue;
        group->interactable = false;
        group->alpha = 0;
        group->blocksRaycasts = false;
    }
}

inline void Restore(const std::vector<engine::ui::CanvasGroup*>& groups) {
    for (engine::ui::CanvasGroup* group : groups) {
        if (!group) continue;
        group->interactable = true;
        group->alpha = 1;
        group->blocksRaycasts = true;
    }
}

}  // namespace Popup
