/*
 * Taps a UI object over three polls, with a frame expected between them. The constructor aims and
 * remembers the handler with its path; Poll then presses, checks the press and releases, and
 * checks the click. A failure is kept in one string, which ends the current poll and all later
 * ones.
 */
#include "engine/runner/FingerTap.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

namespace {

// Looked up afresh by each caller, since the scene may change between polls; null without a scene
// or an event system.
ui::EventSystem* EventsOf(Engine& engine) {
    Scene* scene = engine.scenes().current();
    return scene ? scene->FindFirst<ui::EventSystem>() : nullptr;
}

std::string Named(const GameObject* object) { return object ? object->Path() : "nothing"; }

}  // namespace

FingerTap::FingerTap(Engine& engine, GameObject& object, InputSink send)
    : eng(engine), sink(std::move(send)) {
    ui::EventSystem* events = EventsOf(engine);
    if (!events || !events->isActiveAndEnabled()) {
        failure = "no event system takes taps in this scene";
        return;
    }
    ui::EventSystem::TapAim aim = events->Aim(object);
    failure = aim.blocked;
    handler = aim.handler;
    handlerPath = Named(aim.handler);
    at = aim.point;
}

void FingerTap::Send(const InputEvent& event) {
    if (sink) {
        sink(event);
        return;
    }
    Input& input = eng.input();
    // Poll sends only presses and releases, so whatever is not a press is a release.
    if (event.kind == InputEvent::Kind::PointerDown)
        input.QueuePointerDown(event.position);
    else
        input.QueuePointerUp();
}

ScriptRunner::Status FingerTap::Poll() {
    using Status = ScriptRunner::Status;
    if (!failure.empty()) return Status::Fail(failure);
    ui::EventSystem* events = step == 0 ? nullptr : EventsOf(eng);
    // The step moves on with each poll that gets this far, whatever its outcome.
    switch (step++) {
        case 0:
            Send(InputEvent::Down(at));
            return Status::Continue();
        case 1:
            // The path guards against a new scene whose object took the old one's address.
            if (!events || !events->pressedObject())
                failure = "the press on " + handlerPath +
                          " reached nothing in the game (an ad card or a dialog over the game "
                          "takes the taps that land on it)";
            else if (events->pressedObject() != handler ||
                     events->pressedObject()->Path() != handlerPath)
                failure = "the press on " + handlerPath + " went to " + Named(events->pressedObject());
            // The release goes out even when the press went astray, so that the pointer is not
            // left held down for whatever runs next.
            Send(InputEvent::Up());
            if (!failure.empty()) return Status::Fail(failure);
            return Status::Continue();
        default:
            // The handler is compared by address only; a missing event system counts as no click.
            if (!events || events->lastClicked() != handler)
                failure = "the tap on " + handlerPath + " clicked " +
                          (events && events->lastClicked() ? "something else" : "nothing");
            if (!failure.empty()) return Status::Fail(failure);
            return Status::Done();
    }
}

}  // namespace engine
