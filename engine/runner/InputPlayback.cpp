/*
 * Feeds one frame of input to the engine and then steps it. PlayFrame lets the filter edit the
 * events, passes the rest to ApplyInput in order, and only then calls Step, so queued input is
 * there for that same frame.
 */
#include "engine/runner/InputPlayback.h"

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"

namespace engine {

void ApplyInput(Engine& engine, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    Input& input = engine.input();
    switch (event.kind) {
        case Kind::PointerDown:
            input.QueuePointerDown(event.position);
            break;
        case Kind::PointerMove:
            input.QueuePointerMove(event.position);
            break;
        case Kind::PointerUp:
            input.QueuePointerUp();
            break;
        case Kind::Key:
            input.QueueKey(event.key);
            break;
        case Kind::SecondDown:
            input.QueueSecondDown(event.position);
            break;
        case Kind::SecondMove:
            input.QueueSecondMove(event.position);
            break;
        case Kind::SecondUp:
            input.QueueSecondUp();
            break;
        case Kind::Scroll:
            // A scroll has no place on the screen: its amount travels in the x of the position.
            input.QueueScroll(event.position.x);
            break;
        case Kind::Focus:
            engine.SendFocus(event.flag);
            break;
        case Kind::Pause:
            engine.SendPause(event.flag);
            break;
        case Kind::Screen:
            engine.platform().screenSize = event.position;
            engine.platform().safeArea = {0, 0, event.position.x, event.position.y};
            break;
    }
}

// The frame is taken by value, so the filter can remove events without changing the caller's copy.
void PlayFrame(Engine& engine, InputFrame frame, const InputFilter& filter) {
    if (filter) filter(engine, frame);
    for (const InputEvent& e : frame.events) ApplyInput(engine, e);
    engine.Step(frame.dt);
}

}  // namespace engine
