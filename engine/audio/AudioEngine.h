#pragma once
// The playing sounds and the mixer they play through. The game starts voices (Play, PlayOneShot)
// and the backend pulls the mix (MixInto) or, without a device, only moves them on (Advance);
// a voice that reaches the end of its clip without looping is dropped at once.
//
// A voice id stays unique for the engine's life; asking about a voice that ended is safe and
// answers "not playing".
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundVoice.h"

namespace engine {

using VoiceId = uint64_t;

class AudioEngine {
public:
    // More voices than this and the oldest one that does not loop makes room: a burst of
    // one-shots must not grow the mix without bound.
    static constexpr int MaxVoices = 64;

    // Starts with a SilentBackend.
    AudioEngine();
    explicit AudioEngine(std::unique_ptr<AudioBackend> backend);

    AudioMixer& mixer() { return audioMixer; }
    const AudioMixer& mixer() const { return audioMixer; }

    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& backend() { return *output; }
    // Once a frame, with the real seconds that passed (sound does not follow the time scale).
    void Update(double realSeconds);

    // Starts `clip` on a mixer group. Returns 0, and logs, when there is no clip or no such
    // group; an empty clip returns 0 quietly, since it has nothing to play.
    VoiceId Play(std::shared_ptr<const AudioClip> clip, int group, float volume = 1.0f,
                 float pitch = 1.0f, bool loop = false);
    VoiceId Play(std::shared_ptr<const AudioClip> clip, const std::string& group,
                 float volume = 1.0f, float pitch = 1.0f, bool loop = false);
    // A fire-and-forget sound at pitch 1 that never loops.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, int group, float volume = 1.0f);

    void Stop(VoiceId id);
    void StopAll();
    bool IsPlaying(VoiceId id) const;
    // The live voice, to change its volume, pitch or loop; nullptr once it ended.
    SoundVoice* Find(VoiceId id);
    // Seconds into the voice's clip; 0 once it ended.
    double Time(VoiceId id) const;
    int PlayingCount() const { return static_cast<int>(voices.size()); }

    // Overwrites `frames` frames of interleaved stereo with the mix at `sampleRate`, clamped
    // to -1..1, and moves every voice on.
    void MixInto(float* interleavedStereo, int frames, int sampleRate);
    // Moves every voice on by `frames` frames at `sampleRate` without mixing.
    void Advance(int frames, int sampleRate);

private:
    struct Entry {
        VoiceId id;
        SoundVoice voice;
    };
    const Entry* FindEntry(VoiceId id) const;
    void MakeRoom();
    void DropFinished();

    AudioMixer audioMixer;
    std::unique_ptr<AudioBackend> output;
    std::vector<Entry> voices;
    VoiceId nextId = 1;
};

}  // namespace engine
