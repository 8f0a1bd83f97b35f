#pragma once
// Input as the engine takes it, one value per thing that happened: what the front end's pump
// makes of the window's events, what the scenario runner's pointer does, what a recording
// stores and what a replay plays back. Playing the same events and frame steps into the same
// engine gives the same frames (see engine/runner/InputPlayback.h).
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace engine {

struct InputEvent {
    enum class Kind {
        PointerDown,
        PointerMove,
        PointerUp,
        Key,
        Focus,
        Pause,
        Screen,
        SecondDown,
        SecondMove,
        SecondUp,
        Scroll
    };
    Kind kind = Kind::PointerMove;
    // PointerDown / PointerMove / SecondDown / SecondMove: the engine's screen pixels (origin
    // bottom-left); Screen: the new screen size in pixels; Scroll: position.x is the wheel's
    // notches, positive away from the user.
    Vec2 position;
    Key key = Key::Escape;
    // Focus: has focus; Pause: paused.
    bool flag = false;

    bool operator==(const InputEvent&) const = default;

    static InputEvent Down(Vec2 p) { return {Kind::PointerDown, p, {}, false}; }
    static InputEvent Move(Vec2 p) { return {Kind::PointerMove, p, {}, false}; }
    static InputEvent Up() { return {Kind::PointerUp, {}, {}, false}; }
    static InputEvent KeyPress(Key k) { return {Kind::Key, {}, k, false}; }
    static InputEvent FocusChange(bool hasFocus) { return {Kind::Focus, {}, {}, hasFocus}; }
    static InputEvent PauseChange(bool paused) { return {Kind::Pause, {}, {}, paused}; }
    static InputEvent ScreenSize(Vec2 size) { return {Kind::Screen, size, {}, false}; }
    // The second finger of a pinch.
    static InputEvent SecondDown(Vec2 p) { return {Kind::SecondDown, p, {}, false}; }
    static InputEvent SecondMove(Vec2 p) { return {Kind::SecondMove, p, {}, false}; }
    static InputEvent SecondUp() { return {Kind::SecondUp, {}, {}, false}; }
    static InputEvent Scroll(float notches) { return {Kind::Scroll, {notches, 0}, {}, false}; }
};

// One frame of input with the real seconds the frame lasted.
struct InputFrame {
    double dt = 1.0 / 60.0;
    std::vector<InputEvent> events;
    bool operator==(const InputFrame&) const = default;
};

}  // namespace engine
