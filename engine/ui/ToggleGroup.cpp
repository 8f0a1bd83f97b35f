/*
 * Finds its toggles by searching the scene on each call, and turns them off either through
 * Toggle::Set or, when another was just turned on, directly.
 */
#include "engine/ui/ToggleGroup.h"

#include "engine/core/Scene.h"
#include "engine/ui/Toggle.h"

namespace engine::ui {

std::vector<Toggle*> ToggleGroup::Toggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : scene().FindAll<Toggle>())
        if (t->group == this) out.push_back(t);
    return out;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : Toggles())
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool allowed = allowSwitchOff;
    // Without this, Set would refuse to turn off the last toggle that is on.
    allowSwitchOff = true;
    for (Toggle* t : Toggles()) t->Set(false, notify);
    allowSwitchOff = allowed;
}

void ToggleGroup::NotifyToggleOn(Toggle& toggle, bool notify) {
    for (Toggle* t : Toggles())
        if (t != &toggle && t->isOn()) {
            // Written directly, since Set could refuse the change.
            t->on = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

}  // namespace engine::ui
