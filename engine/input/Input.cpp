/*
 * Raw events collect in one queue, and BeginFrame applies them in order to build the frame's
 * pointer, key, scroll and touch state, then empties the queue. The getters read that built state,
 * so a queued event has no visible effect until the next BeginFrame. HoldWhilePaused cuts the
 * queue down to releases and leaves the built state alone.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::QueuePointerDown(Vec2 p) { queue.push_back({Event::Kind::Down, p}); }
void Input::QueuePointerMove(Vec2 p) { queue.push_back({Event::Kind::Move, p}); }
void Input::QueuePointerUp() { queue.push_back({Event::Kind::Up, {}}); }
void Input::QueueKey(Key key) { queue.push_back({Event::Kind::Key, {}, key}); }
void Input::QueueSecondDown(Vec2 p) { queue.push_back({Event::Kind::SecondDown, p}); }
void Input::QueueSecondMove(Vec2 p) { queue.push_back({Event::Kind::SecondMove, p}); }
void Input::QueueSecondUp() { queue.push_back({Event::Kind::SecondUp, {}}); }
void Input::QueueScroll(float notches) {
    // NaN is the one value unequal to itself, so this drops it; added to the frame's sum, it would
    // turn the whole sum into NaN.
    if (notches == notches) queue.push_back({Event::Kind::Scroll, {}, Key::Escape, notches});
}

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
}

void Input::HoldWhilePaused() {
    auto any = [this](Event::Kind kind) {
        return std::any_of(queue.begin(), queue.end(),
                           [kind](const Event& e) { return e.kind == kind; });
    };
    // Both flags must be read before the clear. However many releases were queued, one of each
    // kind goes back, and the next paused call finds it again.
    bool released = any(Event::Kind::Up);
    bool secondReleased = any(Event::Kind::SecondUp);
    queue.clear();
    if (released) queue.push_back({Event::Kind::Up, {}});
    if (secondReleased) queue.push_back({Event::Kind::SecondUp, {}});
}

void Input::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    keysDown.clear();
    scroll = 0;
    secondReleasedThisFrame = false;
    // Taken before the queue moves the pointer, so the touch's delta covers the whole frame's
    // movement.
    lastFramePointer = pointer;
    bool wasHeld = held;
    for (const Event& e : queue) {
        switch (e.kind) {
            case Event::Kind::Down:
                pointer = e.position;
                // A Down while already held moves the pointer but is not a new press.
                if (!held) pressedThisFrame = true;
                held = true;
                break;
            case Event::Kind::Move: pointer = e.position; break;
            case Event::Kind::Up:
                if (held) releasedThisFrame = true;
                held = false;
                break;
            case Event::Kind::Key: keysDown.push_back(e.key); break;
            case Event::Kind::SecondDown:
                second = e.position;
                secondHeld = true;
                break;
            case Event::Kind::SecondMove: second = e.position; break;
            case Event::Kind::SecondUp:
                if (secondHeld) secondReleasedThisFrame = true;
                secondHeld = false;
                break;
            case Event::Kind::Scroll: scroll += e.amount; break;
        }
    }
    queue.clear();
    if (!pressedThisFrame && !wasHeld) lastFramePointer = pointer;

    // The primary pointer doubles as touch 0, as on a phone.
    touches.clear();
    // The touch outlives the hold by one frame, so its Ended phase can be seen.
    if (held || releasedThisFrame) {
        Touch t;
        t.position = pointer;
        // A press may land far from the pointer's last position; that jump is not reported as
        // movement.
        t.deltaPosition = pressedThisFrame ? Vec2{} : pointer - lastFramePointer;
        if (pressedThisFrame && !held)
            t.phase = TouchPhase::Ended;  // began and ended within one frame
        else if (pressedThisFrame)
            t.phase = TouchPhase::Began;
        else if (releasedThisFrame)
            t.phase = TouchPhase::Ended;
        else
            t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        touches.push_back(t);
    }
    // With no primary touch this one sits at index 0, so tell fingers apart by fingerId, not by
    // index.
    if (secondHeld || secondReleasedThisFrame) {
        Touch t;
        t.fingerId = 1;
        t.position = second;
        t.phase = secondHeld ? TouchPhase::Moved : TouchPhase::Ended;
        touches.push_back(t);
    }
}

}  // namespace engine
