/*
 * Raises the press events ahead of the Button handlers, with clicked remembering an accepted press
 * so that its end is raised once, whether exit or release comes first.
 */
#include "game/drawing/PointerListener.h"

void PointerListener::OnPointerDown(const engine::ui::PointerEvent& event) {
    if (IsInteractable()) {
        onPointerDown.Invoke();
        clicked = true;
    } else {
        // A refused press raises the exit at once.
        clicked = false;
        onPointerExit.Invoke();
    }
    Button::OnPointerDown(event);
}

void PointerListener::OnPointerExit(const engine::ui::PointerEvent& event) {
    if (clicked) {
        onPointerExit.Invoke();
        clicked = false;
    }
    Button::OnPointerExit(event);
}

void PointerListener::OnPointerUp(const engine::ui::PointerEvent& event) {
    if (clicked) {
        onPointerExit.Invoke();
        clicked = false;
    }
    Button::OnPointerUp(event);
}
