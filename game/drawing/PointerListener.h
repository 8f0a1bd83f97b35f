#pragma once
// A button that also says when a press on it begins and when that press ends, by the pointer
// leaving it or being lifted. The drawing screen's cancel area is one: pressing it closes the
// colour panel, and ends the first tutorial step.
//
// A press on a listener that does not take input raises onPointerExit instead of
// onPointerDown, so whoever waits for the end of a press is never left waiting.
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

class PointerListener : public engine::ui::Button {
public:
    engine::ui::UiEvent<> onPointerDown;
    engine::ui::UiEvent<> onPointerExit;
    // A press that began on this listener has not ended yet.
    bool clicked = false;

    void OnPointerDown(const engine::ui::PointerEvent& event) override;
    void OnPointerExit(const engine::ui::PointerEvent& event) override;
    void OnPointerUp(const engine::ui::PointerEvent& event) override;
};
