/*
 * Keeps two pointer flags, derives the control's state from them and from whether it may take
 * input, and writes the matching tint to its graphic. The handlers change a flag and apply the
 * tint at once, and LateUpdate applies it again, so a tint set on the graphic elsewhere does not
 * last.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::InteractableAt(gameObject());
}

SelectionState Selectable::currentState() const {
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed() ? SelectionState::Pressed : SelectionState::Normal;
}

Color Selectable::CurrentTint() const {
    // White is still written to the graphic, which clears a tint left by an earlier transition.
    if (transition == Transition::None) return Color::White();
    Color c = colors.normalColor;
    switch (currentState()) {
        case SelectionState::Normal:
            c = colors.normalColor;
            break;
        case SelectionState::Pressed:
            c = colors.pressedColor;
            break;
        case SelectionState::Disabled:
            c = colors.disabledColor;
            break;
    }
    float k = colors.colorMultiplier;
    // A multiplier can brighten a colour only up to 1: 0.784 times 2 is 1.568 and becomes 1.
    auto cap = [](float v) { return v > 1 ? 1.0f : v; };
    return {cap(c.r * k), cap(c.g * k), cap(c.b * k), cap(c.a * k)};
}

void Selectable::OnPointerDown(const PointerEvent&) {
    isPointerDown = true;
    ApplyTint();
}

void Selectable::OnPointerUp(const PointerEvent&) {
    isPointerDown = false;
    ApplyTint();
}

void Selectable::OnPointerEnter(const PointerEvent&) {
    isPointerInside = true;
    ApplyTint();
}

void Selectable::OnPointerExit(const PointerEvent&) {
    isPointerInside = false;
    ApplyTint();
}

void Selectable::OnDisable() {
    // Without this, a control disabled while held could still look pressed when enabled again.
    isPointerDown = false;
    isPointerInside = false;
    ApplyTint();
}

void Selectable::LateUpdate() { ApplyTint(); }

Graphic* Selectable::TargetGraphic() const {
    return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

void Selectable::ApplyTint() const {
    if (Graphic* g = TargetGraphic()) g->tint = CurrentTint();
}

}  // namespace engine::ui
