#pragma once
// A control that runs its onClick listeners when the player presses and releases it: the
// release must come over the same button that took the press, the button must be interactable
// then, and a drag that a scroll view takes over cancels the press.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Button : public Selectable, public PointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(const PointerEvent& event) override;
};

}  // namespace engine::ui
