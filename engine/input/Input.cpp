#include "engine/input/Input.h"

#include <algorithm>

namespace engine {

void Input::QueuePointerDown(Vec2 p) { queue.push_back({Event::Kind::Down, p}); }
void Input::QueuePointerMove(Vec2 p) { queue.push_back({Event::Kind::Move, p}); }
void Input::QueuePointerUp() { queue.push_back({Event::Kind::Up, {}}); }
void Input::QueueKey(Key key) { queue.push_back({Event::Kind::Key, {}, key}); }

bool Input::GetKeyDown(Key key) const {
    return std::find(keysDown.begin(), keysDown.end(), key) != keysDown.end();
}

void Input::HoldWhilePaused() {
    bool released = std::any_of(queue.begin(), queue.end(),
                                [](const Event& e) { return e.kind == Event::Kind::Up; });
    queue.clear();
    if (released) queue.push_back({Event::Kind::Up, {}});
}

void Input::BeginFrame() {
    pressedThisFrame = false;
    releasedThisFrame = false;
    keysDown.clear();
    lastFramePointer = pointer;
    bool wasHeld = held;
    for (const Event& e : queue) {
        switch (e.kind) {
            case Event::Kind::Down:
                pointer = e.position;
                if (!held) pressedThisFrame = true;
                held = true;
                break;
            case Event::Kind::Move: pointer = e.position; break;
            case Event::Kind::Up:
                if (held) releasedThisFrame = true;
                held = false;
                break;
            case Event::Kind::Key: keysDown.push_back(e.key); break;
        }
    }
    queue.clear();
    if (!pressedThisFrame && !wasHeld) lastFramePointer = pointer;

    // The primary pointer doubles as touch 0, as on a phone.
    touches.clear();
    if (held || releasedThisFrame) {
        Touch t;
        t.position = pointer;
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
}

}  // namespace engine
