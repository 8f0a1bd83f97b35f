/*
 * Plays haptic patterns through the bound engine, with the saved Vibration setting as the gate.
 * Each public pattern method goes through PlayIfAllowed, which reads the setting afresh, so a
 * change applies from the next pattern on.
 */
#include "game/base/Vibrations.h"

#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"

namespace {
void PlayIfAllowed(engine::HapticPattern pattern) {
    engine::Engine* engine = Vibrations::BoundEngine();
    if (!engine || !Vibrations::CanVibrate()) return;
    // An engine without a haptics service makes the request a silent no-op.
    if (auto* haptics = engine->Find<engine::Haptics>()) haptics->Play(pattern);
}
}  // namespace

bool Vibrations::CanVibrate() {
    auto* store = bound ? bound->Find<engine::KeyValueStore>() : nullptr;
    // Comparing with exactly 1 means a stored 2 counts as off; without a store the default of 1
    // reads as on.
    return (store ? SaveKeys::Vibration.Read(*store) : SaveKeys::Vibration.defaultValue) == 1;
}

// Without a bound engine or a store the choice is dropped, not kept for later.
void Vibrations::SetCanVibrate(bool value) {
    if (auto* store = bound ? bound->Find<engine::KeyValueStore>() : nullptr)
        SaveKeys::Vibration.Write(*store, value ? 1 : 0);
}

void Vibrations::LightVibration() { PlayIfAllowed(engine::HapticPattern::LightImpact); }
void Vibrations::MediumVibration() { PlayIfAllowed(engine::HapticPattern::MediumImpact); }
void Vibrations::HeavyVibration() { PlayIfAllowed(engine::HapticPattern::HeavyImpact); }
void Vibrations::SuccessVibration() { PlayIfAllowed(engine::HapticPattern::Success); }
void Vibrations::FailureVibration() { PlayIfAllowed(engine::HapticPattern::Failure); }
void Vibrations::SelectionVibration() { PlayIfAllowed(engine::HapticPattern::Selection); }
void Vibrations::WarningVibration() { PlayIfAllowed(engine::HapticPattern::Warning); }
