#pragma once
// Turns the engine's primary pointer into UI events, once a frame in its Update:
//   press    down to the topmost raycast target under the pointer (or its nearest ancestor
//            that handles it); the same object later hears up, wherever the pointer is then
//   move     enter / exit as the pointer crosses objects while held; drag once it has moved
//            dragThreshold pixels from the press; a drag taken by another object than the
//            pressed one (a scroll view) cancels the press: up now, and no click
//   release  up, then click if the pointer is over the handler that took the press, then
//            end of drag, then exit: a lifted finger is over nothing
// Hit testing uses ElementOrder, so the pointer finds what the renderer draws on top.
// A scene needs one event system.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/ui/ElementOrder.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {

class EventSystem : public Component {
public:
    // Screen pixels the pointer must move from the press before a drag begins.
    float dragThreshold = 10;

    // The object of the topmost raycast target under the point; nullptr for none.
    GameObject* RaycastTop(Vec2 screen) const;
    // Every element the point hits, topmost first.
    std::vector<UiElement> RaycastAll(Vec2 screen) const;

    // The object that took the current press (nullptr when none, or when a drag cancelled it).
    GameObject* pressedObject() const { return press; }
    GameObject* dragObject() const { return drag; }
    bool dragging() const { return isDragging; }

    // Where a finger must touch to tap the object, and whether a tap there would reach it.
    struct TapAim {
        Vec2 point;                     // the centre of the object's rectangle, screen pixels
        GameObject* handler = nullptr;  // the object whose click handlers the tap must reach
        std::string blocked;            // what stops the tap; empty when it would reach handler
    };
    // Hit-tests the centre of the object's rectangle as a press there would be: the tap is
    // blocked when the object is inactive, has no click handler, is not interactable (its own
    // flag, or a canvas group above), lies off screen, or when the press there would go to
    // anything else (a cover on top, or nothing under a canvas group that lets the pointer
    // through). The reason names what took the tap.
    TapAim Aim(GameObject& object) const;

    // The object whose click handlers the last release called, since the last press; nullptr
    // when that release clicked nothing. For comparison only: the object may be gone.
    const GameObject* lastClicked() const { return clicked; }

protected:
    void Update() override;
    void OnDisable() override;

private:
    PointerEvent Event(Vec2 position, GameObject* target) const;
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void CancelPress(const PointerEvent& event);
    void Hover(GameObject* target, const PointerEvent& event);
    // Objects destroyed since the last frame are gone from memory; let go of them.
    void ForgetDeadObjects();
    bool Alive(const GameObject* object) const;

    GameObject* press = nullptr;        // heard the press (down or click handler)
    GameObject* pressTarget = nullptr;  // was hit by the press
    GameObject* drag = nullptr;         // a drag handler found at the press
    std::vector<GameObject*> hovered;   // the hit object and its ancestors, leaf first
    bool eligibleForClick = false;
    bool isDragging = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
    // Heard the last click; compared, never read.
    const GameObject* clicked = nullptr;
};

}  // namespace engine::ui
