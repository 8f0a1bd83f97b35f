#pragma once
// Time is two streams sampled once per frame: game time (scaled by timeScale, frozen at 0) and
// real time (never scaled). A wait says which one it counts.
#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;              // game seconds since start (scaled)
    double unscaledTime = 0;      // unscaled seconds since start
    double realtimeSinceStartup = 0;
    float timeScale = 1;  // 0 freezes everything measured in game time
    uint64_t frameCount = 0;

    void Advance(double unscaledDt) {
        ++frameCount;
        unscaledDeltaTime = static_cast<float>(unscaledDt);
        deltaTime = static_cast<float>(unscaledDt * timeScale);
        time += unscaledDt * timeScale;
        unscaledTime += unscaledDt;
        realtimeSinceStartup += unscaledDt;
    }
    // A frame of a paused game (the window lost its focus, or the app went to the
    // background): only the wall clock moves; game and unscaled time stand still.
    void AdvancePaused(double unscaledDt) {
        ++frameCount;
        deltaTime = 0;
        unscaledDeltaTime = 0;
        realtimeSinceStartup += unscaledDt;
    }
};

// Headless runs step a fixed 1/60 s so two runs of a script are identical.
struct FixedStepClock {
    double step = 1.0 / 60.0;
    double Next() { return step; }
};

// The window's clock, which reads the wall time, lives in VariableStepClock.h.

}  // namespace engine
