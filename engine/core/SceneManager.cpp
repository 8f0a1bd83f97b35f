#include "engine/core/SceneManager.h"

#include <algorithm>
#include <exception>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

SceneManager::SceneManager(Engine& e) : engine(e) {}
SceneManager::~SceneManager() = default;

void SceneManager::AddToBuild(const std::string& name, Builder builder, double loadSeconds) {
    build.push_back({name, std::move(builder), loadSeconds, {}});
}

void SceneManager::AddToBuildInSteps(const std::string& name, StepsBuilder steps) {
    // Loaded at once, it is built in one go: every step, until one throws.
    auto allAtOnce = [steps](Scene& scene) {
        for (const auto& step : steps(scene))
            if (step) step();
    };
    build.push_back({name, std::move(allAtOnce), 0, std::move(steps)});
}

std::optional<int> SceneManager::IndexOf(const std::string& name) const {
    // The first match wins, so a later entry with the same name can be reached only by index.
    for (size_t i = 0; i < build.size(); ++i)
        if (build[i].name == name) return static_cast<int>(i);
    return std::nullopt;
}

const std::string& SceneManager::NameOf(int index) const {
    // Static, so the returned reference stays valid for an index out of range.
    static const std::string none;
    return index >= 0 && index < sceneCountInBuild() ? build[index].name : none;
}

bool SceneManager::LoadScene(const std::string& name) {
    auto index = IndexOf(name);
    if (!index) {
        Log::Error("scene \"" + name + "\" is not in the build; staying on the current scene");
        return false;
    }
    // A second request before Process runs overwrites this one.
    pendingLoad = *index;
    return true;
}

bool SceneManager::LoadScene(int index) {
    if (index < 0 || index >= sceneCountInBuild()) {
        Log::Error("scene index " + std::to_string(index) +
                   " is not in the build; staying on the current scene");
        return false;
    }
    pendingLoad = index;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto index = IndexOf(name);
    if (!index) {
        Log::Error("scene \"" + name + "\" is not in the build; staying on the current scene");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->buildIndex = *index;
    loading.push_back({op, nullptr, {}, 0});
    return op;
}

void SceneManager::Process(double unscaledDt, std::shared_ptr<void>& opened) {
    if (active && contentReady && !contentReady()) return;
    // Background loads advance, in real time or a build step a frame; the first one allowed
    // and loaded takes over.
    for (size_t i = 0; i < loading.size(); ++i) {
        std::shared_ptr<AsyncOperation> op = loading[i].op;
        float loaded = 1.0f;
        // A frame that ran a build step takes nothing over: that is the next frame's work.
        bool stepped = false;
        if (build[op->buildIndex].steps) {
            if (!loading[i].scene) BeginSteps(loading[i]);
            if (loading[i].done < loading[i].steps.size()) {
                stepped = true;
                // Taken out first: a step may start another load, which moves this one.
                std::function<void()> step = std::move(loading[i].steps[loading[i].done++]);
                // A step that fails ends the build there, as a builder that throws does.
                if (!RunStep(*loading[i].scene, step)) loading[i].done = loading[i].steps.size();
            }
            const Loading& load = loading[i];
            loaded = load.steps.empty() ? 1.0f
                                        : static_cast<float>(load.done) /
                                              static_cast<float>(load.steps.size());
        } else {
            op->elapsed += unscaledDt;
            double need = build[op->buildIndex].loadSeconds;
            loaded = need <= 0 ? 1.0f : static_cast<float>(std::min(1.0, op->elapsed / need));
        }
        op->currentProgress = 0.9f * loaded;
        if (loaded >= 1.0f && op->allowSceneActivation && !stepped) {
            Loading ready = std::move(loading[i]);
            loading.erase(loading.begin() + static_cast<long>(i));
            if (openingScope) opened = openingScope();
            if (ready.scene)
                TakeOver(std::move(ready.scene));
            else
                Activate(op->buildIndex);
            op->currentProgress = 1.0f;
            op->done = true;
            return;
        }
    }
    if (pendingLoad) {
        int index = *pendingLoad;
        pendingLoad.reset();
        if (openingScope) opened = openingScope();
        Activate(index);
    }
}

void SceneManager::BeginSteps(Loading& load) {
    int index = load.op->buildIndex;
    load.scene = std::make_unique<Scene>(engine, build[index].name, index);
    load.scene->BeginBuild();
    try {
        load.steps = build[index].steps(*load.scene);
    } catch (const std::exception& e) {
        Log::Exception("building scene \"" + build[index].name + "\" failed: " + e.what());
    }
}

bool SceneManager::RunStep(const Scene& scene, const std::function<void()>& step) {
    try {
        if (step) step();
        return true;
    } catch (const std::exception& e) {
        Log::Exception("building scene \"" + scene.name() + "\" failed: " + e.what());
        return false;
    }
}

void SceneManager::Activate(int index) {
    // The old scene goes completely before the new one is built.
    if (active) active->Unload();
    // Without this reset, the assignment below would construct the new scene before destroying the
    // old one.
    active.reset();
    active = std::make_unique<Scene>(engine, build[index].name, index);
    // Traced before the build, so what the new scene's objects report at creation follows it.
    engine.Trace("scene", "name", build[index].name);
    active->BeginBuild();
    // After a std::exception the scene stays current with whatever was built so far, and EndBuild
    // and onSceneLoaded still run.
    try {
        build[index].builder(*active);
    } catch (const std::exception& e) {
        Log::Exception("building scene \"" + build[index].name + "\" failed: " + e.what());
    }
    active->EndBuild();
    if (onSceneLoaded) onSceneLoaded(*active);
}

void SceneManager::TakeOver(std::unique_ptr<Scene> scene) {
    if (active) active->Unload();
    active.reset();
    // Traced as it takes over, as a scene built in one frame is: what its components report
    // as they wake follows it.
    engine.Trace("scene", "name", scene->name());
    active = std::move(scene);
    active->EndBuild();
    if (onSceneLoaded) onSceneLoaded(*active);
}

}  // namespace engine
