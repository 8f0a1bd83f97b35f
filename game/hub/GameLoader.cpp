/*
 * Start launches a coroutine that holds the loaded scene back during the wait, then releases it
 * and calls the actions; a null load operation ends it before either.
 */
#include "game/hub/GameLoader.h"

#include "engine/core/Engine.h"

void GameLoader::Start() { StartRoutine(Load()); }

engine::Routine GameLoader::Load() {
    std::shared_ptr<engine::AsyncOperation> loading =
        GetEngine().scenes().LoadSceneAsync(sceneName);
    if (!loading) co_return;
    loading->allowSceneActivation = false;
    co_await engine::WaitForSeconds{waitTime};
    loading->allowSceneActivation = true;
    // A copy: an action may change the list.
    auto actions = onLoaded;
    for (auto& action : actions)
        if (action) action();
}
