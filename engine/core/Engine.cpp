/*
 * Runs the frame: Step moves the clock and input first, lets the scene manager settle which scene
 * is current, drives that scene's phases, then calls the frame services. The focus and pause flags
 * feed paused(), which Step reads once at its top, so a change made during a frame takes effect
 * from the next one. The shorter Trace calls funnel into the JSON overload, which stamps and
 * delivers the event.
 */
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"

namespace engine {

Engine::Engine()
    : rng(std::make_unique<Random>()),
      inputState(std::make_unique<Input>()),
      sceneManager(std::make_unique<SceneManager>(*this)),
      platformServices(std::make_unique<Platform>()) {}

Engine::~Engine() {
    // Scenes go first: their components may still talk to services while being destroyed.
    sceneManager.reset();
    // The map is ordered by type, not by age, so it cannot be left to clear itself. Setting A, B,
    // then A again leaves the order B, A, and A goes first.
    for (auto type = creationOrder.rbegin(); type != creationOrder.rend(); ++type)
        services.erase(*type);
}

void Engine::SetPlatform(std::unique_ptr<Platform> platform) {
    if (platform) platformServices = std::move(platform);
}

void Engine::Step(double unscaledDt) {
    if (paused()) {
        clock.AdvancePaused(unscaledDt);
        inputState->HoldWhilePaused();
        return;
    }
    clock.Advance(unscaledDt);
    inputState->BeginFrame();
    // Held over a new scene's waking and first Start phase.
    std::shared_ptr<void> opening;
    sceneManager->Process(unscaledDt, opening);
    if (Scene* scene = sceneManager->current()) {
        scene->RunStart();
        opening.reset();
        scene->RunUpdate();
        scene->RunRoutines();
        scene->RunLateUpdate();
        scene->RunDestroy();
    }
    for (auto& step : frameServices) step(unscaledDt);
    if (platformServices->quitRequested) quitRequested = true;
}

void Engine::SendFocus(bool focus) {
    // Set before the components are told, so one that asks paused() in its callback sees the new
    // state.
    hasFocus = focus;
    if (Scene* s = sceneManager->current()) s->SendFocus(focus);
}

void Engine::SendPause(bool pause) {
    appPaused = pause;
    if (Scene* s = sceneManager->current()) s->SendPause(pause);
}

void Engine::Trace(const std::string& type) {
    if (traceSink) Trace(type, nlohmann::json::object());
}

void Engine::Trace(const std::string& type, const char* key, const std::string& value) {
    if (traceSink) Trace(type, nlohmann::json{{key, value}});
}

void Engine::Trace(const std::string& type, const nlohmann::json& fields) {
    if (!traceSink) return;
    nlohmann::json event = {{"frame", clock.frameCount},
                            {"time", clock.realtimeSinceStartup},
                            {"type", type}};
    // Copied after the stamps, so a field called "frame", "time" or "type" replaces the stamp.
    for (auto& [k, v] : fields.items()) event[k] = v;
    traceSink(event);
}

}  // namespace engine
