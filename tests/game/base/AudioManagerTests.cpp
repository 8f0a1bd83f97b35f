/*
 * Checks that the music and effects switches agree in two places: the mixer, read in decibels, and
 * the key-value store, read as saved numbers. Most tests build a small scene from chosen saved
 * values, act on the manager directly or through a message on the bus, then compare both places.
 * The cases cover the start of a scene, muting and unmuting around an ad, bus messages, a mixer
 * supplied by the scene, and a manager that has been destroyed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"

namespace {

// What the store holds for a key before the scene starts; none = a fresh install.
using Saved = std::optional<int>;

// A game scene with only the audio manager in it, on an engine with a store, audio and a bus.
struct VolumeScene {
    // The engine owns the store and the audio; the pointers below only look into it and are taken
    // before ownership is handed over.
    engine::Engine engine;
    engine::KeyValueStore* store = nullptr;
    engine::AudioEngine* audio = nullptr;
    engine::Scene* scene = nullptr;
    AudioManager* manager = nullptr;

    VolumeScene(Saved music, Saved effects) {
        auto kv = engine::KeyValueStore::OpenInMemory();
        store = kv.get();
        engine.Set<engine::KeyValueStore>(std::move(kv));
        auto sound = std::make_unique<engine::AudioEngine>();
        audio = sound.get();
        engine.Set<engine::AudioEngine>(std::move(sound));
        // Written before the scene loads, so the manager finds these values when it starts. An
        // empty setting writes no key at all, which is different from a saved 0.
        if (music) SaveKeys::MusicVolume.Write(*store, *music);
        if (effects) SaveKeys::EffectsVolume.Write(*store, *effects);
        GameEvents::Init(&engine);
        engine.scenes().AddToBuild("Game", [this](engine::Scene& s) {
            scene = &s;
            manager = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
        });
        engine.scenes().LoadScene("Game");
        // Runs one frame here, so a test can read the mixer and the store as soon as the scene is
        // constructed.
        engine.Step(1.0 / 60.0);
    }
    // The bus is shared by the whole process, so each scene gives it up before the next one calls
    // Init. This body runs before the members are destroyed, while the engine is still there.
    ~VolumeScene() { GameEvents::Dispose(); }

    float Db(const char* parameter) const {
        // A start value that matches neither On nor Off, so a volume that was never filled in
        // cannot pass for a real one.
        float value = 12345.0f;
        EXPECT_TRUE(audio->mixer().GetFloat(parameter, value)) << parameter;
        return value;
    }
    float MusicDb() const { return Db("Music"); }
    float EffectsDb() const { return Db("SFXVolume"); }
    // Reads the key by its literal name, which also pins the name in the store. The default of
    // -100 is never an expected value, so a missing key is not mistaken for a saved 0.
    int Music() const { return store->GetInt("MusicVolume", -100); }
    int Effects() const { return store->GetInt("EffectsVolume", -100); }
};

// Decibels: 0 leaves the sound at full gain, and -80 is the level the mixer must treat as silence.
constexpr float On = 0.0f;
constexpr float Off = -80.0f;

struct VolumeCase {
    // Also becomes the last part of the test's name, so it must be unique within its suite and
    // hold only letters, digits and underscores.
    const char* what;
    Saved music, effects;
    float musicDb, effectsDb;
    int musicSaved, effectsSaved;
};

class AudioManagerAtSceneStart : public testing::TestWithParam<VolumeCase> {};

TEST_P(AudioManagerAtSceneStart, AppliesAndKeepsTheSavedSwitches) {
    const VolumeCase& c = GetParam();
    VolumeScene s(c.music, c.effects);
    EXPECT_EQ(s.MusicDb(), c.musicDb);
    EXPECT_EQ(s.EffectsDb(), c.effectsDb);
    EXPECT_EQ(s.Music(), c.musicSaved);
    EXPECT_EQ(s.Effects(), c.effectsSaved);
}

// The first case expects 1 to be saved although nothing was stored, and the last expects 2 and -1
// to be rewritten as 1: starting the scene also tidies the store.
INSTANTIATE_TEST_SUITE_P(
    SavedSettings, AudioManagerAtSceneStart,
    testing::Values(VolumeCase{"FreshInstallHasMusicAndEffectsOn", {}, {}, On, On, 1, 1},
                    VolumeCase{"MusicOffEffectsOn", 0, 1, Off, On, 0, 1},
                    VolumeCase{"MusicOnEffectsOff", 1, 0, On, Off, 1, 0},
                    VolumeCase{"BothOff", 0, 0, Off, Off, 0, 0},
                    VolumeCase{"AnyNonZeroValueCountsAsOnAndIsSavedAsOne", 2, -1, On, On, 1, 1}),
    [](const testing::TestParamInfo<VolumeCase>& info) { return info.param.what; });

TEST(AudioManager, ASwitchedOffGroupIsTrulySilentOnTheMixer) {
    VolumeScene s(0, 1);
    // Exactly zero is required: converting -80 dB by the usual formula would give 0.0001, which is
    // quiet but not silent.
    EXPECT_EQ(s.audio->mixer().GroupGain(engine::AudioMixer::Music), 0.0f);
    EXPECT_EQ(s.audio->mixer().GroupGain(engine::AudioMixer::Sfx), 1.0f);
}

struct AdCase {
    const char* what;
    int music, effects;
};

class AudioManagerAroundAnAd : public testing::TestWithParam<AdCase> {};

TEST_P(AudioManagerAroundAnAd, SilencesBothAndRestoresExactlyWhatThePlayerHad) {
    const AdCase& c = GetParam();
    VolumeScene s(c.music, c.effects);

    s.manager->MuteForAd();
    EXPECT_EQ(s.MusicDb(), Off);
    EXPECT_EQ(s.EffectsDb(), Off);
    // The ad's mute must reach the mixer alone. The saved switches stay as they were, since they
    // tell what to restore afterwards.
    EXPECT_EQ(s.Music(), c.music);
    EXPECT_EQ(s.Effects(), c.effects);

    s.manager->UnmuteFromAd();
    EXPECT_EQ(s.MusicDb(), c.music == 1 ? On : Off);
    EXPECT_EQ(s.EffectsDb(), c.effects == 1 ? On : Off);
    EXPECT_EQ(s.Music(), c.music);
    EXPECT_EQ(s.Effects(), c.effects);
}

INSTANTIATE_TEST_SUITE_P(PlayerSwitches, AudioManagerAroundAnAd,
                         testing::Values(AdCase{"BothOn", 1, 1}, AdCase{"MusicOff", 0, 1},
                                         AdCase{"EffectsOff", 1, 0}, AdCase{"BothOff", 0, 0}),
                         [](const testing::TestParamInfo<AdCase>& info) {
                             return info.param.what;
                         });

// At scene start a saved 2 counts as on, but after an ad only a 1 does. The odd value is also left
// in the store rather than corrected.
TEST(AudioManager, AfterAnAdOnlyASavedOneBringsAGroupBack) {
    VolumeScene s(1, 1);
    s.manager->MuteForAd();
    // Written behind the manager's back while the ad played, as a damaged save would be.
    SaveKeys::MusicVolume.Write(*s.store, 2);
    s.manager->UnmuteFromAd();
    EXPECT_EQ(s.MusicDb(), Off);
    EXPECT_EQ(s.EffectsDb(), On);
    EXPECT_EQ(s.Music(), 2);
}

TEST(AudioManager, SwitchingAGroupDuringAnAdIsHonouredWhenTheAdEnds) {
    VolumeScene s(1, 1);
    s.manager->MuteForAd();
    // Unlike the ad's mute, this one saves a 0, and that is why music stays off when the ad ends.
    s.manager->MuteMusic();
    s.manager->UnmuteFromAd();
    EXPECT_EQ(s.MusicDb(), Off);
    EXPECT_EQ(s.EffectsDb(), On);
    EXPECT_EQ(s.Music(), 0);
}

struct MessageCase {
    const char* what;
    // A plain function pointer, so the lambdas in the cases can capture nothing.
    void (*publish)();
    int startMusic, startEffects;
    float musicDb, effectsDb;
    int musicSaved, effectsSaved;
};

class AudioManagerMessages : public testing::TestWithParam<MessageCase> {};

TEST_P(AudioManagerMessages, SwitchTheirGroupAndSaveIt) {
    const MessageCase& c = GetParam();
    VolumeScene s(c.startMusic, c.startEffects);
    // Called after the scene is built, because that sets up the bus. No frame runs before the
    // checks, so the message must take effect within Publish.
    c.publish();
    EXPECT_EQ(s.MusicDb(), c.musicDb);
    EXPECT_EQ(s.EffectsDb(), c.effectsDb);
    EXPECT_EQ(s.Music(), c.musicSaved);
    EXPECT_EQ(s.Effects(), c.effectsSaved);
}

// Mute cases start with both groups on and unmute cases with both off, so a message that switched
// the wrong group, or both, would show.
INSTANTIATE_TEST_SUITE_P(
    Bus, AudioManagerMessages,
    testing::Values(MessageCase{"MuteMusic", [] { GameEvents::Publish(GameEvents::MuteMusic{}); },
                                1, 1, Off, On, 0, 1},
                    MessageCase{"UnmuteMusic",
                                [] { GameEvents::Publish(GameEvents::UnmuteMusic{}); }, 0, 0, On,
                                Off, 1, 0},
                    MessageCase{"MuteEffect", [] { GameEvents::Publish(GameEvents::MuteEffect{}); },
                                1, 1, On, Off, 1, 0},
                    MessageCase{"UnmuteEffect",
                                [] { GameEvents::Publish(GameEvents::UnmuteEffect{}); }, 0, 0, Off,
                                On, 0, 1}),
    [](const testing::TestParamInfo<MessageCase>& info) { return info.param.what; });

// This engine is given no audio engine, so the levels can only come from the scene's own mixer.
TEST(AudioManager, UsesTheMixerSetInTheSceneWhenThereIsOne) {
    engine::Engine engine;
    engine.Set<engine::KeyValueStore>(engine::KeyValueStore::OpenInMemory());
    SaveKeys::MusicVolume.Write(engine.Get<engine::KeyValueStore>(), 0);
    engine::AudioMixer sceneMixer;
    GameEvents::Init(&engine);
    engine.scenes().AddToBuild("Game", [&](engine::Scene& s) {
        s.CreateObject("AudioManager").AddComponent<AudioManager>().masterMixer = &sceneMixer;
    });
    engine.scenes().LoadScene("Game");
    engine.Step(1.0 / 60.0);
    // Each start value differs from the expected result, -80 for music and 0 for effects, so a
    // value left unwritten would fail.
    float music = 0, effects = -1;
    ASSERT_TRUE(sceneMixer.GetFloat("Music", music));
    ASSERT_TRUE(sceneMixer.GetFloat("SFXVolume", effects));
    EXPECT_EQ(music, Off);
    EXPECT_EQ(effects, On);
    GameEvents::Dispose();
}

TEST(AudioManager, AMessageAfterTheManagerIsGoneChangesNothing) {
    VolumeScene s(1, 1);
    s.scene->Destroy(s.manager->gameObject());
    // Gives the destruction a frame to take effect before the message goes out. If the manager
    // still listened, music would drop to -80 and its saved switch to 0.
    s.engine.Step(1.0 / 60.0);
    GameEvents::Publish(GameEvents::MuteMusic{});
    EXPECT_EQ(s.MusicDb(), On);
    EXPECT_EQ(s.Music(), 1);
}

}  // namespace
