#pragma once
// The common part of the controls the player presses (buttons, toggles, sliders): whether
// they take input, whether they are held down, and the tint of their picture.
//
// A control takes input when its own interactable flag is set and every canvas group above
// allows interaction. It still hears pointer events when it does not (a subclass may want to
// know); it only refuses to act on them. It shows as pressed while the pointer that went down
// on it is held and still over it.
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class Graphic;

enum class SelectionState { Normal, Pressed, Disabled };
enum class Transition { None, ColorTint };

// The tints a control gives its target graphic in each state.
struct ColorBlock {
    Color normalColor = Color::White();
    Color pressedColor{0.784f, 0.784f, 0.784f, 1};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
    float colorMultiplier = 1;
};

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
public:
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    // The picture that shows the state; nullptr means the Graphic on the same object.
    Graphic* targetGraphic = nullptr;

    bool IsInteractable() const;
    bool pressed() const { return IsInteractable() && isPointerDown && isPointerInside; }
    bool pointerInside() const { return isPointerInside; }
    bool pointerDown() const { return isPointerDown; }
    SelectionState currentState() const;
    Color CurrentTint() const;

    // Subclasses that override these call them too, for the ordinary behaviour.
    void OnPointerDown(const PointerEvent& event) override;
    void OnPointerUp(const PointerEvent& event) override;
    void OnPointerEnter(const PointerEvent& event) override;
    void OnPointerExit(const PointerEvent& event) override;

protected:
    void OnDisable() override;
    // Keeps the tint in step with interactable flags changed by code during the frame.
    void LateUpdate() override;
    Graphic* TargetGraphic() const;
    void ApplyTint() const;

private:
    bool isPointerDown = false;
    bool isPointerInside = false;
};

}  // namespace engine::ui
