#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

}  // namespace engine::ui
