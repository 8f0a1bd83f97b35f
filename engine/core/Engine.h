#pragma once
// The engine: owns the clock, input, the random generator, the scenes and the services the
// game reaches through components (GetEngine()). One thread, no locks: everything the game
// does runs on the frame loop. The one exception is the engine's worker (engine/core/Worker.h,
// started by the asset loader, see Resources): it runs pure jobs (decoding a picture, encoding
// the finished drawing, writing the files of its save), touches no game state, writes no log
// line, and hands each outcome to the frame loop, which takes it at a point of its own choice.
//
// One frame (Step):
//   pump input -> pending scene load -> Start of new components -> Update -> routines
//   -> LateUpdate -> destroy what was marked -> (the front end renders)
//
// While the window has lost its focus, or the app is paused (minimised, in the background),
// the game is paused: a frame only moves the wall clock. No component, routine, scene load or
// frame service (sound, the ad stand-in) runs, so game time stops and the sound stops where
// it was; the pointer stays as it was, except that a release is kept for the first frame
// after the pause (see Input::HoldWhilePaused).
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Time.h"

namespace engine {

class Input;
class Platform;
class Random;
class SceneManager;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return clock; }
    const Time& time() const { return clock; }
    Random& random() { return *rng; }
    Input& input() { return *inputState; }
    SceneManager& scenes() { return *sceneManager; }
    Platform& platform() { return *platformServices; }
    // Replaces the platform services (the front end's clipboard, browser, screen size).
    void SetPlatform(std::unique_ptr<Platform> platform);

    // Runs one frame of unscaledDt real seconds.
    void Step(double unscaledDt);

    // Tell the scene's components, then pause or resume the game.
    void SendFocus(bool hasFocus);
    void SendPause(bool paused);
    bool paused() const { return !hasFocus || appPaused; }

    // Services by type, owned by the engine (a key-value store, an audio engine, the ad
    // stand-in...). Get throws std::logic_error naming the type when the service is missing.
    // They are destroyed in the reverse order of their creation, so a service may use the ones
    // set before it until it goes; one set again replaces the old one and counts as new.
    template <class T>
    void Set(std::unique_ptr<T> service) {
        std::type_index type(typeid(T));
        creationOrder.erase(std::remove(creationOrder.begin(), creationOrder.end(), type),
                            creationOrder.end());
        services[type] = std::shared_ptr<void>(std::move(service));
        creationOrder.push_back(type);
    }
    template <class T>
    T* Find() const {
        auto it = services.find(std::type_index(typeid(T)));
        return it == services.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& Get() const {
        if (T* t = Find<T>()) return *t;
        throw std::logic_error(std::string("engine service missing: ") + typeid(T).name());
    }

    // The runner's trace. Each event gets frame and time; nothing is built when no sink is set.
    // Building the fields takes <nlohmann/json.hpp>, which only the tracing sources include.
    using TraceSink = std::function<void(const nlohmann::json&)>;
    void SetTraceSink(TraceSink sink) { traceSink = std::move(sink); }
    bool tracing() const { return static_cast<bool>(traceSink); }
    void Trace(const std::string& type);
    void Trace(const std::string& type, const nlohmann::json& fields);
    // An event with one text field, for sources that build no other JSON.
    void Trace(const std::string& type, const char* key, const std::string& value);

    // Services that advance with the frame (the audio engine) register here; each is called
    // after the scene's frame with the frame's real seconds, in the order added.
    void AddFrameService(std::function<void(double unscaledDt)> step) {
        frameServices.push_back(std::move(step));
    }

    bool quitRequested = false;

private:
    std::vector<std::function<void(double)>> frameServices;
    Time clock;
    std::unique_ptr<Random> rng;
    std::unique_ptr<Input> inputState;
    std::unique_ptr<SceneManager> sceneManager;
    std::unique_ptr<Platform> platformServices;
    std::map<std::type_index, std::shared_ptr<void>> services;
    std::vector<std::type_index> creationOrder;
    TraceSink traceSink;
    bool hasFocus = true;
    bool appPaused = false;
};

}  // namespace engine
