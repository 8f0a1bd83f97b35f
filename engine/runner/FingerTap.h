#pragma once
// A tap on a UI object as a finger makes it, for scripts and the bot. It is aimed at the
// centre of the object's rectangle through the scene's event system, then pressed there in one
// frame and released in the next through the engine's pointer input, like any other touch:
// whatever lies on top of the object takes it, as it would a finger's.
//
//   poll 1  aim; a blocked aim fails before any input     queue down at the centre
//   poll 2  the press must have reached the object         queue up at the same point
//   poll 3  the release must have clicked the object       done
//
// A failure names what took the tap, or why the object cannot be tapped.
#include <functional>
#include <string>

#include "engine/input/InputEvent.h"
#include "engine/math/Vector.h"
#include "engine/runner/ScriptRunner.h"

namespace engine {

class Engine;
class GameObject;

class FingerTap {
public:
    // Where the press and the release go: the runner's Send, so whatever covers the game
    // takes the taps that land on it; without one, straight into the engine's input.
    using InputSink = std::function<void(const InputEvent&)>;

    // Aims at once, against the scene as the last frame left it.
    FingerTap(Engine& engine, GameObject& object, InputSink send = {});

    // Why the tap cannot reach its object; empty when it can.
    const std::string& blocked() const { return failure; }
    // The screen point the finger touches.
    Vec2 point() const { return at; }

    // Polled before each frame, as a runner task is: queues that frame's input.
    ScriptRunner::Status Poll();

private:
    void Send(const InputEvent& event);

    Engine& eng;
    InputSink sink;
    const GameObject* handler = nullptr;  // compared, never read: it may be gone by then
    std::string handlerPath;
    Vec2 at;
    std::string failure;
    int step = 0;
};

}  // namespace engine
