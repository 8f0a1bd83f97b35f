/*
 * Runs an engine without a game around it, so that tests can step frames by hand. The Harness
 * constructor registers the build function and asks for the scene, but the build itself runs in
 * the first Step. A test therefore takes one frame before it uses scene() or pointers filled in by
 * the build.
 */
#pragma once
// A tiny scene harness for the engine's tests: one engine, one scene built from a lambda.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace enginetest {

struct Harness {
    engine::Engine engine;
    explicit Harness(std::function<void(engine::Scene&)> build) {
        engine.scenes().AddToBuild("Test", std::move(build));
        engine.scenes().LoadScene("Test");
    }
    engine::Scene& scene() { return *engine.scenes().current(); }
    // The default step is a sixtieth of a second, so 30 frames make half a second of engine time.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
};

// Records every lifecycle call as "name.Event".
struct Recorder : engine::Component {
    // Not owned: the vector must outlive the component, since later lifecycle calls still write to
    // it.
    std::vector<std::string>* log;
    std::string id;
    Recorder(std::vector<std::string>& l, std::string name) : log(&l), id(std::move(name)) {}
    void Awake() override { log->push_back(id + ".Awake"); }
    void OnEnable() override { log->push_back(id + ".OnEnable"); }
    void Start() override { log->push_back(id + ".Start"); }
    void Update() override { log->push_back(id + ".Update"); }
    void LateUpdate() override { log->push_back(id + ".LateUpdate"); }
    void OnDisable() override { log->push_back(id + ".OnDisable"); }
    void OnDestroy() override { log->push_back(id + ".OnDestroy"); }
};

}  // namespace enginetest
