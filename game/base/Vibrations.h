#pragma once
// The device's haptic feedback patterns, played only while the player has haptics on
// ("Vibration" is exactly 1). The game scene's audio manager binds its engine here for as long
// as it lives, so any code can ask for a pattern without holding the engine. While nothing is
// bound, no pattern plays and the switch reads as on (the default of a fresh install).
#include "engine/core/Engine.h"

class Vibrations {
public:
    static void Bind(engine::Engine& engine) { bound = &engine; }
    // Only the engine that is bound can unbind itself.
    static void Unbind(engine::Engine& engine) {
        if (bound == &engine) bound = nullptr;
    }
    static engine::Engine* BoundEngine() { return bound; }

    static bool CanVibrate();
    // Stores 1 or 0.
    static void SetCanVibrate(bool value);

    static void LightVibration();
    static void MediumVibration();
    static void HeavyVibration();
    static void SuccessVibration();
    static void FailureVibration();
    static void SelectionVibration();
    static void WarningVibration();

private:
    static inline engine::Engine* bound = nullptr;
};
