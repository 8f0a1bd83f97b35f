/*
 * Checks reading and writing of 16-bit WAV data by the audio clip. Most inputs are built in memory
 * by MakeWav from a WavSpec, whose fields can each be bent to produce one particular defect. Good
 * data must come back as interleaved floats scaled by 32768, and a bad source must give nothing
 * and log one line naming it. The constructor cannot return nothing, so bad arguments there give
 * an empty clip and a logged error instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "engine/audio/AudioClip.h"

using namespace engine;
using audiotest::LogCatcher;
using audiotest::MakeWav;
using audiotest::WavSpec;

TEST(AudioClip, ReadsMonoSixteenBitSamplesAsFloats) {
    auto clip = AudioClip::FromWav(MakeWav({}), "tick", "test");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), "tick");
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->frequency(), 8000);
    EXPECT_EQ(clip->samples(), 4);
    EXPECT_DOUBLE_EQ(clip->length(), 4.0 / 8000);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(clip->Sample(2, 0), -0.5f);
    // The largest 16-bit value is 32767, which scales to about 0.99997, hence the tolerance.
    EXPECT_NEAR(clip->Sample(3, 0), 1.0f, 1e-4);
    // Frame 4 is one past the end and reads as silence.
    EXPECT_EQ(clip->Sample(4, 0), 0.0f);
}

TEST(AudioClip, ReadsStereoFramesAndSkipsPaddedUnknownChunks) {
    WavSpec spec;
    spec.channels = 2;
    spec.rate = 44100;
    // Interleaved left and right, so four values make two frames.
    spec.samples = {100, -100, 200, -200};
    // A RIFF chunk of odd size is followed by a pad byte that its size does not count. A reader
    // that forgets the byte would look for the next chunk one byte too early.
    spec.leadingOddChunk = true;
    auto clip = AudioClip::FromWav(MakeWav(spec), "s", "test");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 2);
    EXPECT_FLOAT_EQ(clip->Sample(1, 0), 200 / 32768.0f);
    EXPECT_FLOAT_EQ(clip->Sample(1, 1), -200 / 32768.0f);
}

TEST(AudioClip, WavRoundTripKeepsEverySampleAndClampsOverload) {
    // 1.5 and -2.0 lie outside the 16-bit range and come back as 32767/32768 and -1. The other
    // values are whole multiples of 1/32768 (0.25 is 8192 of them), so they can be compared
    // exactly.
    AudioClip clip("round", 2, 22050, {0.25f, -0.25f, 1.5f, -2.0f, 0.0f, 0.125f});
    auto back = AudioClip::FromWav(clip.ToWav(), "round", "memory");
    ASSERT_TRUE(back);
    EXPECT_EQ(back->channels(), 2);
    EXPECT_EQ(back->frequency(), 22050);
    EXPECT_EQ(back->Data(),
              (std::vector<float>{0.25f, -0.25f, 32767 / 32768.0f, -1.0f, 0.0f, 0.125f}));
}

TEST(AudioClip, SavesAndLoadsAFileNamedAfterIt) {
    auto file = std::filesystem::temp_directory_path() / "vr_audio_clip_test_door.wav";
    AudioClip clip("x", 1, 16000, {0.5f, -0.5f});
    ASSERT_TRUE(clip.SaveWav(file));
    auto loaded = AudioClip::Load(file);
    std::filesystem::remove(file);
    ASSERT_NE(loaded, nullptr);
    // The name comes from the file without its extension; the name "x" given to the saved clip is
    // not kept.
    EXPECT_EQ(loaded->name(), "vr_audio_clip_test_door");
    EXPECT_EQ(loaded->Data(), clip.Data());
}

TEST(AudioClip, MissingFileLogsOneLineAndGivesNothing) {
    LogCatcher log;
    EXPECT_EQ(AudioClip::Load("/nonexistent/folder/none.wav"), nullptr);
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("none.wav"), std::string::npos);
}

// One defect per case: either a spec bent in one respect or a sound file cut short.
struct BrokenWav {
    const char* what;
    WavSpec spec;
    size_t truncateTo = 0;  // 0: keep the whole file
};

class AudioClipRefuses : public ::testing::TestWithParam<BrokenWav> {};

TEST_P(AudioClipRefuses, WithOneLogLineNamingTheSource) {
    std::vector<uint8_t> bytes = MakeWav(GetParam().spec);
    // A cut to 3 bytes cannot hold even the four-letter RIFF tag, and 12 bytes hold the RIFF
    // header with no chunk after it.
    if (GetParam().truncateTo > 0) bytes.resize(GetParam().truncateTo);
    LogCatcher log;
    EXPECT_FALSE(AudioClip::FromWav(bytes, "bad", "Sounds/bad.wav"));
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("Sounds/bad.wav"), std::string::npos);
}

// Starts from the default spec and applies one change, so a case can be written inline in the list
// below. It takes a plain function pointer, so the lambdas passed in cannot capture.
WavSpec With(void (*change)(WavSpec&)) {
    WavSpec spec;
    change(spec);
    return spec;
}

INSTANTIATE_TEST_SUITE_P(
    Malformed, AudioClipRefuses,
    ::testing::Values(
        BrokenWav{"empty", {}, 3}, BrokenWav{"header only", {}, 12},
        BrokenWav{"cut in the data", {}, 46},
        BrokenWav{"data size past the end", With([](WavSpec& s) { s.dataSizeDelta = 2; })},
        BrokenWav{"riff size past the end", With([](WavSpec& s) { s.riffSizeDelta = 100; })},
        BrokenWav{"data size half a frame", With([](WavSpec& s) {
                      // Three 16-bit samples are 6 bytes, but a stereo frame takes 4, which leaves
                      // half a frame over.
                      s.channels = 2;
                      s.samples = {1, 2, 3};
                  })},
        BrokenWav{"eight bits", With([](WavSpec& s) { s.bits = 8; })},
        BrokenWav{"float format", With([](WavSpec& s) { s.format = 3; })},
        BrokenWav{"three channels", With([](WavSpec& s) {
                      // Three samples make one whole frame here, so the channel count is the only
                      // thing wrong.
                      s.channels = 3;
                      s.samples = {1, 2, 3};
                  })},
        BrokenWav{"rate zero", With([](WavSpec& s) { s.rate = 0; })},
        BrokenWav{"block align wrong", With([](WavSpec& s) { s.blockAlignDelta = 2; })},
        BrokenWav{"no fmt", With([](WavSpec& s) { s.withFmt = false; })},
        BrokenWav{"no data", With([](WavSpec& s) { s.withData = false; })}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so the spaces are replaced.
        // The descriptions must also stay distinct, because duplicate names are rejected.
        std::string name = info.param.what;
        for (char& c : name)
            if (c == ' ') c = '_';
        return name;
    });

TEST(AudioClip, RefusesNotARiffFile) {
    LogCatcher log;
    std::string text = "this is not a wave file at all";
    EXPECT_FALSE(AudioClip::FromWav(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "t",
                                    "text"));
    // A null pointer with size zero must be refused before a byte is read.
    EXPECT_FALSE(AudioClip::FromWav(nullptr, 0, "t", "null"));
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(AudioClip, BadConstructionArgumentsGiveAnEmptyClip) {
    LogCatcher log;
    // The sample count fits three channels, so the refusal is due to the channel count; clip c
    // below has a valid count but half a frame too many.
    EXPECT_TRUE(AudioClip("a", 3, 44100, {0, 0, 0}).Empty());
    EXPECT_TRUE(AudioClip("b", 1, 0, {0}).Empty());
    EXPECT_TRUE(AudioClip("c", 2, 44100, {0, 0, 0}).Empty());
    EXPECT_EQ(log.errors.size(), 3u);
}
