#pragma once
// A sound source on a scene object: one clip, played on a mixer group at a volume and pitch,
// once or looping, plus any number of one-shots on top. It plays through the engine's
// AudioEngine service; without one, playing logs once and stays silent.
//
// Disabling the component, or deactivating or destroying its object, stops everything it
// plays, as it would on a device: a sound never outlives its source.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    // The mixer group the source plays on, by name.
    std::string outputAudioMixerGroup = "SFX";
    // Plays the clip whenever the component becomes enabled.
    bool playOnAwake = false;

    float volume() const { return sourceVolume; }
    void SetVolume(float value);
    float pitch() const { return sourcePitch; }
    void SetPitch(float value);
    bool loop() const { return looping; }
    void SetLoop(bool value);

    // Plays `clip` from its start; a clip already playing restarts.
    void Play();
    // Plays `oneShot` once at volume × volumeScale, beside whatever already plays.
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);
    // Stops the clip and every one-shot.
    void Stop();
    // Whether the clip or a one-shot is still sounding.
    bool isPlaying() const;
    // Seconds into the clip; 0 when it is not playing.
    double time() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct OneShot {
        VoiceId id;
        float scale;
    };
    AudioEngine* Audio() const;
    // Sends the current volume and pitch to every voice still playing.
    void Refresh();

    float sourceVolume = 1.0f;
    float sourcePitch = 1.0f;
    bool looping = false;
    VoiceId voice = 0;
    std::vector<OneShot> oneShots;
    mutable bool warnedNoAudio = false;
};

}  // namespace engine
