#pragma once
// A sound described as synthesis steps, read from JSON. The build renders every recipe under
// assets/sound/ to a WAV file (tools/soundgen); tests render them too, to check levels and
// loop seams without a listener.
//
//   {
//     "sampleRate": 44100, "channels": 1 | 2, "gain": 1,
//     "duration": seconds  |  "bpm": 84, "beats": 48   (omit both: until the last note ends)
//     "loop": false,       a loop wraps note tails past the end onto its start, runs filters
//                          round the loop, and tunes steady tones to whole cycles of the loop
//     "layers": [ {
//       "type": "tone" | "sequence", "gain": 1, "pan": -1..1, "seed": 1,
//       "filter": { "type": "lowpass" | "highpass" | "bandpass", "cutoff": Hz,
//                   "cutoffEnd": Hz (a sweep across the sound), "q": 0.707 },
//       "voice": {
//         "wave": "sine" | "triangle" | "saw" | "square" | "noise",
//         "partials": [[ratio, amplitude], ...], "partialDamping": per second,
//         "detune": cents, "gain": 1,
//         "envelope": { "attack": s, "decay": s, "sustain": 0..1, "release": s },
//         "pitch": { "from": ratio, "to": ratio, "time": s },
//         "tremolo": { "rate": Hz, "depth": 0..1 } },
//       tone:     "frequency": Hz, "start": s, "length": s (held time; default to the end)
//       sequence: "notes": [ { "at": beat, "note": "F3" | 53 | ["F3", "A3"], or
//                              "frequency": Hz, "length": beats, "velocity": 1,
//                              "strum": s } ],
//                 "repeat": n, "every": beats   (the notes again every `every` beats)
//     } ]
//   }
//
// Beats are seconds when no bpm is given. Unknown fields are refused, so a misspelt field
// cannot silently fall back to its default.
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class Wave { Sine, Triangle, Saw, Square, Noise };
enum class FilterType { None, LowPass, HighPass, BandPass };

struct RecipeEnvelope {
    float attack = 0.0f;
    // Time constant of the fall from full level towards the sustain level.
    float decay = 0.0f;
    float sustain = 1.0f;
    // Linear fall to silence after the held time.
    float release = 0.0f;
};

struct RecipeVoice {
    Wave wave = Wave::Sine;
    // Copies of the wave at frequency × ratio; one partial at ratio 1 by default.
    std::vector<std::pair<float, float>> partials = {{1.0f, 1.0f}};
    // Higher partials fade faster: a partial's level falls by exp(-t × damping × (ratio - 1)),
    // which is how a plucked string or a struck bell dulls.
    float partialDamping = 0.0f;
    float detuneCents = 0.0f;
    float gain = 1.0f;
    RecipeEnvelope envelope;
    // Frequency multiplier gliding (geometrically) from `from` to `to` over `time` seconds.
    float pitchFrom = 1.0f;
    float pitchTo = 1.0f;
    float pitchTime = 0.0f;
    float tremoloRate = 0.0f;
    float tremoloDepth = 0.0f;
};

struct RecipeFilter {
    FilterType type = FilterType::None;
    float cutoff = 1000.0f;
    float cutoffEnd = 0.0f;  // 0: no sweep
    float q = 0.7071f;
};

struct RecipeNote {
    double at = 0.0;                  // beats
    double length = 1.0;              // beats held
    std::vector<double> frequencies;  // Hz; several make a chord
    float velocity = 1.0f;
    double strum = 0.0;  // seconds between the notes of a chord
};

struct RecipeLayer {
    float gain = 1.0f;
    float pan = 0.0f;
    unsigned seed = 1;
    RecipeFilter filter;
    RecipeVoice voice;
    // A tone layer is one note; `steady` marks it for tuning to whole cycles in a loop.
    bool steady = false;
    std::vector<RecipeNote> notes;
};

struct SoundRecipe {
    std::string name;
    int sampleRate = 44100;
    int channels = 1;
    float gain = 1.0f;
    bool loop = false;
    double bpm = 60.0;
    // Seconds; negative: until the last note has faded.
    double duration = -1.0;
    std::vector<RecipeLayer> layers;

    // Reads a recipe. On failure returns nothing and sets `error` to the field at fault.
    static std::optional<SoundRecipe> Parse(const nlohmann::json& json, const std::string& name,
                                            std::string& error);
    static std::optional<SoundRecipe> ParseText(const std::string& text, const std::string& name,
                                                std::string& error);

    double SecondsPerBeat() const { return 60.0 / bpm; }
    // Equal-tempered frequency of a note name ("A4" = 440 Hz, "Bb3", "F#2"); 0 if malformed.
    static double NoteFrequency(const std::string& note);
    static double MidiFrequency(double midi);
};

}  // namespace engine
