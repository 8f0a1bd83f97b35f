#pragma once
// The build's scenes by name and index. A load replaces the current scene at the start of the
// next frame. A background load reports progress up to 0.9 while "loading" and takes over only
// once its activation is allowed, like an engine that streams a scene in and holds it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Scene;

class AsyncOperation {
public:
    float progress() const { return currentProgress; }
    bool isDone() const { return done; }
    bool allowSceneActivation = true;

private:
    friend class SceneManager;
    float currentProgress = 0;
    bool done = false;
    double elapsed = 0;
    int buildIndex = -1;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // loadSeconds: how long a background load of this scene takes (real time).
    void AddToBuild(const std::string& name, Builder builder, double loadSeconds = 0);
    int sceneCountInBuild() const { return static_cast<int>(build.size()); }
    std::optional<int> IndexOf(const std::string& name) const;
    const std::string& NameOf(int index) const;

    // An unknown name or index logs one error and leaves the current scene as it is.
    bool LoadScene(const std::string& name);
    bool LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene* current() const { return active.get(); }

    // Called by the engine at the start of each frame.
    void Process(double unscaledDt);

    // Told after a scene was built (the runner traces it).
    std::function<void(Scene&)> onSceneLoaded;

private:
    void Activate(int index);

    struct Entry {
        std::string name;
        Builder builder;
        double loadSeconds;
    };
    Engine& engine;
    std::vector<Entry> build;
    std::unique_ptr<Scene> active;
    std::optional<int> pendingLoad;
    std::vector<std::shared_ptr<AsyncOperation>> loading;
};

}  // namespace engine
