/*
 * Plays haptic patterns on one held controller. Start and the device events fill that slot through
 * OpenFirst, and Play does nothing while it is empty.
 */
#include "frontend/ControllerRumble.h"

namespace frontend {

RumbleStrength ControllerRumble::StrengthOf(engine::HapticPattern pattern) {
    using engine::HapticPattern;
    switch (pattern) {
        case HapticPattern::Selection:
            return {0x1800, 0x3000, 25};
        case HapticPattern::LightImpact:
            return {0x2000, 0x4000, 40};
        case HapticPattern::MediumImpact:
            return {0x5000, 0x7000, 60};
        case HapticPattern::HeavyImpact:
            return {0xA000, 0xC000, 90};
        case HapticPattern::Success:
            return {0x3000, 0x8000, 120};
        case HapticPattern::Warning:
            return {0x7000, 0x5000, 160};
        case HapticPattern::Failure:
            return {0xC000, 0x6000, 220};
    }
    // Reached by a value outside the enum; all zeros means no rumble.
    return {};
}

bool ControllerRumble::Start() {
    // Skipped when the subsystem is already running; SDL reports success as 0.
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    OpenFirst();
    return true;
}

void ControllerRumble::OpenFirst() {
    // Stops at the first controller kept. One that cannot rumble is dropped at the end of its
    // pass.
    for (int i = 0; i < SDL_NumJoysticks() && !controller; ++i) {
        if (!SDL_IsGameController(i)) continue;
        ControllerHandle c(SDL_GameControllerOpen(i));
        if (c && SDL_GameControllerHasRumble(c.get())) controller = std::move(c);
    }
}

void ControllerRumble::Handle(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED && !controller) {
        OpenFirst();
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && controller) {
        SDL_Joystick* stick = SDL_GameControllerGetJoystick(controller.get());
        // For a removal, SDL puts the instance id in which, so another controller's departure is
        // ignored.
        if (stick && SDL_JoystickInstanceID(stick) == event.cdevice.which) {
            // Emptied first, because OpenFirst searches only while nothing is held.
            controller.reset();
            OpenFirst();
        }
    }
}

void ControllerRumble::Play(engine::HapticPattern pattern) {
    if (!controller) return;
    RumbleStrength s = StrengthOf(pattern);
    // A new pattern replaces one still playing.
    SDL_GameControllerRumble(controller.get(), s.low, s.high, s.milliseconds);
}

}  // namespace frontend
