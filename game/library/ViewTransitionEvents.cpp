/*
 * Runs a screen's callbacks in list order and, after an outro, may start a routine that
 * deactivates the object later.
 */
#include "game/library/ViewTransitionEvents.h"

#include "engine/core/GameObject.h"

namespace VantorLibrary {

namespace {
void RunAll(const std::vector<std::function<void()>>& actions) {
    // A copy: an action may change the list it is in.
    auto copy = actions;
    for (auto& action : copy)
        if (action) action();
}
}  // namespace

void ViewTransitionEvents::PlayIntro() {
    if (!gameObject().activeInHierarchy()) gameObject().SetActive(true);
    RunAll(intro);
}

void ViewTransitionEvents::PlayOutro() {
    RunAll(outro);
    // Tested after the actions, so an outro action that deactivates the screen itself leaves no
    // routine to start.
    if (!leaveEnabledAfterOutro && gameObject().activeInHierarchy())
        StartRoutine(DisableAfterDelay());
}

engine::Routine ViewTransitionEvents::DisableAfterDelay() {
    co_await engine::WaitForSeconds{disableOutroDelay};
    gameObject().SetActive(false);
}

}  // namespace VantorLibrary
