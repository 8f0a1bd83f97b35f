#pragma once
// The utility library's pointer listener: a button that reports the beginning of a press on it
// (onPointerDown), its release (onPointerUp, then onPointerExit) and its end by the pointer
// leaving (onPointerExit alone).
//
// A press on a listener that does not take input raises onPointerExit instead of
// onPointerDown, and no onPointerUp follows it.
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"

namespace VantorLibrary {

class PointerListener : public engine::ui::Button {
public:
    engine::Signal<> onPointerDown;
    engine::Signal<> onPointerExit;
    engine::Signal<> onPointerUp;
    // A press that began on this listener has not ended yet.
    bool clicked = false;

    void OnPointerDown(const engine::ui::PointerEvent& event) override;
    void OnPointerExit(const engine::ui::PointerEvent& event) override;
    void OnPointerUp(const engine::ui::PointerEvent& event) override;
};

}  // namespace VantorLibrary
