// Fuzzes the sound-recipe reader, from text and from an already parsed JSON value (the two
// entry points the sound generator and the tests use), and the note names recipes write.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/SoundRecipe.h"
#include "engine/core/Log.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_sound_recipe: %s\n", what);
    std::abort();
}

void CheckRecipe(const engine::SoundRecipe& recipe) {
    if (recipe.channels != 1 && recipe.channels != 2) Fail("a recipe with 0 or 3+ channels");
    if (recipe.sampleRate <= 0) Fail("a recipe with no sample rate");
    if (!(recipe.bpm > 0) || !std::isfinite(recipe.SecondsPerBeat()))
        Fail("a recipe whose beat has no length");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<engine::SoundRecipe> fromText =
        engine::SoundRecipe::ParseText(text, "fuzz", error);
    if (fromText)
        CheckRecipe(*fromText);
    else if (error.empty())
        Fail("a refused recipe without a reason");

    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_discarded()) {
        std::string jsonError;
        std::optional<engine::SoundRecipe> fromJson =
            engine::SoundRecipe::Parse(json, "fuzz", jsonError);
        if (fromJson.has_value() != fromText.has_value())
            Fail("text and its parsed JSON read differently");
    }

    // Short inputs double as note names ("F#2", "Bb3").
    if (size <= 8) {
        double frequency = engine::SoundRecipe::NoteFrequency(text);
        if (!std::isfinite(frequency) || frequency < 0) Fail("a note frequency out of range");
    }
    return 0;
}
