#pragma once
// Where the mix goes. The frame loop calls AudioEngine::Update with the real seconds that
// passed, and the engine hands them to its backend, which moves the voices on by that much:
// a device backend mixes that many frames and queues them for the sound card; the silent one
// only advances them. Everything stays on the frame-loop thread.
namespace engine {

class AudioEngine;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual void Pump(AudioEngine& engine, double realSeconds) = 0;
    virtual int SampleRate() const = 0;
};

}  // namespace engine
