#pragma once
// Makes its toggles a choice of one: the toggles whose group field points here. It keeps no
// list of its own, so a destroyed toggle can never be left behind in one.
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

class Toggle;

class ToggleGroup : public Component {
public:
    bool allowSwitchOff = false;

    // The scene's toggles in this group, in creation order.
    std::vector<Toggle*> Toggles() const;
    std::vector<Toggle*> ActiveToggles() const;  // those that are on
    bool AnyTogglesOn() const { return !ActiveToggles().empty(); }
    void SetAllTogglesOff(bool notify = true);
    // Turns every other toggle of the group off.
    void NotifyToggleOn(Toggle& toggle, bool notify = true);
};

}  // namespace engine::ui
