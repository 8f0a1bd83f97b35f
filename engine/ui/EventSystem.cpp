/*
 * Turns the pointer's state into handler calls. Each Update drops pointers to objects that are
 * gone, then runs Press, Move and Release as the button state asks, in that order. Press picks the
 * objects that will hear the rest of the gesture, Move keeps the hover chain current and may start
 * a drag, and Release ends both. The stored positions link these steps from frame to frame. Aim
 * changes no state and predicts where a tap would go by the same handler lookups.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine::ui {

namespace {

// Calls every handler of H on the object; the handlers are gathered first, so a handler that
// adds or removes components does not disturb the call.
template <class H, class Call>
void Send(GameObject* object, Call&& call) {
    // Lets callers pass on a failed handler lookup or a cleared pointer without checking it.
    if (!object) return;
    for (H* h : HandlersOn<H>(*object)) call(*h);
}

std::vector<GameObject*> Chain(GameObject* leaf) {
    std::vector<GameObject*> chain;
    for (GameObject* o = leaf; o; o = o->parent()) chain.push_back(o);
    return chain;
}

bool Contains(const std::vector<GameObject*>& list, const GameObject* o) {
    return std::find(list.begin(), list.end(), o) != list.end();
}

}  // namespace

std::vector<UiElement> EventSystem::RaycastAll(Vec2 screen) const {
    std::vector<UiElement> hits;
    for (const UiElement& e : ElementOrder::Collect(scene()))
        if (e.Hit(screen)) hits.push_back(e);
    // Elements come in drawing order, so reversing puts the topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    GameObject* top = nullptr;
    ElementOrder::Visit(scene(), [&](const UiElement& e) {
        // Later elements draw on top, so the last hit to overwrite this wins.
        if (e.Hit(screen)) top = &e.graphic->gameObject();
    });
    return top;
}

PointerEvent EventSystem::Event(Vec2 position, GameObject* target) const {
    PointerEvent e;
    e.position = position;
    // Measured from lastPosition, so the event must be built before that is updated; Press updates
    // it first and so reports a zero delta.
    e.delta = position - lastPosition;
    e.pressPosition = pressPosition;
    e.target = target;
    e.pressTarget = pressTarget;
    e.dragging = isDragging;
    return e;
}

void EventSystem::Update() {
    // Must come first, since the steps below send to the stored raw pointers.
    ForgetDeadObjects();
    const Input& in = GetEngine().input();
    Vec2 position = in.mousePosition();
    // A tap may go down and up within one frame: it is pressed, then released.
    if (in.GetMouseButtonDown(0)) Press(position);
    // Also runs in the release frame, so the final stretch of motion can still begin or continue a
    // drag before Release ends it.
    if (in.GetMouseButton(0) || in.GetMouseButtonUp(0)) Move(position);
    if (in.GetMouseButtonUp(0)) Release(position);
}

void EventSystem::Press(Vec2 position) {
    lastPosition = position;
    pressPosition = position;
    GameObject* target = RaycastTop(position);
    pressTarget = target;
    clicked = nullptr;
    isDragging = false;
    PointerEvent e = Event(position, target);
    Hover(target, e);
    // Without a down handler, the nearest click handler is remembered but not called, so that
    // Release can match it.
    press = FindHandlerObject<PointerDownHandler>(target);
    if (press)
        Send<PointerDownHandler>(press, [&](PointerDownHandler& h) { h.OnPointerDown(e); });
    else
        press = FindHandlerObject<PointerClickHandler>(target);
    eligibleForClick = true;
    drag = FindHandlerObject<DragHandler>(target);
    Send<DragHandler>(drag, [&](DragHandler& h) { h.OnInitializePotentialDrag(e); });
}

void EventSystem::Move(Vec2 position) {
    // A drag goes on even when the pointer rests, which keeps hover right if objects move beneath
    // it.
    if (position == lastPosition && !isDragging) return;
    GameObject* target = RaycastTop(position);
    PointerEvent e = Event(position, target);
    Hover(target, e);
    // The straight distance from the press counts, not the path travelled: with a threshold of 10,
    // an offset of (6, 8) begins the drag.
    if (drag && !isDragging && (position - pressPosition).Length() >= dragThreshold) {
        isDragging = true;
        // The event was built before the drag began, so its copy of the flag is set by hand.
        e.dragging = true;
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnBeginDrag(e); });
        // When one object handles both, the press stays and a release over it still clicks.
        if (press != drag) CancelPress(e);
    }
    // The frame that begins a drag can send OnDrag as well, right after OnBeginDrag.
    if (isDragging && e.delta != Vec2{})
        Send<DragHandler>(drag, [&](DragHandler& h) { h.OnDrag(e); });
    lastPosition = position;
}

void EventSystem::Release(Vec2 position) {
    GameObject* target = RaycastTop(position);
    PointerEvent e = Event(position, target);
    GameObject* pressed = press;
    // Cleared before any handler runs, so pressedObject() is already nullptr inside them.
    press = nullptr;
    Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(e); });
    // The click lookup must lead back to the object that took the press. A child with only a down
    // handler inside a button takes the press, but the lookup finds the button, so nothing is
    // clicked.
    if (pressed && eligibleForClick && FindHandlerObject<PointerClickHandler>(target) == pressed) {
        clicked = pressed;
        Send<PointerClickHandler>(pressed, [&](PointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (isDragging) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(e); });
    drag = nullptr;
    pressTarget = nullptr;
    isDragging = false;
    eligibleForClick = false;
    Hover(nullptr, e);
    lastPosition = position;
}

void EventSystem::CancelPress(const PointerEvent& event) {
    GameObject* pressed = press;
    press = nullptr;
    pressTarget = nullptr;
    eligibleForClick = false;
    Send<PointerUpHandler>(pressed, [&](PointerUpHandler& h) { h.OnPointerUp(event); });
}

// Compares the old and new ancestor chains and notifies only the difference, exits leaf first and
// enters outermost first. Moving from A/B to A/C sends exit to B and enter to C, while A hears
// nothing.
void EventSystem::Hover(GameObject* target, const PointerEvent& event) {
    std::vector<GameObject*> next = Chain(target);
    std::vector<GameObject*> previous = std::move(hovered);
    hovered = next;
    for (GameObject* o : previous)
        if (!Contains(next, o))
            Send<PointerExitHandler>(o, [&](PointerExitHandler& h) { h.OnPointerExit(event); });
    for (auto it = next.rbegin(); it != next.rend(); ++it)
        if (!Contains(previous, *it))
            Send<PointerEnterHandler>(*it,
                                      [&](PointerEnterHandler& h) { h.OnPointerEnter(event); });
}

// Ends a gesture in progress without a click: up, then end of drag, then exits.
void EventSystem::OnDisable() {
    PointerEvent e = Event(lastPosition, nullptr);
    ForgetDeadObjects();
    CancelPress(e);
    if (isDragging) Send<DragHandler>(drag, [&](DragHandler& h) { h.OnEndDrag(e); });
    drag = nullptr;
    isDragging = false;
    Hover(nullptr, e);
}

// Only compares the address with the scene's objects and never reads through it, so it can be
// asked about an object already freed.
bool EventSystem::Alive(const GameObject* object) const {
    if (!object) return false;
    for (const auto& o : scene().Objects())
        if (o.get() == object) return !o->destroyed();
    return false;
}

void EventSystem::ForgetDeadObjects() {
    if (press && !Alive(press)) press = nullptr;
    if (pressTarget && !Alive(pressTarget)) pressTarget = nullptr;
    if (drag && !Alive(drag)) {
        drag = nullptr;
        // The drag ends silently here, as no object is left to hear OnEndDrag.
        isDragging = false;
    }
    hovered.erase(
        std::remove_if(hovered.begin(), hovered.end(), [this](GameObject* o) { return !Alive(o); }),
        hovered.end());
}

namespace {

// The object that hears a press on the target, as Press picks it.
GameObject* PressReceiver(GameObject* target) {
    GameObject* down = FindHandlerObject<PointerDownHandler>(target);
    return down ? down : FindHandlerObject<PointerClickHandler>(target);
}

std::string At(Vec2 p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + ", " +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

}  // namespace

// The checks run in order and the first failure returns, so point stays at its default unless the
// object is active, has a click handler and is interactable.
EventSystem::TapAim EventSystem::Aim(GameObject& object) const {
    TapAim aim;
    if (!object.activeInHierarchy()) {
        aim.blocked = object.Path() + " is not active";
        return aim;
    }
    aim.handler = FindHandlerObject<PointerClickHandler>(&object);
    if (!aim.handler) {
        aim.blocked = object.Path() + " has nothing to tap";
        return aim;
    }
    auto controls = aim.handler->GetComponents<Selectable>();
    // One interactable control is enough, and a handler without any Selectable passes.
    if (!controls.empty() &&
        std::none_of(controls.begin(), controls.end(),
                     [](const Selectable* s) { return s->IsInteractable(); })) {
        aim.blocked = aim.handler->Path() + " is not interactable";
        return aim;
    }
    aim.point = RectTransform::PlacementOf(object).ScreenRect().center();
    Vec2 screen = GetEngine().platform().screenSize;
    if (!Rect{0, 0, screen.x, screen.y}.Contains(aim.point)) {
        aim.blocked = object.Path() + " is off screen: its centre " + At(aim.point) +
                      " lies outside the " + std::to_string(static_cast<int>(screen.x)) + " x " +
                      std::to_string(static_cast<int>(screen.y)) + " screen";
        return aim;
    }
    GameObject* hit = RaycastTop(aim.point);
    if (!hit) {
        aim.blocked = "nothing takes a tap at " + At(aim.point) + ": " + object.Path() +
                      " does not catch the pointer there";
        return aim;
    }
    GameObject* receiver = PressReceiver(hit);
    // Both halves of a tap must reach the handler: the press as Press assigns it, and the click as
    // Release looks it up.
    if (receiver != aim.handler || FindHandlerObject<PointerClickHandler>(hit) != aim.handler) {
        aim.blocked = hit->Path() + " takes the tap at " + At(aim.point);
        // Names the receiver only when an ancestor of the hit object hears the press.
        if (receiver && receiver != hit) aim.blocked += " (for " + receiver->Path() + ")";
        aim.blocked += ", not " + aim.handler->Path();
    }
    return aim;
}

}  // namespace engine::ui
