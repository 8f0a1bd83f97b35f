/*
 * Turns elapsed real time into queued sound. Pump converts seconds to whole frames, measures the
 * device's queue, then either mixes and queues them or only advances the engine. Open does the SDL
 * setup and hands the running device to an object that closes it on destruction; AttachAudioDevice
 * installs that object in the engine.
 */
#include "frontend/SdlAudioBackend.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"

namespace frontend {

namespace {
constexpr int Channels = 2;
// A double, so queuedSeconds divides without truncating: 384000 bytes / 8 / 48000 is 1 second.
constexpr double BytesPerFrame = Channels * sizeof(float);
}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(std::string& error, int sampleRate) {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio: ") + SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = Channels;
    want.samples = 1024;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the card wants, so the mix stays as made.
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // SDL opens devices paused; without this the queue would never drain.
    SDL_PauseAudioDevice(device, 0);
    return std::make_unique<SdlAudioBackend>(device, sampleRate);
}

SdlAudioBackend::SdlAudioBackend(SDL_AudioDeviceID id, int sampleRate)
    : device(id), rate(sampleRate) {}

SdlAudioBackend::~SdlAudioBackend() {
    if (device) SDL_CloseAudioDevice(device);
}

double SdlAudioBackend::queuedSeconds() const {
    return SDL_GetQueuedAudioSize(device) / BytesPerFrame / rate;
}

void SdlAudioBackend::Pump(engine::AudioEngine& engine, double realSeconds) {
    // The negated test also turns away NaN.
    if (!(realSeconds > 0.0)) return;
    pendingFrames += realSeconds * rate;
    // After a long stall at most ten seconds are taken and the excess is dropped; only the
    // fraction carries over: 801.6 pending gives 801 frames and leaves 0.6.
    int frames = static_cast<int>(std::floor(std::min(pendingFrames, 10.0 * rate)));
    pendingFrames -= std::floor(pendingFrames);
    double queued = queuedSeconds();
    if (queued > highWater) {
        engine.Advance(frames, rate);
        return;
    }
    int padding = 0;
    double after = queued + static_cast<double>(frames) / rate;
    if (after < lowWater) padding = static_cast<int>(std::ceil((lowWater - after) * rate));
    // Silence goes ahead of the new sound: with an empty queue and 480 frames at 48000 Hz, about
    // 1440 padding frames reach 0.04 s.
    buffer.assign(static_cast<size_t>(padding + frames) * Channels, 0.0f);
    if (frames > 0)
        engine.MixInto(buffer.data() + static_cast<size_t>(padding) * Channels, frames, rate);
    if (buffer.empty()) return;
    if (SDL_QueueAudio(device, buffer.data(), static_cast<Uint32>(buffer.size() * sizeof(float))) !=
        0)
        engine::Log::Warning(std::string("audio: ") + SDL_GetError());
}

bool AttachAudioDevice(engine::AudioEngine& audio) {
    std::string error;
    auto backend = SdlAudioBackend::Open(error, audio.backend().SampleRate());
    if (!backend) {
        engine::Log::Warning(error + "; the game plays silently");
        return false;
    }
    audio.SetBackend(std::move(backend));
    return true;
}

}  // namespace frontend
