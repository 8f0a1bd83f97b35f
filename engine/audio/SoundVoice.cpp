/*
 * Plays a clip by stepping a fractional read position through it. Mixing and silent advancing
 * share one step size and one rule for the clip's end, so a voice advanced without output stands
 * where mixing would have left it, apart from rounding.
 */
#include "engine/audio/SoundVoice.h"

#include <algorithm>
#include <cmath>

namespace engine {

SoundVoice::SoundVoice(std::shared_ptr<const AudioClip> clip, int group, float volume, float pitch,
                       bool loop)
    : clip(std::move(clip)), group(group), loop(loop) {
    SetVolume(volume);
    SetPitch(pitch);
}

void SoundVoice::SetVolume(float value) {
    // NaN is tested first because clamp would pass it through.
    voiceVolume = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

void SoundVoice::SetPitch(float value) {
    voicePitch = std::isfinite(value) ? std::max(value, 0.0f) : 1.0f;
}

bool SoundVoice::Finished() const { return ended || clip == nullptr || clip->Empty(); }

double SoundVoice::Step(int outputRate) const {
    // Clip frames per output frame: pitch 2 on a 22050 Hz clip at 44100 Hz output gives 1.
    return outputRate > 0 ? double(voicePitch) * clip->frequency() / outputRate : 0.0;
}

void SoundVoice::Move(double frames) {
    double length = clip->samples();
    position += frames;
    if (position < length) return;
    // One move can span several lengths: position 250 in a 100-frame clip becomes 50.
    if (loop)
        position = std::fmod(position, length);
    else
        ended = true;
}

bool SoundVoice::MixInto(float* out, int frames, int outputRate, float gain) {
    if (Finished()) return false;
    float startGain = lastGain < 0.0f ? gain : lastGain;
    lastGain = gain;
    double step = Step(outputRate);
    int length = clip->samples();
    bool stereo = clip->channels() == 2;
    for (int i = 0; i < frames && !ended; ++i) {
        int frame = int(position);
        float frac = float(position - frame);
        // A looping voice interpolates its last frame towards its first.
        int next = frame + 1 < length ? frame + 1 : (loop ? 0 : length);
        // The ramp reaches the new gain on the block's last frame: from 0 to 1 over four frames
        // gives 0.25, 0.5, 0.75, 1.
        float g = volume() * (startGain + (gain - startGain) * float(i + 1) / float(frames));
        float left = clip->Sample(frame, 0) * (1 - frac) + clip->Sample(next, 0) * frac;
        float right =
            stereo ? clip->Sample(frame, 1) * (1 - frac) + clip->Sample(next, 1) * frac : left;
        out[2 * i] += left * g;
        out[2 * i + 1] += right * g;
        Move(step);
    }
    return !ended;
}

bool SoundVoice::Advance(int frames, int outputRate) {
    if (Finished()) return false;
    if (frames > 0) Move(Step(outputRate) * frames);
    return !ended;
}

}  // namespace engine
