#pragma once
// The boot scene's loader. When the scene starts it begins loading sceneName in the
// background with activation held back, waits waitTime seconds of game time, then allows the
// activation and runs onLoaded. The new scene therefore takes over after
// max(waitTime, its loading time). A sceneName that is not in the build logs one error and the
// boot scene stays on screen.
//
// The wait builds the new scene in the background: a scene added to the build in steps runs
// one a frame from the frame after the loader starts, and takes over once its last step has
// run, so the frame it opens in builds nothing. A build that outlasts the wait holds the boot
// scene on screen until it is done.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneManager.h"

class GameLoader : public engine::Component {
public:
    std::string sceneName = "Game";
    float waitTime = 3;
    // Run at the moment the switch is allowed, not when the new scene has started.
    std::vector<std::function<void()>> onLoaded;

protected:
    void Start() override;

private:
    engine::Routine Load();
};
