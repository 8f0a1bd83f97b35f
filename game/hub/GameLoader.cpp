/*
 * Drives a scene switch with two coroutines: one times the activation, the other spreads
 * preparation over the frames of the wait.
 */
#include "game/hub/GameLoader.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

void GameLoader::Start() { StartRoutine(Load()); }

engine::Routine GameLoader::Load() {
    std::shared_ptr<engine::AsyncOperation> loading =
        GetEngine().scenes().LoadSceneAsync(sceneName);
    // Ends here when no load started, so neither the preparations nor the onLoaded actions run.
    if (!loading) co_return;
    StartRoutine(Prepare());
    loading->allowSceneActivation = false;
    co_await engine::WaitForSeconds{waitTime};
    loading->allowSceneActivation = true;
    // A copy: an action may change the list.
    auto actions = onLoaded;
    for (auto& action : actions)
        if (action) action();
}

engine::Routine GameLoader::Prepare() {
    if (auto* resources = GetEngine().Find<engine::Resources>())
        resources->Prefetch(scenePictures);
    // A copy, as for the actions.
    auto steps = preparations;
    for (auto& step : steps) {
        // Yielding before each step keeps even the first out of the frame that started the load;
        // an empty step still uses up a frame.
        co_await engine::NextFrame{};
        if (step) step();
    }
}
