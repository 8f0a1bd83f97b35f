#pragma once
// The sound card, fed from the frame loop: each frame mixes the frames of sound that the
// frame's real time covers and queues them on an SDL audio device (no callback thread, so
// nothing is shared across threads). Voices move on exactly as with the silent backend;
// the queue is kept between lowWater and highWater seconds deep: below, silence pads it so
// the card does not starve; above (the game fell behind the card), the voices move on
// without being mixed so the delay does not grow.
#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {
class AudioEngine;
}

namespace frontend {

class SdlAudioBackend : public engine::AudioBackend {
public:
    double lowWater = 0.04;
    double highWater = 0.25;

    // Starts SDL's audio if needed and opens the default output for float stereo. Nothing,
    // with SDL's reason, when there is no device.
    static std::unique_ptr<SdlAudioBackend> Open(std::string& error, int sampleRate = 48000);

    SdlAudioBackend(SDL_AudioDeviceID device, int sampleRate);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Pump(engine::AudioEngine& engine, double realSeconds) override;
    int SampleRate() const override { return rate; }

    // Seconds of sound waiting on the device.
    double queuedSeconds() const;

private:
    SDL_AudioDeviceID device;
    int rate;
    double pendingFrames = 0;
    std::vector<float> buffer;
};

// Gives the audio engine the sound card, or, without one, leaves it silent and says so once in
// the log. True when sound is on.
bool AttachAudioDevice(engine::AudioEngine& audio);

}  // namespace frontend
