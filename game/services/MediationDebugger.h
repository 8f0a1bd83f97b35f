#pragma once
// Opens the ad SDK's mediation debugger (the stand-in writes its state to the log). Nothing
// in the game calls it; a debug control wired in the scene may.
#include "engine/core/Component.h"

class MediationDebugger : public engine::Component {
public:
    void ShowMediationDebugger();
};
