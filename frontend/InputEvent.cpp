/*
 * Applies input events to the engine one by one, in their order, and then runs the frame they
 * belong to.
 */
#include "frontend/InputEvent.h"

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"

namespace frontend {

void ApplyInput(engine::Engine& engine, const InputEvent& event) {
    using Kind = InputEvent::Kind;
    engine::Input& input = engine.input();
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
        case Kind::Focus:
            engine.SendFocus(event.flag);
            break;
        case Kind::Pause:
            engine.SendPause(event.flag);
            break;
        case Kind::Screen:
            engine.platform().screenSize = event.position;
            // For this kind the position holds a size, so the area starts at 0, 0: 1125 by 2436
            // gives {0, 0, 1125, 2436}.
            engine.platform().safeArea = {0, 0, event.position.x, event.position.y};
            break;
    }
}

void PlayFrame(engine::Engine& engine, const InputFrame& frame) {
    for (const InputEvent& e : frame.events) ApplyInput(engine, e);
    // Stepping comes last, so this frame already sees the input queued above.
    engine.Step(frame.dt);
}

}  // namespace frontend
