#pragma once
// A backend with no device: it advances the voices by exactly the time that passed, so a
// headless run starts and ends sounds when a player would hear them. Fractions of a frame
// carry over from call to call, so sixty pumps of 1/60 s advance exactly one second.
#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend : public AudioBackend {
public:
    explicit SilentBackend(int sampleRate = 48000);

    void Pump(AudioEngine& engine, double realSeconds) override;
    int SampleRate() const override { return rate; }

private:
    int rate = 48000;
    double pendingFrames = 0.0;
};

}  // namespace engine
