/*
 * Follows a sound from recipe text to samples. SoundRecipe::ParseText turns JSON into layers of
 * timed notes, or into an error that names the field at fault, and SoundSynth::Render turns the
 * recipe into a clip. The parsing tests look at beats, frequencies and messages; the rendering
 * tests look at the samples, for smooth loop seams, silence, repeatable noise and panning. Many
 * recipes leave fields out, so they depend on the parser's defaults too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

using namespace engine;

namespace {

// A failed parse is reported with its message but does not stop the test: an empty recipe comes
// back, so the caller never dereferences a missing one.
SoundRecipe MustParse(const std::string& text) {
    std::string error;
    auto recipe = SoundRecipe::ParseText(text, "test", error);
    EXPECT_TRUE(recipe) << error;
    return recipe ? *recipe : SoundRecipe{};
}

// The largest step between neighbouring samples inside the clip, and the step from the last
// sample back to the first, which a loop plays as one more neighbour pair.
struct Steps {
    float inside = 0;
    float seam = 0;
};

// Looks at channel 0 only and needs at least one sample, since the seam reads the last one by
// index.
Steps LoopSteps(const AudioClip& clip) {
    Steps s;
    for (int i = 1; i < clip.samples(); ++i)
        s.inside = std::max(s.inside, std::abs(clip.Sample(i, 0) - clip.Sample(i - 1, 0)));
    s.seam = std::abs(clip.Sample(0, 0) - clip.Sample(clip.samples() - 1, 0));
    return s;
}

}  // namespace

TEST(SoundRecipe, NoteNamesGiveEqualTemperedFrequencies) {
    // Tuning starts from A4 = 440 Hz: C4 lies nine semitones lower, 440 * 2^(-9/12) = 261.626. A
    // name that cannot be read gives 0, be it an unknown letter, a missing octave, a two-digit
    // octave or a wrong accidental.
    struct Case {
        const char* note;
        double hz;
    } cases[] = {{"A4", 440.0}, {"C4", 261.626}, {"Bb3", 233.082}, {"F#2", 92.499}, {"A-1", 13.75},
                 {"H4", 0},     {"A", 0},        {"A44", 0},       {"Ax4", 0}};
    for (auto c : cases) EXPECT_NEAR(SoundRecipe::NoteFrequency(c.note), c.hz, 1e-3) << c.note;
}

TEST(SoundRecipe, ReadsLayersNotesChordsAndRepeats) {
    SoundRecipe r = MustParse(R"({
        "bpm": 120, "beats": 8, "channels": 2,
        "layers": [
          { "type": "sequence", "repeat": 2, "every": 4,
            "notes": [ { "at": 1, "note": ["C4", "E4"], "length": 0.5 },
                       { "at": 2, "note": 69 } ] },
          { "type": "tone", "frequency": 100, "start": 0.5, "length": 1 } ] })");
    // 8 beats at 120 beats per minute last 4 s.
    EXPECT_DOUBLE_EQ(r.duration, 4.0);
    ASSERT_EQ(r.layers.size(), 2u);
    // Two written notes played twice. The second pass is shifted by "every", 4 beats, so the note
    // at beat 1 returns at beat 5 as notes[2].
    ASSERT_EQ(r.layers[0].notes.size(), 4u);
    EXPECT_DOUBLE_EQ(r.layers[0].notes[2].at, 5.0);
    // A chord stays one note with several frequencies, which is why it adds one to the count above
    // and not two.
    EXPECT_EQ(r.layers[0].notes[0].frequencies.size(), 2u);
    // A bare number is a MIDI key: 69 is A4.
    EXPECT_NEAR(r.layers[0].notes[1].frequencies[0], 440.0, 1e-9);
    // A tone's seconds become beats: at 120 bpm, 0.5 s is one beat.
    EXPECT_DOUBLE_EQ(r.layers[1].notes[0].at, 1.0);
    EXPECT_DOUBLE_EQ(r.layers[1].notes[0].length, 2.0);
    // The recipe names no sample rate, so the default of 44100 applies.
    EXPECT_EQ(SoundSynth::FrameCount(r), 4 * 44100);
}

TEST(SoundRecipe, RefusesMistakesNamingTheFieldAtFault) {
    // A missing length is blamed on different fields: a loop needs a duration for the whole
    // recipe, while a one-shot tone with neither is told about its layer's own length.
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({ "layers": [ { "frequency": 100, "length": 1, "voice": { "wav": "saw" } } ] })",
         "layers[0].voice.wav"},
        {R"({ "layers": [ { "length": 1, "voice": { "wave": "pulse" } } ] })",
         "layers[0].voice.wave"},
        {R"({ "loop": true, "layers": [ { "frequency": 100 } ] })", "recipe.duration"},
        {R"({ "layers": [ { "frequency": 100 } ] })", "layers[0].length"},
        {R"({ "duration": 1, "layers": [ { "filter": { "cutoff": 90000 } } ] })",
         "layers[0].filter.cutoff"},
        {R"({ "layers": [ { "type": "sequence", "notes": [ { "note": "Q4" } ] } ] })",
         "layers[0].notes[0].note"},
        {R"({ "layers": [ { "type": "sequence", "repeat": 3,
                            "notes": [ { "note": "A4" } ] } ] })",
         "layers[0].every"},
        // Crashed the generator once: the length check read the first of no notes.
        {R"({ "layers": [ { "type": "sequence", "notes": [] } ] })", "layers[0].notes"},
        {R"({ "duration": 1, "layers": [ { "type": "sequence", "notes": [] } ] })",
         "layers[0].notes"},
        {R"({ "duration": 1, "layers": [] })", "recipe.layers"},
        {R"({ "duration": 1, "channels": 3, "layers": [ {} ] })", "recipe.channels"},
        {R"({ "duration": "long", "layers": [ {} ] })", "recipe.duration"},
        {R"({ "layers": [ { "length": 1, "voice": { "partials": [[0, 1]] } } ] })",
         "layers[0].voice.partials[0]"},
        {R"({ "duration": 1, "layers": )", "JSON"},
    };
    for (auto c : cases) {
        std::string error;
        EXPECT_FALSE(SoundRecipe::ParseText(c.text, "t", error)) << c.text;
        // Only the field's path has to appear in the message, so the wording around it can change
        // without breaking a case.
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}

TEST(SoundSynth, LoopTunesSteadyTonesToWholeCyclesSoTheSeamIsSmooth) {
    // 115 Hz does not fit half a second (57.5 cycles); the loop plays 116 Hz instead.
    const char* saw = R"({ "loop": %s, "duration": 0.5,
        "layers": [ { "frequency": 115, "voice": { "wave": "saw" },
                      "filter": { "type": "lowpass", "cutoff": 3000 } } ] })";
    char text[512];
    // Only the loop flag differs between the two renders, so a difference at the seam comes from
    // how loops are tuned.
    std::snprintf(text, sizeof text, saw, "true");
    Steps looped = LoopSteps(SoundSynth::Render(MustParse(text)));
    // A saw jumps steeply once per cycle, which makes the largest inner step big even after the
    // filter. A seam that falls on the gentle slope stays well below half of it.
    EXPECT_LE(looped.seam, looped.inside * 0.5f);
    // The same tone rendered as a one-shot ends mid-cycle: a loop of it would click.
    std::snprintf(text, sizeof text, saw, "false");
    Steps plain = LoopSteps(SoundSynth::Render(MustParse(text)));
    EXPECT_GT(plain.seam, plain.inside);
}

TEST(SoundSynth, LoopWrapsRingingTailsOntoItsStart) {
    SoundRecipe r = MustParse(R"({ "loop": true, "duration": 1, "layers": [
        { "type": "sequence", "notes": [ { "at": 0.9, "note": "A4", "length": 0.1 } ],
          "voice": { "envelope": { "release": 0.2 } } } ] })");
    AudioClip clip = SoundSynth::Render(r);
    // With no bpm given a beat lasts one second, so the note ends at 1.0 s, exactly where the clip
    // does. Its 0.2 s release has nowhere to go but the start of the loop, and 4410 frames cover
    // the first 0.1 s of it.
    float start = 0;
    for (int i = 0; i < 4410; ++i) start = std::max(start, std::abs(clip.Sample(i, 0)));
    EXPECT_GT(start, 0.3f);
    r.loop = false;
    AudioClip oneShot = SoundSynth::Render(r);
    // Without the loop nothing may sound before the note begins at 0.9 s, so an early sample is
    // exactly zero.
    EXPECT_EQ(oneShot.Sample(100, 0), 0.0f);
}

TEST(SoundSynth, OneShotLastsUntilItsLastReleaseEndsAndEndsInSilence) {
    SoundRecipe r = MustParse(R"({ "sampleRate": 8000, "layers": [
        { "type": "sequence", "notes": [ { "at": 0.25, "note": "A4", "length": 0.5 } ],
          "voice": { "wave": "square", "envelope": { "attack": 0.01, "release": 0.25 } } } ] })");
    AudioClip clip = SoundSynth::Render(r);
    // Start 0.25 s, length 0.5 s and release 0.25 s add up to 1 s, or 8000 samples.
    EXPECT_EQ(clip.samples(), 8000);
    EXPECT_EQ(clip.frequency(), 8000);
    // The note begins at 0.25 * 8000 = sample 2000, so this is the last one before it.
    EXPECT_EQ(clip.Sample(1999, 0), 0.0f);
    // A square wave swings at full height, so only a finished release brings the last sample this
    // low.
    EXPECT_LT(std::abs(clip.Sample(7999, 0)), 0.01f);
}

TEST(SoundSynth, SameRecipeRendersTheSameSamplesAndSeedsChangeNoise) {
    const char* text = R"({ "duration": 0.1, "layers": [
        { "seed": 4, "voice": { "wave": "noise" }, "filter": { "type": "bandpass", "cutoff": 2000,
          "cutoffEnd": 6000 } } ] })";
    SoundRecipe r = MustParse(text);
    // Noise has to depend on the recipe's seed alone: random state carried from one render into
    // the next would make these two differ.
    EXPECT_EQ(SoundSynth::Render(r).Data(), SoundSynth::Render(r).Data());
    SoundRecipe other = r;
    other.layers[0].seed = 5;
    EXPECT_NE(SoundSynth::Render(r).Data(), SoundSynth::Render(other).Data());
}

TEST(SoundSynth, PanSplitsAStereoLayerWithEqualPower) {
    SoundRecipe r = MustParse(R"({ "channels": 2, "duration": 0.01, "layers": [
        { "pan": 1, "frequency": 1000 }, { "pan": 0, "frequency": 1000, "gain": 0 } ] })");
    // The centred layer has zero gain, so whatever is heard comes from the layer panned fully
    // right.
    AudioClip clip = SoundSynth::Render(r);
    float left = 0, right = 0;
    for (int i = 0; i < clip.samples(); ++i) {
        left = std::max(left, std::abs(clip.Sample(i, 0)));
        right = std::max(right, std::abs(clip.Sample(i, 1)));
    }
    EXPECT_LT(left, 1e-6f);
    // Ten cycles of 1000 Hz fit in 0.01 s, enough for a sample to land close to the peak. Equal
    // power passes the full level at the edge, where a centred layer would get about 0.707 on each
    // side.
    EXPECT_NEAR(right, 1.0f, 0.01f);
}
