// Renders every recipe the build turns into the game's sounds and checks what a listener
// would notice first: clipping, clicks at the start, end or loop seam, and lengths that do
// not fit where the game plays them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Expectation {
    bool loop;
    double minSeconds, maxSeconds;
};

// Every recipe needs a row here, so a new sound is checked from the day it is added.
const std::map<std::string, Expectation>& Expected() {
    static const std::map<std::string, Expectation> table = {
        {"gun_buzz", {true, 0.5, 2.0}},
        {"music_loop", {true, 30.0, 120.0}},
        {"star_reveal", {false, 0.3, 1.2}},
        {"star_perfect", {false, 0.6, 2.5}},
        // Plays once for a 0.5 s count.
        {"money_count", {false, 0.4, 0.8}},
        {"door_bell", {false, 0.5, 2.5}},
        {"ui_yes", {false, 0.05, 0.4}},
        {"ui_no", {false, 0.05, 0.4}},
        {"page_turn", {false, 0.2, 0.8}},
    };
    return table;
}

fs::path RecipeFolder() { return fs::path(VR_SOURCE_DIR) / "assets" / "sound"; }

SoundRecipe Load(const std::string& name) {
    std::ifstream in(RecipeFolder() / (name + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto recipe = SoundRecipe::ParseText(text.str(), name, error);
    EXPECT_TRUE(recipe) << name << ": " << error;
    return recipe ? *recipe : SoundRecipe{};
}

float Peak(const AudioClip& clip) {
    float peak = 0;
    for (float v : clip.Data()) peak = std::max(peak, std::abs(v));
    return peak;
}

double Rms(const AudioClip& clip, int channel, int from, int to) {
    double sum = 0;
    for (int i = from; i < to; ++i)
        sum += double(clip.Sample(i, channel)) * clip.Sample(i, channel);
    return std::sqrt(sum / std::max(1, to - from));
}

// Across the seam the loop plays the last sample then the first; that step must be no larger
// than the largest step between neighbours inside the clip.
void ExpectSmoothSeam(const AudioClip& clip, const std::string& what) {
    for (int c = 0; c < clip.channels(); ++c) {
        float inside = 0;
        for (int i = 1; i < clip.samples(); ++i)
            inside = std::max(inside, std::abs(clip.Sample(i, c) - clip.Sample(i - 1, c)));
        float seam = std::abs(clip.Sample(0, c) - clip.Sample(clip.samples() - 1, c));
        EXPECT_LE(seam, inside) << what << " channel " << c;
    }
}

}  // namespace

TEST(GameSounds, EveryRecipeHasExpectationsAndEveryExpectationARecipe) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(RecipeFolder()))
        if (entry.path().extension() == ".json") found.push_back(entry.path().stem().string());
    for (const std::string& name : found) EXPECT_TRUE(Expected().count(name)) << name;
    for (const auto& [name, e] : Expected())
        EXPECT_NE(std::find(found.begin(), found.end(), name), found.end()) << name;
}

TEST(GameSounds, RenderWithHeadroomAtTheExpectedLengthWithoutClicks) {
    for (const auto& [name, expected] : Expected()) {
        SCOPED_TRACE(name);
        SoundRecipe recipe = Load(name);
        AudioClip clip = SoundSynth::Render(recipe);
        ASSERT_FALSE(clip.Empty());
        EXPECT_EQ(recipe.loop, expected.loop);
        EXPECT_GE(clip.length(), expected.minSeconds);
        EXPECT_LE(clip.length(), expected.maxSeconds);
        // Below -1 dBFS, and loud enough to hear at 0 dB.
        EXPECT_LT(Peak(clip), 0.89f);
        EXPECT_GT(Peak(clip), 0.2f);
        if (expected.loop) {
            ExpectSmoothSeam(clip, name);
        } else {
            // A one-shot starts and ends at rest, so neither edge clicks.
            for (int c = 0; c < clip.channels(); ++c) {
                EXPECT_LT(std::abs(clip.Sample(0, c)), 0.01f);
                EXPECT_LT(std::abs(clip.Sample(clip.samples() - 1, c)), 0.01f);
            }
        }
    }
}

TEST(GameSounds, GunBuzzIsAMotorHumWhoseTonalPartLoopsSeamlessly) {
    SoundRecipe recipe = Load("gun_buzz");
    AudioClip clip = SoundSynth::Render(recipe);
    // The strongest repetition of the hum lies at one motor period.
    int bestLag = 0;
    double best = -1;
    int span = clip.samples() / 2;
    for (int lag = clip.frequency() / 200; lag <= clip.frequency() / 60; ++lag) {
        double sum = 0;
        for (int i = 0; i < span; ++i) sum += double(clip.Sample(i, 0)) * clip.Sample(i + lag, 0);
        if (sum > best) best = sum, bestLag = lag;
    }
    double hz = double(clip.frequency()) / bestLag;
    EXPECT_GE(hz, 100.0);
    EXPECT_LE(hz, 130.0);
    // Without the rattle's noise, the tones alone must also meet at the seam.
    SoundRecipe tones = recipe;
    tones.layers.erase(
        std::remove_if(tones.layers.begin(), tones.layers.end(),
                       [](const RecipeLayer& l) { return l.voice.wave == Wave::Noise; }),
        tones.layers.end());
    ASSERT_FALSE(tones.layers.empty());
    ASSERT_LT(tones.layers.size(), recipe.layers.size());
    ExpectSmoothSeam(SoundSynth::Render(tones), "buzz tones");
}

TEST(GameSounds, MusicLoopIsStereoAndKeepsItsLevelAcrossTheSeam) {
    AudioClip clip = SoundSynth::Render(Load("music_loop"));
    ASSERT_EQ(clip.channels(), 2);
    int n = clip.samples();
    int half = clip.frequency() / 2;
    for (int c = 0; c < 2; ++c) {
        double whole = Rms(clip, c, 0, n);
        // Background level: present but well under the effects.
        EXPECT_GT(whole, 0.03);
        EXPECT_LT(whole, 0.25);
        // No fade at either end of the loop: its edges are as busy as the rest.
        EXPECT_GT(Rms(clip, c, 0, half), whole * 0.5);
        EXPECT_GT(Rms(clip, c, n - half, n), whole * 0.5);
    }
}
