/*
 * Changes scenes in two phases: requests are recorded when made and carried out later. The
 * LoadScene overloads store a build index and LoadSceneAsync queues an operation; Process acts on
 * them and Activate does the swap. Requests refer to build entries by position, which stays valid
 * because entries are only appended. A background load that takes over ends the Process call, so a
 * pending direct load waits for the next one.
 */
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
    build.push_back({name, std::move(builder), loadSeconds});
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
    loading.push_back(op);
    return op;
}

void SceneManager::Process(double unscaledDt) {
    // Background loads advance in real time; the first one allowed and loaded takes over.
    for (size_t i = 0; i < loading.size(); ++i) {
        // The copy keeps the operation alive after it is erased from the list below, even if the
        // caller dropped its handle.
        auto op = loading[i];
        double need = build[op->buildIndex].loadSeconds;
        op->elapsed += unscaledDt;
        // With need 2 and elapsed 0.5, loaded is 0.25 and the progress 0.225. A need of 0 skips
        // the division and counts as loaded on the first call.
        float loaded = need <= 0 ? 1.0f : static_cast<float>(std::min(1.0, op->elapsed / need));
        op->currentProgress = 0.9f * loaded;
        if (loaded >= 1.0f && op->allowSceneActivation) {
            loading.erase(loading.begin() + static_cast<long>(i));
            Activate(op->buildIndex);
            op->currentProgress = 1.0f;
            op->done = true;
            return;
        }
    }
    if (pendingLoad) {
        int index = *pendingLoad;
        // Cleared before Activate, so a LoadScene called while the new scene is built is kept for
        // the next call.
        pendingLoad.reset();
        Activate(index);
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

}  // namespace engine
