#pragma once
// What the event system tells the objects under the pointer, and how it finds who hears it.
//
// An event goes to the object hit by the pointer or, if no active and enabled component there
// handles that kind of event, to its nearest ancestor with one; every such component on that
// one object hears it. So a label on a button lets the press through to the button, and a drag
// that starts on a button inside a scroll view reaches the scroll view.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector.h"

namespace engine::ui {

// The event data is transient. Do not store a reference to it.
struct PointerEvent {
    Vec2 position;                      // screen pixels, origin bottom-left
    Vec2 delta;                         // since the previous pointer event
    Vec2 pressPosition;                 // where the pointer went down
    GameObject* target = nullptr;       // under the pointer now (nullptr: nothing)
    GameObject* pressTarget = nullptr;  // under the pointer when it went down
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEvent& event) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    // Sent to whoever heard the press, wherever the pointer is released.
    virtual void OnPointerUp(const PointerEvent& event) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // Sent on release when the pointer is over the same handler that heard the press.
    virtual void OnPointerClick(const PointerEvent& event) = 0;
};

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEvent& event) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    // Also sent when the pointer is lifted: a finger that leaves the glass leaves the object.
    virtual void OnPointerExit(const PointerEvent& event) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // At the press, before any movement: a chance to stop earlier motion.
    virtual void OnInitializePotentialDrag(const PointerEvent& /*event*/) {}
    // Once the pointer has moved past the event system's drag threshold.
    virtual void OnBeginDrag(const PointerEvent& event) = 0;
    virtual void OnDrag(const PointerEvent& event) = 0;
    virtual void OnEndDrag(const PointerEvent& event) = 0;
};

// The active and enabled components of one object that handle H, in component order.
template <class H>
std::vector<H*> HandlersOn(const GameObject& object) {
    std::vector<H*> out;
    for (Component* c : object.GetComponents<Component>())
        if (auto* h = dynamic_cast<H*>(c); h && c->isActiveAndEnabled()) out.push_back(h);
    return out;
}

// The object itself or its nearest ancestor that has a handler of H; nullptr for none.
template <class H>
GameObject* FindHandlerObject(GameObject* object) {
    for (GameObject* o = object; o; o = o->parent())
        if (!HandlersOn<H>(*o).empty()) return o;
    return nullptr;
}

}  // namespace engine::ui
