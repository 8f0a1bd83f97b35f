/*
 * Turns recipe JSON into a checked SoundRecipe, or into an error text that names the place at
 * fault. ReadRecipe works from the top down, passing each reader the path of its part so that Fail
 * can report it by throwing, and Parse is where the exception ends. Order matters: the sample rate
 * and tempo are read before the layers, which need them for filter limits and for turning seconds
 * into beats. The ranges enforced here are what keeps later synthesis arithmetic away from zero
 * divisors and negative positions.
 */
#include "engine/audio/SoundRecipe.h"

#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

namespace {

using nlohmann::json;

// Thrown inside the reader only; Parse turns it into the error text.
struct RecipeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets ReadWave end in a call to it without returning a value, and lets callers go
// on as if the check had passed.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    throw RecipeError(path + ": " + why);
}

// Readers call this before Number or Text, because json's contains() is simply false on a
// non-object and every field would then take its default. A misspelt "atack" in the first layer's
// envelope fails as "layers[0].voice.envelope.atack: unknown field".
void CheckObject(const json& j, const std::string& path, std::initializer_list<const char*> keys) {
    if (!j.is_object()) Fail(path, "expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(path + "." + it.key(), "unknown field");
    }
}

// Returns the fallback without a range check, so a caller can pass one outside the range to mean
// "not given", as -1 does for the recipe's duration. A value that is present must lie within
// low..high, both ends included.
double Number(const json& j, const std::string& path, const char* key, double fallback, double low,
              double high) {
    if (!j.contains(key)) return fallback;
    const json& v = j.at(key);
    std::string at = path + "." + key;
    if (!v.is_number()) Fail(at, "expected a number");
    double d = v.get<double>();
    // Written as a negated test so that NaN, for which both comparisons are false, is refused too.
    if (!(d >= low && d <= high))
        Fail(at, std::to_string(d) + " is outside " + std::to_string(low) + ".." +
                     std::to_string(high));
    return d;
}

float NumberF(const json& j, const std::string& path, const char* key, double fallback, double low,
              double high) {
    return static_cast<float>(Number(j, path, key, fallback, low, high));
}

std::string Text(const json& j, const std::string& path, const char* key, const char* fallback) {
    if (!j.contains(key)) return fallback;
    if (!j.at(key).is_string()) Fail(path + "." + key, "expected a string");
    return j.at(key).get<std::string>();
}

RecipeEnvelope ReadEnvelope(const json& j, const std::string& path) {
    CheckObject(j, path, {"attack", "decay", "sustain", "release"});
    // The struct's own defaults serve as fallbacks, so they are set in one place.
    RecipeEnvelope e;
    e.attack = NumberF(j, path, "attack", e.attack, 0, 60);
    e.decay = NumberF(j, path, "decay", e.decay, 0, 60);
    e.sustain = NumberF(j, path, "sustain", e.sustain, 0, 1);
    e.release = NumberF(j, path, "release", e.release, 0, 60);
    return e;
}

Wave ReadWave(const std::string& name, const std::string& path) {
    if (name == "sine") return Wave::Sine;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "square") return Wave::Square;
    if (name == "noise") return Wave::Noise;
    Fail(path, "unknown wave '" + name + "'");
}

RecipeVoice ReadVoice(const json& j, const std::string& path) {
    CheckObject(
        j, path,
        {"wave", "partials", "partialDamping", "detune", "gain", "envelope", "pitch", "tremolo"});
    RecipeVoice v;
    v.wave = ReadWave(Text(j, path, "wave", "sine"), path + ".wave");
    if (j.contains("partials")) {
        const json& list = j.at("partials");
        if (!list.is_array() || list.empty()) Fail(path + ".partials", "expected pairs");
        // The default partial at ratio 1 goes, so a list that wants the fundamental must name it.
        v.partials.clear();
        for (size_t i = 0; i < list.size(); ++i) {
            std::string at = path + ".partials[" + std::to_string(i) + "]";
            const json& p = list[i];
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                Fail(at, "expected [ratio, amplitude]");
            float ratio = p[0].get<float>();
            if (!(ratio > 0.0f && ratio <= 64.0f)) Fail(at, "ratio must be in 0..64");
            // The amplitude has no range check, so a negative one is accepted and inverts that
            // partial.
            v.partials.push_back({ratio, p[1].get<float>()});
        }
    }
    v.partialDamping = NumberF(j, path, "partialDamping", 0, 0, 1000);
    v.detuneCents = NumberF(j, path, "detune", 0, 0, 100);
    v.gain = NumberF(j, path, "gain", 1, 0, 16);
    if (j.contains("envelope")) v.envelope = ReadEnvelope(j.at("envelope"), path + ".envelope");
    if (j.contains("pitch")) {
        const json& p = j.at("pitch");
        CheckObject(p, path + ".pitch", {"from", "to", "time"});
        // The lower limit of 0.01 matters: the glide divides by "from" and raises the quotient to
        // a power, so both ends must be above zero.
        v.pitchFrom = NumberF(p, path + ".pitch", "from", 1, 0.01, 100);
        v.pitchTo = NumberF(p, path + ".pitch", "to", 1, 0.01, 100);
        v.pitchTime = NumberF(p, path + ".pitch", "time", 0, 0, 60);
    }
    if (j.contains("tremolo")) {
        const json& t = j.at("tremolo");
        CheckObject(t, path + ".tremolo", {"rate", "depth"});
        v.tremoloRate = NumberF(t, path + ".tremolo", "rate", 0, 0, 1000);
        v.tremoloDepth = NumberF(t, path + ".tremolo", "depth", 0, 0, 1);
    }
    return v;
}

// Needs the recipe's final sample rate, since the cutoff limits depend on it.
RecipeFilter ReadFilter(const json& j, const std::string& path, int sampleRate) {
    CheckObject(j, path, {"type", "cutoff", "cutoffEnd", "q"});
    RecipeFilter f;
    std::string type = Text(j, path, "type", "lowpass");
    if (type == "lowpass")
        f.type = FilterType::LowPass;
    else if (type == "highpass")
        f.type = FilterType::HighPass;
    else if (type == "bandpass")
        f.type = FilterType::BandPass;
    else
        Fail(path + ".type", "unknown filter '" + type + "'");
    // Half the sample rate is the highest frequency the samples can hold, and the cutoff stays 5%
    // under it: at 44100 Hz the limit is 20947.5 Hz. The default of 1000 Hz fits even at the
    // lowest allowed rate, 8000 Hz, where the limit is 3800 Hz.
    double nyquist = sampleRate / 2.0;
    f.cutoff = NumberF(j, path, "cutoff", f.cutoff, 10, nyquist * 0.95);
    // The fallback 0 lies below the allowed range, so it can only mean that no sweep was given.
    f.cutoffEnd = NumberF(j, path, "cutoffEnd", 0, 10, nyquist * 0.95);
    f.q = NumberF(j, path, "q", f.q, 0.1, 30);
    return f;
}

// Returns at least one frequency in Hz or fails. When both fields are present, "frequency" wins
// and "note" is not looked at. A chord keeps its written order, which is the order a strum plays
// it in.
std::vector<double> ReadPitches(const json& n, const std::string& path) {
    std::vector<double> out;
    if (n.contains("frequency")) {
        out.push_back(Number(n, path, "frequency", 0, 1, 30000));
        return out;
    }
    if (!n.contains("note")) Fail(path, "needs a note or a frequency");
    const json& v = n.at("note");
    auto one = [&](const json& item) {
        // Stays 0 for an item that is neither text nor number, and NoteFrequency gives 0 for a
        // malformed name, so one range check refuses both.
        double f = 0;
        if (item.is_string()) f = SoundRecipe::NoteFrequency(item.get<std::string>());
        if (item.is_number()) f = SoundRecipe::MidiFrequency(item.get<double>());
        if (!(f > 0.0 && f < 30000.0)) Fail(path + ".note", "not a note: " + item.dump());
        out.push_back(f);
    };
    if (v.is_array()) {
        if (v.empty()) Fail(path + ".note", "empty chord");
        for (const json& item : v) one(item);
    } else {
        one(v);
    }
    return out;
}

// Reads the pattern once, then writes it out as many times as "repeat" asks, so the synthesizer
// sees a plain list. The list runs repeat by repeat and need not be sorted by time.
std::vector<RecipeNote> ReadNotes(const json& layer, const std::string& path) {
    if (!layer.contains("notes") || !layer.at("notes").is_array())
        Fail(path + ".notes", "expected an array of notes");
    const json& list = layer.at("notes");
    // A layer is measured by its first note, so a sequence must have one.
    if (list.empty()) Fail(path + ".notes", "expected at least one note");
    std::vector<RecipeNote> pattern;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = path + ".notes[" + std::to_string(i) + "]";
        const json& n = list[i];
        CheckObject(n, at, {"at", "note", "frequency", "length", "velocity", "strum"});
        RecipeNote note;
        note.at = Number(n, at, "at", 0, 0, 100000);
        // Lengths here are at least 0, which leaves a negative length free to mark a tone held to
        // the end.
        note.length = Number(n, at, "length", 1, 0, 100000);
        note.velocity = NumberF(n, at, "velocity", 1, 0, 4);
        note.strum = Number(n, at, "strum", 0, 0, 1);
        note.frequencies = ReadPitches(n, at);
        pattern.push_back(note);
    }
    // A fraction is cut off, so 2.9 repeats twice.
    int repeat = int(Number(layer, path, "repeat", 1, 1, 10000));
    double every = Number(layer, path, "every", 0, 0, 100000);
    if (repeat > 1 && !(every > 0)) Fail(path + ".every", "a repeated pattern needs a spacing");
    std::vector<RecipeNote> notes;
    for (int r = 0; r < repeat; ++r)
        for (RecipeNote note : pattern) {
            // The loop variable is a copy, so the pattern itself stays unshifted. With "every" 4
            // and "repeat" 3, a note at beat 1 lands on beats 1, 5 and 9.
            note.at += r * every;
            notes.push_back(note);
        }
    return notes;
}

// The type is read first because it decides which fields are allowed: "notes" on a tone or
// "frequency" on a sequence is refused as unknown. Both kinds end up as a list of notes, so
// rendering needs no separate path for tones.
RecipeLayer ReadLayer(const json& j, const std::string& path, const SoundRecipe& recipe) {
    std::string type = Text(j, path, "type", "tone");
    if (type == "tone")
        CheckObject(
            j, path,
            {"type", "gain", "pan", "seed", "filter", "voice", "frequency", "start", "length"});
    else if (type == "sequence")
        CheckObject(j, path,
                    {"type", "gain", "pan", "seed", "filter", "voice", "notes", "repeat", "every"});
    else
        Fail(path + ".type", "unknown layer type '" + type + "'");
    RecipeLayer layer;
    layer.gain = NumberF(j, path, "gain", 1, 0, 16);
    layer.pan = NumberF(j, path, "pan", 0, -1, 1);
    // The upper limit is the largest 32-bit unsigned value, which keeps the conversion in range.
    layer.seed = unsigned(Number(j, path, "seed", 1, 0, 4294967295.0));
    if (j.contains("filter"))
        layer.filter = ReadFilter(j.at("filter"), path + ".filter", recipe.sampleRate);
    if (j.contains("voice")) layer.voice = ReadVoice(j.at("voice"), path + ".voice");
    if (type == "sequence") {
        layer.notes = ReadNotes(j, path);
        return layer;
    }
    RecipeNote note;
    note.frequencies.push_back(Number(j, path, "frequency", 440, 1, 30000));
    // Tones are written in seconds but notes are stored in beats. At 120 bpm a beat lasts 0.5 s,
    // so a start of 3 s becomes beat 6, and the synthesizer's conversion brings back 3 s.
    note.at = Number(j, path, "start", 0, 0, 100000) / recipe.SecondsPerBeat();
    // Held to the end of the sound unless a length is given.
    note.length = j.contains("length")
                      ? Number(j, path, "length", 0, 0, 100000) / recipe.SecondsPerBeat()
                      : -1.0;
    layer.steady = true;
    layer.notes.push_back(note);
    return layer;
}

// Reads the whole recipe and checks the rules that span several fields. A recipe that gets through
// has at least one layer, each with at least one note, and a loop has a positive duration.
SoundRecipe ReadRecipe(const json& j, const std::string& name) {
    CheckObject(j, "recipe",
                {"sampleRate", "channels", "gain", "loop", "duration", "bpm", "beats", "layers"});
    SoundRecipe r;
    r.name = name;
    r.sampleRate = int(Number(j, "recipe", "sampleRate", r.sampleRate, 8000, 192000));
    r.channels = int(Number(j, "recipe", "channels", r.channels, 1, 2));
    r.gain = NumberF(j, "recipe", "gain", 1, 0, 16);
    if (j.contains("loop")) {
        if (!j.at("loop").is_boolean()) Fail("recipe.loop", "expected true or false");
        r.loop = j.at("loop").get<bool>();
    }
    // Must be read before "beats" and the layers, which both convert by it.
    r.bpm = Number(j, "recipe", "bpm", 60, 1, 1000);
    if (j.contains("duration") && j.contains("beats"))
        Fail("recipe.beats", "give a duration or beats, not both");
    r.duration = Number(j, "recipe", "duration", -1, 0.001, 600);
    // 48 beats at 84 bpm last 48 × 60 / 84, about 34.29 seconds.
    if (j.contains("beats"))
        r.duration = Number(j, "recipe", "beats", 0, 0.001, 10000) * 60 / r.bpm;
    if (r.loop && r.duration <= 0) Fail("recipe.duration", "a loop needs a duration or beats");
    if (!j.contains("layers") || !j.at("layers").is_array() || j.at("layers").empty())
        Fail("recipe.layers", "expected a list of layers");
    const json& layers = j.at("layers");
    for (size_t i = 0; i < layers.size(); ++i) {
        std::string path = "layers[" + std::to_string(i) + "]";
        r.layers.push_back(ReadLayer(layers[i], path, r));
        // A tone held "to the end" needs an end to be held to.
        if (r.duration < 0 && r.layers.back().notes[0].length < 0)
            Fail(path + ".length", "needed when the recipe gives no duration");
    }
    return r;
}

}  // namespace

// Catches the reader's own errors and those of the JSON library; other exceptions, such as running
// out of memory, pass through to the caller. On success `error` keeps its old content.
std::optional<SoundRecipe> SoundRecipe::Parse(const nlohmann::json& json, const std::string& name,
                                              std::string& error) {
    try {
        return ReadRecipe(json, name);
    } catch (const RecipeError& e) {
        error = e.what();
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
    }
    return std::nullopt;
}

std::optional<SoundRecipe> SoundRecipe::ParseText(const std::string& text, const std::string& name,
                                                  std::string& error) {
    // The last argument turns off parse exceptions, so bad text comes back as a discarded value.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return Parse(json, name, error);
}

// Note 69 is A4, and every 12 steps double the frequency. Fractions work too: 69.5 is a quarter
// tone above A4, about 452.9 Hz.
double SoundRecipe::MidiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

// Accepts a capital A to G, one optional # or b, and an octave of one digit with an optional
// minus. For "Bb3", B is 11, the flat makes it 10, and 12 × (3 + 1) + 10 = 58, about 233.1 Hz.
double SoundRecipe::NoteFrequency(const std::string& note) {
    // Steps are counted from C, where the octave number changes, so "Cb4" comes out as note 59,
    // the same as "B3".
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0.0;
    int semitone = semitones[note[0] - 'A'];
    size_t pos = 1;
    if (note[pos] == '#' || note[pos] == 'b') semitone += note[pos++] == '#' ? 1 : -1;
    // For "A#" the position equals the size; substr allows that and gives an empty octave, refused
    // below.
    std::string octave = note.substr(pos);
    bool negative = !octave.empty() && octave[0] == '-';
    std::string digits = negative ? octave.substr(1) : octave;
    if (digits.size() != 1 || digits[0] < '0' || digits[0] > '9') return 0.0;
    int value = (digits[0] - '0') * (negative ? -1 : 1);
    return MidiFrequency(12.0 * (value + 1) + semitone);
}

}  // namespace engine
