/*
 * Holds the settings of one sound source and the ids of the voices it started; the voices
 * themselves are looked up in the AudioEngine on each use. Play and PlayOneShot start voices and
 * store their ids, the setters push changes to the voices still found, and Stop ends them and
 * forgets the ids. Id 0 stands for no voice. The enable, disable and destroy hooks go through the
 * same Play and Stop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

// Used by the calls that start sounds; the others look the engine up directly and do nothing
// without it. The flag limits the log to one line per source.
AudioEngine* AudioSource::Audio() const {
    AudioEngine* audio = GetEngine().Find<AudioEngine>();
    if (audio == nullptr && !warnedNoAudio) {
        warnedNoAudio = true;
        Log::Error("AudioSource on \"" + gameObject().Path() +
                   "\": the engine has no AudioEngine; the source stays silent");
    }
    return audio;
}

void AudioSource::SetVolume(float value) {
    // std::clamp lets NaN through, so NaN is turned into silence first.
    sourceVolume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    Refresh();
}

void AudioSource::SetPitch(float value) {
    sourcePitch = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
    Refresh();
}

void AudioSource::SetLoop(bool value) {
    looping = value;
    // One-shots are left alone, as they are started without looping.
    if (AudioEngine* audio = GetEngine().Find<AudioEngine>())
        if (SoundVoice* v = audio->Find(voice)) v->loop = value;
}

void AudioSource::Refresh() {
    AudioEngine* audio = GetEngine().Find<AudioEngine>();
    if (audio == nullptr) return;
    if (SoundVoice* v = audio->Find(voice)) {
        v->SetVolume(sourceVolume);
        v->SetPitch(sourcePitch);
    }
    for (const OneShot& shot : oneShots)
        if (SoundVoice* v = audio->Find(shot.id)) {
            // The stored scale keeps the shot's own level: at scale 0.5, raising the volume from
            // 0.5 to 1 takes it from 0.25 to 0.5.
            v->SetVolume(sourceVolume * shot.scale);
            v->SetPitch(sourcePitch);
        }
}

void AudioSource::Play() {
    AudioEngine* audio = Audio();
    if (audio == nullptr) return;
    audio->Stop(voice);
    // Cleared before the clip check, so the early return leaves no id of a stopped voice behind.
    voice = 0;
    if (clip == nullptr) {
        Log::Error("AudioSource on \"" + gameObject().Path() + "\": no clip to play");
        return;
    }
    voice = audio->Play(clip, outputAudioMixerGroup, sourceVolume, sourcePitch, looping);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    AudioEngine* audio = Audio();
    if (audio == nullptr) return;
    float scale = std::isnan(volumeScale) ? 0.0f : std::clamp(volumeScale, 0.0f, 1.0f);
    VoiceId id = audio->Play(std::move(oneShot), outputAudioMixerGroup, sourceVolume * scale,
                             sourcePitch, false);
    // Forget the one-shots that ended, so a source that clicks all day keeps a short list.
    oneShots.erase(std::remove_if(oneShots.begin(), oneShots.end(),
                                  [&](const OneShot& s) { return !audio->IsPlaying(s.id); }),
                   oneShots.end());
    if (id != 0) oneShots.push_back({id, scale});
}

void AudioSource::Stop() {
    AudioEngine* audio = GetEngine().Find<AudioEngine>();
    if (audio != nullptr) {
        audio->Stop(voice);
        for (const OneShot& shot : oneShots) audio->Stop(shot.id);
    }
    voice = 0;
    oneShots.clear();
}

bool AudioSource::isPlaying() const {
    AudioEngine* audio = GetEngine().Find<AudioEngine>();
    if (audio == nullptr) return false;
    if (audio->IsPlaying(voice)) return true;
    for (const OneShot& shot : oneShots)
        if (audio->IsPlaying(shot.id)) return true;
    return false;
}

double AudioSource::time() const {
    AudioEngine* audio = GetEngine().Find<AudioEngine>();
    return audio != nullptr ? audio->Time(voice) : 0.0;
}

void AudioSource::OnEnable() {
    // The clip test keeps an enabled source without a clip from logging Play's error.
    if (playOnAwake && clip != nullptr) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
