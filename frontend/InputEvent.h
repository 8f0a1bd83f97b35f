#pragma once
// Input as the engine takes it, one value per thing that happened: what the pump makes of SDL's
// events, what a recording stores and what a replay plays back. Playing the same events and
// frame steps into the same engine gives the same frames.
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Vector.h"

namespace engine {
class Engine;
}

namespace frontend {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Focus, Pause, Screen };
    Kind kind = Kind::PointerMove;
    // PointerDown / PointerMove: the engine's screen pixels (origin bottom-left);
    // Screen: the new screen size in pixels.
    engine::Vec2 position;
    engine::Key key = engine::Key::Escape;
    // Focus: has focus; Pause: paused.
    bool flag = false;

    bool operator==(const InputEvent&) const = default;

    static InputEvent Down(engine::Vec2 p) { return {Kind::PointerDown, p, {}, false}; }
    static InputEvent Move(engine::Vec2 p) { return {Kind::PointerMove, p, {}, false}; }
    static InputEvent Up() { return {Kind::PointerUp, {}, {}, false}; }
    static InputEvent KeyPress(engine::Key k) { return {Kind::Key, {}, k, false}; }
    static InputEvent FocusChange(bool hasFocus) { return {Kind::Focus, {}, {}, hasFocus}; }
    static InputEvent PauseChange(bool paused) { return {Kind::Pause, {}, {}, paused}; }
    static InputEvent ScreenSize(engine::Vec2 size) { return {Kind::Screen, size, {}, false}; }
};

// One frame of input with the real seconds the frame lasted.
struct InputFrame {
    double dt = 1.0 / 60.0;
    std::vector<InputEvent> events;
    bool operator==(const InputFrame&) const = default;
};

// Hands the event to the engine: pointer and keys are queued for the next frame, focus and
// pause are sent at once, a screen size goes to the platform (with a safe area of all of it).
void ApplyInput(engine::Engine& engine, const InputEvent& event);

// The frame's events, then the frame itself.
void PlayFrame(engine::Engine& engine, const InputFrame& frame);

}  // namespace frontend
