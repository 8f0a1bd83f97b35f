#pragma once
// The boot scene's loader. When the scene starts it begins loading sceneName in the
// background with activation held back, waits waitTime seconds of game time, then allows the
// activation and runs onLoaded. The new scene therefore takes over after
// max(waitTime, its loading time). A sceneName that is not in the build logs one error and the
// boot scene stays on screen.
//
// The wait does the new scene's loading ahead, so the frame that builds it is short: the
// pictures of scenePictures go to the asset loader's worker as the wait begins, and the
// preparations (reading what the build would read) run one a frame after that. Both only
// save the build work; a wait that ends first leaves the rest to the build.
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
    // What the new scene's first frame loads, by resource path.
    std::vector<std::string> scenePictures;
    std::vector<std::function<void()>> preparations;
    // Run at the moment the switch is allowed, not when the new scene has started.
    std::vector<std::function<void()>> onLoaded;

protected:
    void Start() override;

private:
    engine::Routine Load();
    engine::Routine Prepare();
};
