/*
 * Counts each requested pattern, remembers the latest and traces it by name before the optional
 * player runs, so the record is the same with or without a device.
 */
#include "engine/sdk/Haptics.h"

#include "engine/core/Engine.h"

namespace engine {

const char* HapticPatternName(HapticPattern pattern) {
    switch (pattern) {
        case HapticPattern::Selection: return "Selection";
        case HapticPattern::Success: return "Success";
        case HapticPattern::Warning: return "Warning";
        case HapticPattern::Failure: return "Failure";
        case HapticPattern::LightImpact: return "LightImpact";
        case HapticPattern::MediumImpact: return "MediumImpact";
        case HapticPattern::HeavyImpact: return "HeavyImpact";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "Selection";
}

void Haptics::Play(HapticPattern pattern) {
    ++played;
    last = pattern;
    eng.Trace("haptic", "pattern", HapticPatternName(pattern));
    if (player) player(pattern);
}

}  // namespace engine
