#pragma once
// One playing sound: a clip read at a position that moves by `pitch` clip frames per clip
// frame of output, so pitch 2 plays an octave up in half the time. Reading between frames
// interpolates linearly; a looping voice reads across its end straight into its start, so a
// clip made of whole periods loops without a click.
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class SoundVoice {
public:
    SoundVoice(std::shared_ptr<const AudioClip> clip, int group, float volume, float pitch,
               bool loop);

    std::shared_ptr<const AudioClip> clip;
    int group = 0;
    // 0..1; set through SetVolume so that a bad value cannot reach the mix.
    float volume() const { return voiceVolume; }
    void SetVolume(float value);
    // 0 holds the position; negative values count as 0.
    float pitch() const { return voicePitch; }
    void SetPitch(float value);
    bool loop = false;

    // Frames into the clip (fractional).
    double position = 0.0;
    bool Finished() const;

    // Adds `frames` frames of this voice into interleaved stereo `out` at `outputRate`,
    // scaled by `gain`. A change of gain since the last call is ramped across the block so a
    // volume change does not click. Returns false once the voice has ended.
    bool MixInto(float* out, int frames, int outputRate, float gain);
    // Moves on as MixInto would, without output. Returns false once the voice has ended.
    bool Advance(int frames, int outputRate);

private:
    double Step(int outputRate) const;
    // Moves the position by `frames` clip frames, wrapping or ending at the clip's end.
    void Move(double frames);

    float voiceVolume = 1.0f;
    float voicePitch = 1.0f;
    float lastGain = -1.0f;  // negative until the first block
    bool ended = false;
};

}  // namespace engine
