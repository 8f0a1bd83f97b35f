#pragma once
// Touches, the pointer and keys as the game reads them during a frame. The front end and the
// scenario runner queue raw events; BeginFrame turns them into this frame's state, so every
// component sees the same input for the whole frame. Positions are screen pixels with the
// origin at the bottom-left.
#include <vector>

#include "engine/math/Vector.h"

namespace engine {

enum class Key { Escape, Alpha1, Alpha2, Alpha3, DownArrow, Space, Return };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Raw events, applied at the start of the next frame in the order queued.
    void QueuePointerDown(Vec2 screen);
    void QueuePointerMove(Vec2 screen);
    void QueuePointerUp();
    void QueueKey(Key key);
    // A second finger, for pinches; touch 1 while the primary pointer is down.
    void QueueSecondDown(Vec2 screen);
    void QueueSecondMove(Vec2 screen);
    void QueueSecondUp();
    // Mouse wheel notches, positive away from the user; summed over the frame.
    void QueueScroll(float notches);

    // This frame's state.
    int touchCount() const { return static_cast<int>(touches.size()); }
    const Touch& GetTouch(int index) const { return touches.at(static_cast<size_t>(index)); }
    // Button 0 is the primary pointer (the mouse, or the first finger).
    bool GetMouseButton(int button) const { return button == 0 && held; }
    bool GetMouseButtonDown(int button) const { return button == 0 && pressedThisFrame; }
    bool GetMouseButtonUp(int button) const { return button == 0 && releasedThisFrame; }
    Vec2 mousePosition() const { return pointer; }
    bool GetKeyDown(Key key) const;
    bool anyKeyDown() const { return !keysDown.empty(); }
    bool secondTouchHeld() const { return secondHeld; }
    Vec2 secondTouchPosition() const { return second; }
    float scrollDelta() const { return scroll; }

    // Called by the engine at the start of a frame.
    void BeginFrame();
    // Called instead while the game is paused: this frame's state stays, presses, moves and
    // keys are dropped, and a release is kept for the frame after the pause, so a stroke in
    // progress ends where it was instead of being held forever or dragged on by stale moves.
    void HoldWhilePaused();

private:
    struct Event {
        enum class Kind { Down, Move, Up, Key, SecondDown, SecondMove, SecondUp, Scroll } kind;
        Vec2 position;
        Key key = Key::Escape;
        float amount = 0;
    };
    std::vector<Event> queue;
    std::vector<Touch> touches;
    std::vector<Key> keysDown;
    Vec2 pointer;
    Vec2 lastFramePointer;
    bool held = false;
    bool pressedThisFrame = false;
    bool releasedThisFrame = false;
    Vec2 second;
    bool secondHeld = false;
    bool secondReleasedThisFrame = false;
    float scroll = 0;
};

}  // namespace engine
