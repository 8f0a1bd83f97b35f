/*
 * Pins down how volumes in decibels become gains and how groups pass them on. Each test builds its
 * own mixer, sets exposed parameters by name and reads back the stored decibels or the gain
 * multiplied from a group up to the master. Refused settings and refused groups are checked both
 * by return value and by the error lines a LogCatcher gathers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "AudioTestSupport.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;
using audiotest::LogCatcher;

TEST(AudioMixer, DecibelsBecomeGainWithExactSilenceAtMinusEighty) {
    struct Case {
        float db, gain;
    } cases[] = {{0, 1},   {-6.0206f, 0.5f}, {-20, 0.1f}, {20, 10}, {-79.9f, 1.0116e-4f},
                 {-80, 0}, {-120, 0}};
    for (auto c : cases) EXPECT_NEAR(AudioMixer::DecibelsToGain(c.db), c.gain, 1e-5) << c.db;
    // The plain formula gives 10^(-80/20) = 0.0001 here, so the mixer has to cut to zero. The 1e-5
    // tolerance above would let a smaller remainder through, hence the exact check.
    EXPECT_EQ(AudioMixer::DecibelsToGain(-80), 0.0f);
}

TEST(AudioMixer, ExposesMusicAndSfxVolumesByTheirParameterNames) {
    AudioMixer mixer;
    EXPECT_TRUE(mixer.SetFloat("Music", -80));
    EXPECT_TRUE(mixer.SetFloat("SFXVolume", -6.0206f));
    float db = 1;
    ASSERT_TRUE(mixer.GetFloat("Music", db));
    EXPECT_EQ(db, -80);
    EXPECT_EQ(mixer.GroupGain(mixer.FindGroup("Music")), 0.0f);
    EXPECT_NEAR(mixer.GroupGain(mixer.FindGroup("SFX")), 0.5f, 1e-5);
    EXPECT_EQ(mixer.GroupGain(AudioMixer::Master), 1.0f);
}

TEST(AudioMixer, GroupGainIncludesEveryGroupUpToTheMaster) {
    AudioMixer mixer;
    int ui = mixer.AddGroup("UI", "SFX", "UIVolume");
    ASSERT_GE(ui, 0);
    mixer.SetFloat("MasterVolume", -6.0206f);
    mixer.SetFloat("SFXVolume", -6.0206f);
    mixer.SetFloat("UIVolume", -6.0206f);
    // UI hangs under SFX and SFX under the master, so three gains multiply: 0.5 * 0.5 * 0.5 =
    // 0.125.
    EXPECT_NEAR(mixer.GroupGain(ui), 0.125f, 1e-5);
    mixer.SetFloat("MasterVolume", -80);
    EXPECT_EQ(mixer.GroupGain(ui), 0.0f);
    EXPECT_EQ(mixer.GroupGain(AudioMixer::Music), 0.0f);
}

TEST(AudioMixer, VolumesAreClampedToTheMixersRange) {
    AudioMixer mixer;
    float db = 0;
    mixer.SetFloat("Music", -500);
    mixer.GetFloat("Music", db);
    EXPECT_EQ(db, AudioMixer::SilenceDb);
    mixer.SetFloat("Music", 90);
    mixer.GetFloat("Music", db);
    EXPECT_EQ(db, AudioMixer::MaxDb);
}

TEST(AudioMixer, UnknownParameterOrNotANumberLogsAndChangesNothing) {
    AudioMixer mixer;
    mixer.SetFloat("Music", -10);
    LogCatcher log;
    EXPECT_FALSE(mixer.SetFloat("MusicVolume", 0));
    EXPECT_FALSE(mixer.SetFloat("Music", std::nanf("")));
    // Counted before the unknown GetFloat below, so the two lines come from the refused SetFloat
    // calls alone.
    EXPECT_EQ(log.errors.size(), 2u);
    float db = 0;
    EXPECT_FALSE(mixer.GetFloat("Nope", db));
    mixer.GetFloat("Music", db);
    EXPECT_EQ(db, -10);
}

TEST(AudioMixer, RefusesDuplicateGroupsAndUnknownParents) {
    AudioMixer mixer;
    LogCatcher log;
    EXPECT_EQ(mixer.AddGroup("Music", "Master", "Other"), -1);
    EXPECT_EQ(mixer.AddGroup("Voice", "Nowhere", "VoiceVolume"), -1);
    // Name and parent are acceptable here; the clash is with the parameter SFX already exposes.
    EXPECT_EQ(mixer.AddGroup("Voice", "Master", "SFXVolume"), -1);
    EXPECT_EQ(log.errors.size(), 3u);
    // Master, Music and SFX: a refused group leaves nothing behind.
    EXPECT_EQ(mixer.GroupCount(), 3);
}
