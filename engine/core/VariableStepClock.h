#pragma once
#include <chrono>

namespace engine {

// The window's clock: wall time between frames, clamped so a stall (a debugger, a dragged
// window) does not throw the game forward by seconds.
class VariableStepClock {
public:
    double maxStep = 0.1;
    double Next() {
        auto now = std::chrono::steady_clock::now();
        double dt = started ? std::chrono::duration<double>(now - last).count() : 1.0 / 60.0;
        started = true;
        last = now;
        return dt > maxStep ? maxStep : dt;
    }

private:
    bool started = false;
    std::chrono::steady_clock::time_point last;
};

}  // namespace engine
