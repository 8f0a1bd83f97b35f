/*
 * Turns music and effects on or off by setting two mixer volumes, and saves each switch as 0 or 1.
 * The four mute and unmute methods write the store first and the mixer second, and skip whichever
 * of the two is absent. Start and UnmuteFromAd read the saved values and act through those same
 * methods.
 */
#include "game/base/AudioManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"

namespace {
constexpr const char* kMusic = "Music";
constexpr const char* kEffects = "SFXVolume";
}  // namespace

engine::AudioMixer* AudioManager::Mixer() {
    // The engine's mixer is looked up on first need and then kept; while no audio engine is found
    // the pointer stays null, so the next call looks again.
    if (!masterMixer)
        if (auto* audio = GetEngine().Find<engine::AudioEngine>()) masterMixer = &audio->mixer();
    return masterMixer;
}

engine::KeyValueStore* AudioManager::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

void AudioManager::SetVolume(const char* parameter, float decibels) {
    if (auto* mixer = Mixer()) mixer->SetFloat(parameter, decibels);
}

void AudioManager::MuteMusic() {
    if (auto* store = Store()) SaveKeys::MusicVolume.Write(*store, 0);
    SetVolume(kMusic, engine::AudioMixer::SilenceDb);
}

void AudioManager::UnmuteMusic() {
    if (auto* store = Store()) SaveKeys::MusicVolume.Write(*store, 1);
    SetVolume(kMusic, 0);
}

void AudioManager::MuteEffects() {
    if (auto* store = Store()) SaveKeys::EffectsVolume.Write(*store, 0);
    SetVolume(kEffects, engine::AudioMixer::SilenceDb);
}

void AudioManager::UnmuteEffects() {
    if (auto* store = Store()) SaveKeys::EffectsVolume.Write(*store, 1);
    SetVolume(kEffects, 0);
}

void AudioManager::MuteForAd() {
    // Sets the mixer directly because MuteMusic and MuteEffects would save 0, and UnmuteFromAd
    // would then find nothing to bring back.
    SetVolume(kMusic, engine::AudioMixer::SilenceDb);
    SetVolume(kEffects, engine::AudioMixer::SilenceDb);
}

void AudioManager::UnmuteFromAd() {
    auto* store = Store();
    if (!store) return;
    if (SaveKeys::EffectsVolume.Read(*store) == 1) UnmuteEffects();
    if (SaveKeys::MusicVolume.Read(*store) == 1) UnmuteMusic();
}

void AudioManager::Awake() { Vibrations::Bind(GetEngine()); }

void AudioManager::OnDestroy() { Vibrations::Unbind(GetEngine()); }

void AudioManager::Start() {
    // The generic parameter lets one wrapper serve all four message types, whose content is
    // ignored.
    auto call = [this](void (AudioManager::*operation)()) {
        return [this, operation](const auto&) { (this->*operation)(); };
    };
    GameEvents::Receive<GameEvents::MuteMusic>().Subscribe(*this, call(&AudioManager::MuteMusic));
    GameEvents::Receive<GameEvents::UnmuteMusic>().Subscribe(*this,
                                                             call(&AudioManager::UnmuteMusic));
    GameEvents::Receive<GameEvents::MuteEffect>().Subscribe(*this,
                                                            call(&AudioManager::MuteEffects));
    GameEvents::Receive<GameEvents::UnmuteEffect>().Subscribe(*this,
                                                              call(&AudioManager::UnmuteEffects));

    auto* store = Store();
    // Only a saved 0 mutes, and without a store both groups start on. A saved 2 counts as on, and
    // UnmuteMusic then rewrites it as 1, the value UnmuteFromAd tests for.
    bool music = !store || SaveKeys::MusicVolume.Read(*store) != 0;
    bool effects = !store || SaveKeys::EffectsVolume.Read(*store) != 0;
    if (music)
        UnmuteMusic();
    else
        MuteMusic();
    if (effects)
        UnmuteEffects();
    else
        MuteEffects();
}
