#pragma once
// Placed on a screen's root: plays the screen's intro and outro actions and switches the
// screen off disableOutroDelay seconds of game time after the outro started, so the outro can
// finish on screen. Only the screen becoming inactive first cancels a pending switch-off
// (deactivating an object stops its routines); PlayIntro during the delay does not.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace VantorLibrary {

class ViewTransitionEvents : public engine::Component {
public:
    // When true the outro never switches the screen off.
    bool leaveEnabledAfterOutro = false;
    float disableOutroDelay = 0.6f;
    std::vector<std::function<void()>> intro;
    std::vector<std::function<void()>> outro;

    // Activates the screen if it is not active in the hierarchy, then runs intro in order.
    void PlayIntro();
    // Runs outro in order, then, unless leaveEnabledAfterOutro or the screen is already
    // inactive, starts the delayed switch-off. Every call starts its own wait.
    void PlayOutro();

private:
    engine::Routine DisableAfterDelay();
};

}  // namespace VantorLibrary
