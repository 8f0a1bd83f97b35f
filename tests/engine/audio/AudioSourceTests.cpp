/*
 * Drives an audio source through a real engine and scene, then checks voices, mixed samples and
 * error lines. SourceScene registers the audio engine before it loads the scene, and steps one
 * frame before a test touches the source. From there time moves on in two ways: Seconds updates
 * the audio engine directly, and MixInto renders samples and advances the voices by what it
 * rendered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

using namespace engine;
using audiotest::LogCatcher;

namespace {

// A constant level at 1000 samples a second, so one sample is one millisecond and a mixed value is
// simply the level times the gains. Tone(0.5) holds 500 samples.
std::shared_ptr<const AudioClip> Tone(double seconds, float level = 0.5f) {
    return std::make_shared<const AudioClip>("tone", 1, 1000,
                                             std::vector<float>(size_t(seconds * 1000), level));
}

// One scene holding one object with a source, on an engine with (or without) audio.
struct SourceScene {
    Engine engine;
    AudioSource* source = nullptr;
    // Borrowed: the engine owns the service once Set has taken it. It stays null without audio, so
    // Seconds must not be called on such a scene.
    AudioEngine* audio = nullptr;

    explicit SourceScene(bool withAudio = true) {
        if (withAudio) {
            auto service = std::make_unique<AudioEngine>();
            audio = service.get();
            engine.Set<AudioEngine>(std::move(service));
        }
        // The builder writes through this, so the SourceScene has to stay where it is until the
        // scene has been built.
        engine.scenes().AddToBuild("Test", [this](Scene& s) {
            source = &s.CreateObject("Gun").AddComponent<AudioSource>();
        });
        engine.scenes().LoadScene("Test");
        engine.Step(1.0 / 60.0);
    }
    // Real time passing as the frame loop would hand it to the audio.
    void Seconds(double s) { audio->Update(s); }
};

}  // namespace

TEST(AudioSource, PlaysItsClipOnItsGroupAndReportsWhenItEnds) {
    SourceScene s;
    s.source->clip = Tone(0.5);
    s.source->outputAudioMixerGroup = "Music";
    s.source->SetVolume(0.5f);
    s.source->Play();
    EXPECT_TRUE(s.source->isPlaying());
    std::vector<float> out(2);
    s.audio->MixInto(out.data(), 1, 1000);
    // Tone level 0.5 times source volume 0.5, with the Music group still at gain 1.
    EXPECT_FLOAT_EQ(out[0], 0.25f);
    s.audio->mixer().SetFloat("Music", -80);
    s.audio->MixInto(out.data(), 1, 1000);
    // Only the second block after the change is checked, so a gain that glides down during the
    // first one still passes.
    s.audio->MixInto(out.data(), 1, 1000);
    EXPECT_EQ(out[0], 0.0f);
    s.Seconds(0.4);
    EXPECT_TRUE(s.source->isPlaying());
    // The three single frames mixed at 1000 Hz count as 0.003 s on top of the 0.4 s update.
    EXPECT_NEAR(s.source->time(), 0.403, 1e-3);
    s.Seconds(0.1);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, PlayRestartsAndPitchChangesTheVoiceAlreadyPlaying) {
    SourceScene s;
    s.source->clip = Tone(1.0);
    s.source->Play();
    s.Seconds(0.5);
    s.source->Play();
    // The second Play starts the clip over instead of layering another voice on it.
    EXPECT_EQ(s.audio->PlayingCount(), 1);
    EXPECT_NEAR(s.source->time(), 0.0, 1e-9);
    s.source->SetPitch(2.0f);
    // At pitch 2 the 1 s clip lasts 0.5 s: 0.49 s reaches position 0.98, and 0.02 s more passes
    // the end.
    s.Seconds(0.49);
    EXPECT_TRUE(s.source->isPlaying());
    s.Seconds(0.02);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, LoopingBuzzRunsUntilStoppedOrUnlooped) {
    SourceScene s;
    s.source->clip = Tone(0.1);
    s.source->SetLoop(true);
    s.source->Play();
    s.Seconds(1.0);
    EXPECT_TRUE(s.source->isPlaying());
    s.source->Stop();
    EXPECT_FALSE(s.source->isPlaying());
    s.source->Play();
    // Set after Play, so it has to reach the voice already running; the 0.1 s clip then ends
    // within the next 0.11 s.
    s.source->SetLoop(false);
    s.Seconds(0.11);
    EXPECT_FALSE(s.source->isPlaying());
}

TEST(AudioSource, OneShotsLayerOverTheClipAndStopWithTheSource) {
    SourceScene s;
    s.source->clip = Tone(1.0);
    s.source->Play();
    s.source->PlayOneShot(Tone(0.2), 0.5f);
    s.source->PlayOneShot(Tone(0.2), 0.5f);
    EXPECT_EQ(s.audio->PlayingCount(), 3);
    std::vector<float> out(2);
    s.audio->MixInto(out.data(), 1, 1000);
    // The clip gives 0.5, and each one-shot gives its level 0.5 times its own volume 0.5.
    EXPECT_FLOAT_EQ(out[0], 0.5f + 0.25f + 0.25f);
    s.source->Stop();
    EXPECT_EQ(s.audio->PlayingCount(), 0);
    // A one-shot alone counts as playing, as a results screen waiting on its sound expects.
    s.source->PlayOneShot(Tone(0.2));
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(AudioSource, DeactivatingOrDestroyingTheObjectSilencesIt) {
    SourceScene s;
    s.source->clip = Tone(1.0);
    s.source->SetLoop(true);
    s.source->Play();
    s.source->gameObject().SetActive(false);
    EXPECT_EQ(s.audio->PlayingCount(), 0);
    s.source->gameObject().SetActive(true);
    s.source->Play();
    s.engine.scenes().current()->Destroy(s.source->gameObject());
    // Destroy takes effect at the end of a frame, so a step is needed here, while SetActive(false)
    // above silences the source at once.
    s.engine.Step(1.0 / 60.0);
    EXPECT_EQ(s.audio->PlayingCount(), 0);
}

TEST(AudioSource, PlayOnAwakeStartsWhenEnabled) {
    SourceScene s;
    // The source was already enabled when the scene loaded, so it is switched off and on again to
    // give playOnAwake a new enable to act on.
    s.source->gameObject().SetActive(false);
    s.source->clip = Tone(1.0);
    s.source->playOnAwake = true;
    s.source->gameObject().SetActive(true);
    EXPECT_TRUE(s.source->isPlaying());
}

TEST(AudioSource, WithoutAClipOrAnAudioEngineItLogsAndStaysSilent) {
    SourceScene s;
    LogCatcher log;
    s.source->Play();
    EXPECT_FALSE(s.source->isPlaying());
    EXPECT_EQ(log.errors.size(), 1u);

    SourceScene silent(false);
    silent.source->clip = Tone(1.0);
    silent.source->Play();
    silent.source->Play();
    silent.source->PlayOneShot(Tone(0.1));
    EXPECT_FALSE(silent.source->isPlaying());
    // The first line came from the missing clip. Three calls without an audio engine add just one
    // more, so a game without sound does not flood the log.
    EXPECT_EQ(log.errors.size(), 2u);
}
