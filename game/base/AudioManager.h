#pragma once
// Music and sound effects on and off through the mixer's two exposed volumes ("Music" and
// "SFXVolume", 0 dB normal, -80 dB silent), the player's choice remembered in the store, and
// silence while an ad plays. The saved keys are the truth at every scene start and after
// every ad: a group the player switched off stays silent when an ad ends. The manager also
// binds its engine to Vibrations while it lives.
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/storage/KeyValueStore.h"

class AudioManager : public engine::Component {
public:
    // The mixer set in the scene; when none is set, the engine's audio mixer.
    engine::AudioMixer* masterMixer = nullptr;

    void MuteMusic();
    void UnmuteMusic();
    void MuteEffects();
    void UnmuteEffects();
    // Silences both groups without touching the saved settings.
    void MuteForAd();
    // Brings back the groups the player has on: effects first, then music.
    void UnmuteFromAd();

protected:
    // Binds this engine to Vibrations for the manager's life.
    void Awake() override;
    void OnDestroy() override;
    // Subscribes MuteMusic, UnmuteMusic, MuteEffect, UnmuteEffect, then applies the saved
    // settings.
    void Start() override;

private:
    engine::AudioMixer* Mixer();
    engine::KeyValueStore* Store() const;
    void SetVolume(const char* parameter, float decibels);
};
