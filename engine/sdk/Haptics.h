#pragma once
// The device's haptic feedback. The game asks for a pattern; the front end plays it on what the
// machine has (a game controller's rumble) through the player hook, and a machine without any
// plays nothing. Every request reaches the trace, so a headless run shows the cadence.
#include <functional>
#include <string>

namespace engine {

class Engine;

enum class HapticPattern {
    Selection,
    Success,
    Warning,
    Failure,
    LightImpact,
    MediumImpact,
    HeavyImpact,
};

const char* HapticPatternName(HapticPattern pattern);

class Haptics {
public:
    explicit Haptics(Engine& engine) : eng(engine) {}

    void Play(HapticPattern pattern);

    // Set by the front end when it can rumble something.
    std::function<void(HapticPattern)> player;
    int playedCount() const { return played; }
    HapticPattern lastPattern() const { return last; }

private:
    Engine& eng;
    int played = 0;
    HapticPattern last = HapticPattern::Selection;
};

}  // namespace engine
