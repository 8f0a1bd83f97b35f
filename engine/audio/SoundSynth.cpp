/*
 * Renders a SoundRecipe into an AudioClip, one layer at a time. FrameCount fixes the length,
 * RenderLayer adds its notes into a mono buffer and filters the sum, and Render spreads each
 * buffer over the output channels. NoteStart and Shape turn beats and seconds into frames for both
 * the measuring and the rendering, so the two agree on where a note ends. In a loop, tails wrap
 * round to the start, steady tones are retuned to fit, and the filter runs twice to settle.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Small, fast and the same on every platform, unlike std::rand.
class Noise {
public:
    explicit Noise(unsigned seed) : state(uint32_t(seed) * 2654435761u + 1u) {
        // Zero must be avoided: the shifts and xors in Next would keep it at zero for good.
        if (state == 0) state = 1;
    }
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Scales the 32-bit state to the range -1..1.
        return float(state) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state;
};

// Smooths the step of a saw or square wave so it does not alias into a hiss.
double PolyBlep(double t, double dt) {
    // `t` is the phase in 0..1 and `dt` the phase step per frame; the curve acts within one step
    // on either side of the wrap. It nears +1 just before the wrap and is -1 at it, so subtracting
    // it from a saw, which falls from 1 to -1 there, makes both sides meet at 0.
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Every wave starts at 0 when its phase is 0, so a note begins without a step.
double WaveValue(Wave wave, double phase, double dt) {
    switch (wave) {
        case Wave::Sine:
            return std::sin(2 * Pi * phase);
        case Wave::Triangle:
            if (phase < 0.25) return 4 * phase;
            if (phase < 0.75) return 2 - 4 * phase;
            return 4 * phase - 4;
        case Wave::Saw: {
            // The half-cycle shift puts the jump at phase 0.5 and the zero crossing at phase 0.
            double p = std::fmod(phase + 0.5, 1.0);
            return 2 * p - 1 - PolyBlep(p, dt);
        }
        case Wave::Square:
            // The square jumps up at phase 0 and down at 0.5, hence two corrections of opposite
            // sign. At phase 0 the first is -1 and cancels the 1.
            return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) -
                   PolyBlep(std::fmod(phase + 0.5, 1.0), dt);
        case Wave::Noise:
            // RenderNote draws noise from the generator and does not come here for it.
            return 0;
    }
    return 0;
}

// A whole number of cycles in `loopFrames`, at least one.
double SnapToLoop(double frequency, int sampleRate, int loopFrames) {
    // In a 2.5 s loop, 440.3 Hz makes 1100.75 cycles; rounded to 1101 that is 440.4 Hz, and the
    // wave meets itself at the seam. Without the minimum of one, a very low tone would round to 0
    // Hz.
    double cycles = std::max(1.0, std::round(frequency * loopFrames / sampleRate));
    return cycles * sampleRate / loopFrames;
}

// One partial of one detuned copy. The phase counts cycles and is kept within 0..1; the ratio is
// kept because damping depends on it.
struct Oscillator {
    double frequency;
    double amplitude;
    double ratio;
    double phase = 0;
};

struct NoteShape {
    int held = 0;     // frames the note is held
    int release = 0;  // frames of the fall to silence after that
};

// Level while the note is held, `t` seconds after its start. With attack 0.1, decay 0.5 and
// sustain 0.4, the level at 0.6 s is 0.4 + 0.6 × exp(-1), about 0.62. A zero attack skips the
// first branch and so avoids its division.
double EnvelopeLevel(const RecipeEnvelope& e, double t) {
    if (t < e.attack) return t / e.attack;
    if (e.decay <= 0) return e.sustain;
    return e.sustain + (1 - e.sustain) * std::exp(-(t - e.attack) / e.decay);
}

// One note of a voice, `shape.held + shape.release` frames long.
std::vector<float> RenderNote(const RecipeVoice& v, double frequency, float velocity,
                              NoteShape shape, int sampleRate, int snapFrames, Noise& noise) {
    std::vector<Oscillator> oscillators;
    std::vector<double> detunes = {1.0};
    // Two copies lie half the detune to either side, so 10 cents gives -5 and +5. Dividing the
    // amplitude by the number of copies keeps their sum at the level of one.
    if (v.detuneCents > 0)
        detunes = {std::pow(2.0, -v.detuneCents / 2400.0), std::pow(2.0, v.detuneCents / 2400.0)};
    for (double d : detunes)
        for (auto [ratio, amplitude] : v.partials) {
            double f = frequency * ratio * d;
            if (snapFrames > 0) f = SnapToLoop(f, sampleRate, snapFrames);
            oscillators.push_back({f, amplitude / double(detunes.size()), ratio});
        }
    double tremoloRate = v.tremoloRate;
    // The tremolo must also complete whole cycles, or the level would jump at the seam.
    if (snapFrames > 0 && tremoloRate > 0)
        tremoloRate = SnapToLoop(tremoloRate, sampleRate, snapFrames);

    int total = shape.held + shape.release;
    std::vector<float> out(static_cast<size_t>(std::max(total, 0)));
    // The release starts from the level actually reached: a note held 0.5 s into a 1 s attack
    // fades from 0.5, not from full level.
    double heldLevel = EnvelopeLevel(v.envelope, double(shape.held) / sampleRate);
    for (int i = 0; i < total; ++i) {
        double t = double(i) / sampleRate;
        double pitch = v.pitchTo;
        // Equal times give equal musical intervals: gliding from 2 to 1 over 0.1 s, the factor at
        // 0.05 s is about 1.41.
        if (v.pitchTime > 0 && t < v.pitchTime)
            pitch = v.pitchFrom * std::pow(v.pitchTo / v.pitchFrom, t / v.pitchTime);
        double value = 0;
        if (v.wave == Wave::Noise) {
            // The generator is shared by the layer's notes, so successive notes get different
            // noise and their order affects the result.
            value = noise.Next();
        } else {
            for (Oscillator& o : oscillators) {
                double dt = o.frequency * pitch / sampleRate;
                // Ratio 1 does not fade. At ratio 3 and damping 2, the level after 0.5 s is
                // exp(-2), about 0.14.
                double damping = std::exp(-t * v.partialDamping * (o.ratio - 1));
                value += o.amplitude * damping * WaveValue(v.wave, o.phase, dt);
                // The phase is accumulated rather than computed from time, so a gliding pitch
                // bends the wave without a jump.
                o.phase += dt;
                o.phase -= std::floor(o.phase);
            }
        }
        // The release branch is reached only when there are release frames, so its divisor is not
        // zero.
        double level = i < shape.held ? EnvelopeLevel(v.envelope, t)
                                      : heldLevel * (1 - double(i - shape.held) / shape.release);
        if (v.tremoloDepth > 0)
            level *= 1 - v.tremoloDepth * 0.5 * (1 - std::cos(2 * Pi * tremoloRate * t));
        out[size_t(i)] = float(value * level * velocity * v.gain);
    }
    return out;
}

// A biquad in the usual audio-cookbook forms.
class Biquad {
public:
    // Replaces the coefficients but keeps the past samples, so a sweep can change the cutoff
    // mid-sound without restarting the filter.
    void Set(FilterType type, double cutoff, double q, int sampleRate) {
        double w0 = 2 * Pi * cutoff / sampleRate;
        double c = std::cos(w0);
        double alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case FilterType::LowPass:
                b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
                break;
            case FilterType::HighPass:
                b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
                break;
            case FilterType::BandPass:
                b0 = alpha, b1 = 0, b2 = -alpha;
                break;
            case FilterType::None:
                b0 = a0, b1 = 0, b2 = 0;
                break;
        }
        b0 /= a0, b1 /= a0, b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double Process(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The older value moves first; the other way round, both slots would hold the newest
        // sample.
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }

private:
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

void ApplyFilter(const RecipeFilter& f, bool loop, int sampleRate, std::vector<float>& buffer) {
    if (f.type == FilterType::None || buffer.empty()) return;
    // Coefficients follow a sweep in small steps; finer steps cost time and sound the same.
    constexpr size_t step = 32;
    Biquad biquad;
    // The second pass over a loop needs the unfiltered samples, which the first pass overwrites in
    // the buffer.
    std::vector<float> input = buffer;
    double n = double(buffer.size());
    // For a loop the first pass only brings the filter to its state at the loop's end. The second
    // starts from there and overwrites the result, so the seam is filtered as if the sound had
    // been going round.
    for (int pass = 0; pass < (loop ? 2 : 1); ++pass)
        for (size_t i = 0; i < buffer.size(); ++i) {
            if (i % step == 0) {
                double cutoff = f.cutoff;
                // Sweeps by ratio: from 1000 to 4000 Hz, the halfway point is 2000 Hz.
                if (f.cutoffEnd > 0) cutoff *= std::pow(f.cutoffEnd / f.cutoff, double(i) / n);
                biquad.Set(f.type, cutoff, f.q, sampleRate);
            }
            buffer[i] = float(biquad.Process(input[i]));
        }
}

// Converts a note's length to frames. A negative length means from its start to the end of the
// sound, and a start past that end gives 0 held frames. The release comes on top of the held time.
NoteShape Shape(const SoundRecipe& recipe, const RecipeLayer& layer, const RecipeNote& note,
                int startFrame, int totalFrames) {
    NoteShape shape;
    double held = note.length < 0 ? double(totalFrames - startFrame) / recipe.sampleRate
                                  : note.length * recipe.SecondsPerBeat();
    shape.held = std::max(0, int(std::lround(held * recipe.sampleRate)));
    shape.release = int(std::lround(layer.voice.envelope.release * recipe.sampleRate));
    return shape;
}

// The strum delays each later pitch of a chord. At 120 bpm, beat 2 with a strum of 0.05 s puts the
// third pitch at 1 + 0.1 = 1.1 s, frame 48510 at 44100 Hz.
int NoteStart(const SoundRecipe& recipe, const RecipeNote& note, size_t chordIndex) {
    double seconds = note.at * recipe.SecondsPerBeat() + note.strum * double(chordIndex);
    return int(std::lround(seconds * recipe.sampleRate));
}

std::vector<float> RenderLayer(const SoundRecipe& recipe, const RecipeLayer& layer, int frames) {
    std::vector<float> buffer(static_cast<size_t>(frames));
    Noise noise(layer.seed);
    // 0 turns retuning off in RenderNote; sequence notes keep their exact pitch even in a loop.
    int snapFrames = recipe.loop && layer.steady ? frames : 0;
    for (const RecipeNote& note : layer.notes)
        for (size_t k = 0; k < note.frequencies.size(); ++k) {
            int start = NoteStart(recipe, note, k);
            NoteShape shape = Shape(recipe, layer, note, start, frames);
            std::vector<float> samples = RenderNote(layer.voice, note.frequencies[k], note.velocity,
                                                    shape, recipe.sampleRate, snapFrames, noise);
            for (size_t i = 0; i < samples.size(); ++i) {
                size_t at = size_t(start) + i;
                // In a loop of 1000 frames, a 300-frame note starting at 900 fills 900..999 and
                // then 0..199. Without a loop, frames past the end are dropped below.
                if (recipe.loop) at %= size_t(frames);
                if (at < buffer.size()) buffer[at] += samples[i];
            }
        }
    // Filtered after the notes are summed, so wrapped tails pass through the filter as well.
    ApplyFilter(layer.filter, recipe.loop, recipe.sampleRate, buffer);
    return buffer;
}

}  // namespace

// Uses the given duration, or else the latest end of any note with its release and strum delay.
// The result is at least 1, which the loop arithmetic relies on as a divisor.
int SoundSynth::FrameCount(const SoundRecipe& recipe) {
    if (recipe.duration > 0)
        return std::max(1, int(std::lround(recipe.duration * recipe.sampleRate)));
    int end = 1;
    for (const RecipeLayer& layer : recipe.layers)
        for (const RecipeNote& note : layer.notes)
            for (size_t k = 0; k < note.frequencies.size(); ++k) {
                int start = NoteStart(recipe, note, k);
                NoteShape shape = Shape(recipe, layer, note, start, 0);
                end = std::max(end, start + shape.held + shape.release);
            }
    return end;
}

AudioClip SoundSynth::Render(const SoundRecipe& recipe) {
    int frames = FrameCount(recipe);
    int channels = recipe.channels;
    std::vector<float> out(static_cast<size_t>(frames) * static_cast<size_t>(channels));
    for (const RecipeLayer& layer : recipe.layers) {
        std::vector<float> buffer = RenderLayer(recipe, layer, frames);
        // Equal power: a sound panned across keeps its loudness.
        double angle = (layer.pan + 1) * Pi / 4;
        // Pan -1 gives 1 and 0, the centre about 0.707 each; the squares add up to 1. There are
        // two gains, so a recipe may have at most two channels.
        double gains[2] = {std::cos(angle), std::sin(angle)};
        // A mono sound ignores pan, which would otherwise make a centred layer quieter.
        if (channels == 1) gains[0] = 1;
        for (int c = 0; c < channels; ++c) {
            float g = float(gains[c] * layer.gain * recipe.gain);
            for (int i = 0; i < frames; ++i)
                out[size_t(i) * size_t(channels) + size_t(c)] += buffer[size_t(i)] * g;
        }
    }
    return AudioClip(recipe.name, channels, recipe.sampleRate, std::move(out));
}

}  // namespace engine
