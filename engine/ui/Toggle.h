#pragma once
// An on/off control: a click flips it. Its graphic (a check mark) is enabled exactly while it
// is on. In a group, turning one toggle on turns the others off, and unless the group allows
// switching off, the last toggle on cannot be turned off.
#include "engine/core/Signal.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public PointerClickHandler {
public:
    Signal<bool> onValueChanged;
    Graphic* graphic = nullptr;
    ToggleGroup* group = nullptr;

    bool isOn() const { return on; }
    // Tells onValueChanged when the value changes.
    void SetIsOn(bool value) { Set(value, true); }
    void SetIsOnWithoutNotify(bool value) { Set(value, false); }

    void OnPointerClick(const PointerEvent& event) override;

protected:
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool value, bool notify);
    void ShowGraphic() const;
    bool on = false;
};

}  // namespace engine::ui
