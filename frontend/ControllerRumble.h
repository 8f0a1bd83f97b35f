#pragma once
// Haptic patterns on a game controller's rumble motors: the desktop's stand-in for a phone's
// vibration. The first connected controller that can rumble plays them; with none connected,
// nothing happens. Controllers come and go with SDL's device events.
#include <SDL.h>

#include "engine/sdk/Haptics.h"
#include "frontend/SdlHandles.h"

namespace frontend {

struct RumbleStrength {
    Uint16 low = 0;
    Uint16 high = 0;
    Uint32 milliseconds = 0;
};

class ControllerRumble {
public:
    // Starts SDL's controller support if needed; false when SDL has none.
    bool Start();
    // Device added and removed events; other events are ignored.
    void Handle(const SDL_Event& event);
    void Play(engine::HapticPattern pattern);
    bool connected() const { return static_cast<bool>(controller); }

    static RumbleStrength StrengthOf(engine::HapticPattern pattern);

private:
    void OpenFirst();
    ControllerHandle controller;
};

}  // namespace frontend
