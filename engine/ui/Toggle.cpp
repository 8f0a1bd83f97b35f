/*
 * Holds an on/off state and keeps the graphic in step with it. Clicks and both setters go through
 * Set, which applies the group's rules before anything changes.
 */
#include "engine/ui/Toggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!on);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowGraphic();
}

void Toggle::Set(bool value, bool notify) {
    bool grouped = group && group->isActiveAndEnabled() && isActiveAndEnabled();
    // Still on here, this toggle is in ActiveToggles itself and must be skipped in the count.
    if (grouped && !value && on && !group->allowSwitchOff) {
        bool anotherOn = false;
        for (Toggle* t : group->ActiveToggles()) anotherOn = anotherOn || t != this;
        if (!anotherOn) return;
    }
    if (on == value) return;
    on = value;
    ShowGraphic();
    // The others' listeners hear false before this toggle's hear true.
    if (grouped && on) group->NotifyToggleOn(*this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() const {
    if (graphic) graphic->SetEnabled(on);
}

}  // namespace engine::ui
