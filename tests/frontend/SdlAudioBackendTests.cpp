/*
 * Checks what the audio engine does without a usable SDL device and with the dummy one. SDL's
 * audio subsystem is closed first, so that the next open takes the driver named in
 * SDL_AUDIODRIVER. The first test looks at the engine's fallback through the log, the second at
 * the device queue and the voice clock.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Log.h"
#include "frontend/SdlAudioBackend.h"

using namespace engine;

namespace {

// Half a second of a tone.
std::shared_ptr<const AudioClip> Tone() {
    // The samples are interleaved: 48000 over 2 channels make 24000 frames, 0.5 s at 48000 Hz.
    std::vector<float> samples(48000, 0.25f);
    return std::make_shared<AudioClip>("tone", 2, 48000, samples);
}

struct LogLines {
    std::vector<std::string> lines;
    int id = Log::AddListener([this](LogKind, const std::string& text) { lines.push_back(text); });
    ~LogLines() { Log::RemoveListener(id); }
};

}  // namespace

TEST(SdlAudioBackend, WithoutADeviceTheGamePlaysSilentlyAndSaysSoOnce) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine audio;
    LogLines log;
    EXPECT_FALSE(frontend::AttachAudioDevice(audio));
    // The environment outlives this test, and the next one opens a device without naming a driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("plays silently"), std::string::npos) << log.lines[0];
    // The silent backend still moves sounds on in time.
    VoiceId voice = audio.Play(Tone(), "SFX");
    ASSERT_NE(voice, 0u);
    // 40 steps of 1/60 s come to about 0.67 s, past the clip's 0.5 s.
    for (int i = 0; i < 40; ++i) audio.Update(1.0 / 60.0);
    EXPECT_FALSE(audio.IsPlaying(voice));
}

TEST(SdlAudioBackend, QueuesTheMixForTheFrameTimeAndKeepsVoicesInStepWithIt) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::string error;
    auto backend = frontend::SdlAudioBackend::Open(error);
    ASSERT_TRUE(backend) << error;
    // Ownership moves into the engine below, so this pointer is good only while the engine keeps
    // the backend.
    frontend::SdlAudioBackend* device = backend.get();
    AudioEngine audio(std::move(backend));
    VoiceId voice = audio.Play(Tone(), "SFX");
    audio.Update(0.1);
    // The dummy device takes sound slowly; what a frame mixed is waiting on it.
    EXPECT_GT(device->queuedSeconds(), 0.05);
    EXPECT_NEAR(audio.Time(voice), 0.1, 1e-3);
    audio.Update(0.3);
    EXPECT_NEAR(audio.Time(voice), 0.4, 1e-3);
    // 0.4 s + 0.2 s passes the end at 0.5 s, so the voice must have stopped.
    audio.Update(0.2);
    EXPECT_FALSE(audio.IsPlaying(voice));
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
