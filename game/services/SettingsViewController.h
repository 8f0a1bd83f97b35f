#pragma once
// Wires the settings screen when the scene starts and keeps its off markers and the left-hand
// toggle in step with the store:
//   vibration    flips "Vibration" (1 unless it was 1)
//   music, sound mute or unmute the group through the audio manager, which stores the key
//   left hand    stores "LeftHandControl" 1 or 0 on every change
//   ink symbols  stores "InkSymbols" 1 or 0 on every change
//   data settings shown only where the ad SDK says consent applies (decided when it reports
//                initialised); opens the build's first scene on the data settings
//   DebugMode    reveals the debug panel until the scene ends
// A marker shows while its key is not 1.
#include <memory>

#include "engine/core/Component.h"

class AudioManager;
class SettingsView;

class SettingsViewController : public engine::Component {
public:
    SettingsView* settingsView = nullptr;
    // Found in the scene when unset.
    AudioManager* audioManager = nullptr;

    // Shows each off marker exactly while its option is off.
    void RefreshMarkers();

protected:
    void Start() override;

private:
    void DecideConsentButton();
    void OpenDataSettings();
    void FlipVibration();
    void FlipMusic();
    void FlipSound();
    void OnLeftHandChanged(bool on);
    void OnInkSymbolsChanged(bool on);
    AudioManager* Audio();

};
