#pragma once
// The build's scenes by name and index. A load replaces the current scene at the start of the
// next frame. A background load reports progress up to 0.9 while "loading" and takes over only
// once its activation is allowed, like an engine that streams a scene in and holds it.
//
// A scene added in steps is built by a background load one step a frame, at the start of each
// frame after the load was asked for, while the current scene goes on; it takes over in a
// frame after its last step once its activation is allowed, so a load that is allowed early
// still waits for its last step. Until then nothing sees it: it is not current, and its components wait for
// their Awake and OnEnable, which run when it takes over, as after a build in one frame. A
// step therefore must not depend on the scene it replaces being gone. A plain load of such a
// scene runs all its steps in the frame it takes over.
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
    // Lists a scene's build steps, in order; building nothing itself.
    using Steps = std::vector<std::function<void()>>;
    using StepsBuilder = std::function<Steps(Scene&)>;

    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // loadSeconds: how long a background load of this scene takes (real time).
    void AddToBuild(const std::string& name, Builder builder, double loadSeconds = 0);
    void AddToBuildInSteps(const std::string& name, StepsBuilder steps);
    int sceneCountInBuild() const { return static_cast<int>(build.size()); }
    std::optional<int> IndexOf(const std::string& name) const;
    const std::string& NameOf(int index) const;

    // An unknown name or index logs one error and leaves the current scene as it is.
    bool LoadScene(const std::string& name);
    bool LoadScene(int index);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);

    Scene* current() const { return active.get(); }

    // Called by the engine at the start of each frame; `opened` receives the openingScope of
    // a scene that takes over in it.
    void Process(double unscaledDt, std::shared_ptr<void>& opened);

    // Made just before a scene replaces the current one and held until the end of its first
    // Start phase: a set-up holds one store transaction in it, so what the components write as
    // they wake and start (defaults, mostly) is one commit rather than one each.
    std::function<std::shared_ptr<void>()> openingScope;
    // Told after a scene was built (the runner traces it).
    std::function<void(Scene&)> onSceneLoaded;
    // Where the build's content streams in after the first scene's (a browser page fetches
    // most of it while the first scene shows): while this says false, no other scene is built,
    // and loads asked for wait.
    std::function<bool()> contentReady;

private:
    // A background load and, for a scene built in steps, the scene so far.
    struct Loading {
        std::shared_ptr<AsyncOperation> op;
        std::unique_ptr<Scene> scene;
        Steps steps;
        size_t done = 0;
    };
    void Activate(int index);
    // Makes the scene current, built; the old one has gone.
    void TakeOver(std::unique_ptr<Scene> scene);
    void BeginSteps(Loading& load);
    // Runs a step of the scene's build; false, logged, when it throws.
    bool RunStep(const Scene& scene, const std::function<void()>& step);

    struct Entry {
        std::string name;
        Builder builder;
        double loadSeconds;
        StepsBuilder steps;
    };
    Engine& engine;
    std::vector<Entry> build;
    std::unique_ptr<Scene> active;
    std::optional<int> pendingLoad;
    std::vector<Loading> loading;
};

}  // namespace engine
