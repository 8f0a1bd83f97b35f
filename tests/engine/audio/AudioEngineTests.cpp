/*
 * Checks the mixer that turns playing clips into interleaved stereo output, and the silent backend
 * that lets sounds run out without a device. Tests start voices with Play, pull frames with
 * MixInto or pass time with Advance or Update, then compare samples and ask by id whether the
 * voice still plays. Voice position moves only as frames are mixed or time is passed, so results
 * do not depend on the wall clock. Most clips run at 1000 frames a second, which makes one frame a
 * millisecond.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"

using namespace engine;
using audiotest::LogCatcher;

namespace {

// The default rate equals that of MixLeft, so at pitch 1 each output frame reads exactly one clip
// frame.
std::shared_ptr<const AudioClip> Clip(std::vector<float> samples, int rate = 1000,
                                      int channels = 1) {
    return std::make_shared<const AudioClip>("clip", channels, rate, std::move(samples));
}

// The left channel of `frames` mixed frames.
std::vector<float> MixLeft(AudioEngine& audio, int frames, int rate = 1000) {
    // Filled with an absurd value so that a mixer which adds to the buffer, or skips part of it,
    // gives itself away.
    std::vector<float> stereo(size_t(frames) * 2, 99.0f);
    audio.MixInto(stereo.data(), frames, rate);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) left.push_back(stereo[size_t(i) * 2]);
    return left;
}

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // Stops this helper on a size mismatch, before the loop could index past the shorter list; the
    // calling test goes on.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "frame " << i;
}

}  // namespace

TEST(AudioEngine, MonoClipPlaysOnBothChannelsAtVolumeTimesGroupGain) {
    AudioEngine audio;
    // -6.0206 dB is a gain of one half, so each sample is 0.5 * 0.5 volume * 0.5 gain = 0.125.
    audio.mixer().SetFloat("SFXVolume", -6.0206f);
    audio.Play(Clip({0.5f, 0.5f}), AudioMixer::Sfx, 0.5f);
    std::vector<float> out(4, 99.0f);
    audio.MixInto(out.data(), 2, 1000);
    ExpectNear(out, {0.125f, 0.125f, 0.125f, 0.125f});
}

TEST(AudioEngine, StereoClipKeepsItsChannelsApart) {
    AudioEngine audio;
    audio.Play(Clip({0.1f, -0.2f, 0.3f, -0.4f}, 1000, 2), AudioMixer::Sfx);
    std::vector<float> out(4);
    audio.MixInto(out.data(), 2, 1000);
    ExpectNear(out, {0.1f, -0.2f, 0.3f, -0.4f});
}

// A voice advances by pitch * clip rate / output rate clip frames per output frame. With pitch 2
// at 2000 Hz that is 2 * 1000 / 2000 = 1, so the clip comes out unchanged.
struct PitchCase {
    float pitch;
    int outputRate;
    std::vector<float> expected;  // the left channel until after the clip ended
};

class AudioEnginePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(AudioEnginePitch, ResamplesByPitchAndRateAndThenEnds) {
    const PitchCase& c = GetParam();
    AudioEngine audio;
    VoiceId id = audio.Play(Clip({0.0f, 0.2f, 0.4f, 0.6f}), AudioMixer::Sfx, 1.0f, c.pitch);
    // The expected list reaches one frame past the sound, so mixing its whole length is what ends
    // the voice.
    ExpectNear(MixLeft(audio, int(c.expected.size()), c.outputRate), c.expected);
    EXPECT_FALSE(audio.IsPlaying(id));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioEnginePitch,
    ::testing::Values(PitchCase{1.0f, 1000, {0.0f, 0.2f, 0.4f, 0.6f, 0.0f}},
                      PitchCase{2.0f, 1000, {0.0f, 0.4f, 0.0f}},
                      // Half speed interpolates, and the last frame fades towards silence.
                      PitchCase{0.5f, 1000, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0}},
                      // A clip at half the output rate takes twice the frames.
                      PitchCase{1.0f, 2000, {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.3f, 0}},
                      PitchCase{2.0f, 2000, {0.0f, 0.2f, 0.4f, 0.6f, 0.0f}}));

TEST(AudioEngine, LoopReadsAcrossItsEndIntoItsStart) {
    AudioEngine audio;
    // At pitch 0.5 the eight frames below read positions 0, 0.5, 1, 1.5, 2, 2.5 and then, wrapped,
    // 0 and 0.5.
    VoiceId id = audio.Play(Clip({0.1f, 0.2f, 0.3f}), AudioMixer::Music, 1.0f, 0.5f, true);
    // Halfway between the last frame and the first is their mean, not a fade to zero.
    ExpectNear(MixLeft(audio, 8), {0.1f, 0.15f, 0.2f, 0.25f, 0.3f, 0.2f, 0.1f, 0.15f});
    EXPECT_TRUE(audio.IsPlaying(id));
    // Clearing the flag lets the current pass finish. The position is then 1 of 3, and six frames
    // at half speed cover the rest.
    audio.Find(id)->loop = false;
    MixLeft(audio, 6);
    EXPECT_FALSE(audio.IsPlaying(id));
}

TEST(AudioEngine, StopEndsOneVoiceAndStopAllEndsEvery) {
    AudioEngine audio;
    auto clip = Clip({0.25f, 0.25f, 0.25f, 0.25f});
    VoiceId a = audio.Play(clip, AudioMixer::Sfx);
    VoiceId b = audio.Play(clip, AudioMixer::Sfx, 1.0f, 1.0f, true);
    audio.Stop(a);
    EXPECT_FALSE(audio.IsPlaying(a));
    EXPECT_TRUE(audio.IsPlaying(b));
    // Only b is heard; if a were still mixed in, the sum would be 0.5.
    ExpectNear(MixLeft(audio, 2), {0.25f, 0.25f});
    audio.StopAll();
    EXPECT_FALSE(audio.IsPlaying(b));
    EXPECT_EQ(audio.Find(b), nullptr);
    ExpectNear(MixLeft(audio, 2), {0.0f, 0.0f});
    // Zero is the id Play returns on failure, so it must not count as a playing voice.
    EXPECT_FALSE(audio.IsPlaying(0));
}

TEST(AudioEngine, SilentGroupKeepsTimeAndEndsItsSoundsOnSchedule) {
    AudioEngine audio;
    // At -80 dB the group is silent, but its voices must still advance, or they would hold their
    // places for good.
    audio.mixer().SetFloat("Music", -80);
    VoiceId id = audio.Play(Clip(std::vector<float>(10, 0.5f)), AudioMixer::Music);
    ExpectNear(MixLeft(audio, 4), {0, 0, 0, 0});
    EXPECT_DOUBLE_EQ(audio.Time(id), 0.004);
    // 4 + 5 = 9 of the ten frames are used, so the voice lives; the next single frame ends it.
    audio.Advance(5, 1000);
    EXPECT_TRUE(audio.IsPlaying(id));
    audio.Advance(1, 1000);
    EXPECT_FALSE(audio.IsPlaying(id));
}

TEST(AudioEngine, VolumeChangeRampsAcrossOneBlockInsteadOfStepping) {
    AudioEngine audio;
    audio.Play(Clip({1.0f, 1.0f}), AudioMixer::Sfx, 1.0f, 1.0f, true);
    // A new voice starts at its full gain, with no ramp up from zero.
    ExpectNear(MixLeft(audio, 4), {1, 1, 1, 1});
    audio.mixer().SetFloat("SFXVolume", -80);
    // The gain falls from 1 to 0 over the four frames and reaches its target on the last, so the
    // steps are a quarter each. An abrupt jump would be heard as a click.
    ExpectNear(MixLeft(audio, 4), {0.75f, 0.5f, 0.25f, 0.0f});
    ExpectNear(MixLeft(audio, 2), {0, 0});
}

TEST(AudioEngine, MixIsClampedToFullScale) {
    AudioEngine audio;
    audio.Play(Clip({0.8f, -0.8f}), AudioMixer::Sfx);
    audio.Play(Clip({0.8f, -0.8f}), AudioMixer::Music);
    // The sums are 1.6 and -1.6, limited to the output range.
    ExpectNear(MixLeft(audio, 2), {1.0f, -1.0f});
}

TEST(AudioEngine, BurstOfOneShotsDropsTheOldestOneShotAndKeepsLoops) {
    AudioEngine audio;
    auto clip = Clip({0.1f, 0.1f});
    VoiceId loop = audio.Play(clip, AudioMixer::Music, 1.0f, 1.0f, true);
    VoiceId first = audio.PlayOneShot(clip, AudioMixer::Sfx);
    // Starts at 2 because the loop and the first one-shot already hold voices; the total then
    // meets the limit exactly, with nothing dropped yet.
    for (int i = 2; i < AudioEngine::MaxVoices; ++i) audio.PlayOneShot(clip, AudioMixer::Sfx);
    EXPECT_EQ(audio.PlayingCount(), AudioEngine::MaxVoices);
    VoiceId last = audio.PlayOneShot(clip, AudioMixer::Sfx);
    EXPECT_EQ(audio.PlayingCount(), AudioEngine::MaxVoices);
    // The loop is the oldest voice of all and still survives, since one-shots are what make room.
    EXPECT_TRUE(audio.IsPlaying(loop));
    EXPECT_FALSE(audio.IsPlaying(first));
    EXPECT_TRUE(audio.IsPlaying(last));
}

TEST(AudioEngine, NothingToPlayOrNowhereToPlayItReturnsNoVoice) {
    AudioEngine audio;
    LogCatcher log;
    EXPECT_EQ(audio.Play(nullptr, AudioMixer::Sfx), 0u);
    EXPECT_EQ(audio.Play(Clip({0.1f}), 7), 0u);
    EXPECT_EQ(audio.Play(Clip({0.1f}), "Voices"), 0u);
    EXPECT_EQ(log.errors.size(), 3u);
    // An empty clip also gives no voice, but it is not an error: the count of logged lines stays
    // at three.
    EXPECT_EQ(audio.Play(std::make_shared<const AudioClip>(), AudioMixer::Sfx), 0u);
    EXPECT_EQ(log.errors.size(), 3u);
    EXPECT_EQ(audio.PlayingCount(), 0);
}

TEST(AudioEngine, PlayByGroupNameRoutesThroughThatGroup) {
    AudioEngine audio;
    // Only SFX is muted, so a sound sent to the wrong group would come out as zero.
    audio.mixer().SetFloat("SFXVolume", -80);
    audio.Play(Clip({0.5f}), "Music");
    ExpectNear(MixLeft(audio, 1), {0.5f});
}

TEST(AudioEngine, BadVolumeAndPitchCannotReachTheMix) {
    AudioEngine audio;
    // Volume is limited to 1 from above and pitch to 0 from below.
    VoiceId id = audio.Play(Clip({0.5f, 0.5f}), AudioMixer::Sfx, 7.0f, -3.0f);
    EXPECT_EQ(audio.Find(id)->volume(), 1.0f);
    EXPECT_EQ(audio.Find(id)->pitch(), 0.0f);
    // Pitch 0 holds the position: the voice sounds but never ends.
    ExpectNear(MixLeft(audio, 3), {0.5f, 0.5f, 0.5f});
    EXPECT_TRUE(audio.IsPlaying(id));
    // NaN passes ordinary range comparisons unnoticed and would spoil the whole sum, so volume
    // falls back to silence and pitch to normal speed.
    audio.Find(id)->SetVolume(std::nanf(""));
    audio.Find(id)->SetPitch(std::nanf(""));
    EXPECT_EQ(audio.Find(id)->volume(), 0.0f);
    EXPECT_EQ(audio.Find(id)->pitch(), 1.0f);
}

struct TimingCase {
    int clipRate;
    int backendRate;
    float pitch;
    // One second of sound lasts 60 / pitch updates and ends during the last, so the counts are 59,
    // 29 for pitch 2 and 119 for pitch 0.5.
    int framesOfSixtiethPlaying;  // the sound still plays after this many frames, not one more
};

class SilentBackendTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(SilentBackendTiming, EndsASoundWhenItsTimeHasPassed) {
    const TimingCase& c = GetParam();
    // The backend rate may differ from the clip's; the duration must come out the same, as the
    // 44100 on 48000 case shows.
    AudioEngine audio(std::make_unique<SilentBackend>(c.backendRate));
    // One second of sound.
    VoiceId id = audio.Play(Clip(std::vector<float>(size_t(c.clipRate), 0.1f), c.clipRate),
                            AudioMixer::Sfx, 1.0f, c.pitch);
    for (int frame = 1; frame <= c.framesOfSixtiethPlaying; ++frame) {
        audio.Update(1.0 / 60.0);
        ASSERT_TRUE(audio.IsPlaying(id)) << "frame " << frame;
    }
    audio.Update(1.0 / 60.0);
    EXPECT_FALSE(audio.IsPlaying(id));
}

INSTANTIATE_TEST_SUITE_P(Cases, SilentBackendTiming,
                         ::testing::Values(TimingCase{48000, 48000, 1.0f, 59},
                                           TimingCase{44100, 48000, 1.0f, 59},
                                           TimingCase{22050, 44100, 2.0f, 29},
                                           TimingCase{44100, 44100, 0.5f, 119}));

TEST(SilentBackend, IgnoresNegativeAndNotANumberTime) {
    AudioEngine audio;
    VoiceId id = audio.Play(Clip(std::vector<float>(1000, 0.1f)), AudioMixer::Sfx);
    // Neither bad value may move the position. The half second passed afterwards counts in full,
    // so the negative time was not kept as a debt either.
    audio.Update(-5.0);
    audio.Update(std::nan(""));
    EXPECT_DOUBLE_EQ(audio.Time(id), 0.0);
    audio.Update(0.5);
    EXPECT_NEAR(audio.Time(id), 0.5, 1e-9);
}
