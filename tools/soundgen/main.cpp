// soundgen: renders sound recipes (JSON, see engine/audio/SoundRecipe.h) to 16-bit WAV files.
//
//   soundgen --out DIR RECIPE.json...
//
// Each recipe becomes DIR/<recipe file name>.wav. A recipe that does not parse fails the run
// with the file and the field at fault, so a broken sound stops the build instead of shipping
// silence.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"

namespace fs = std::filesystem;

namespace {

bool ReadFile(const fs::path& file, std::string& text) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return static_cast<bool>(in);
}

// Writes beside the target and renames, so an interrupted build never leaves half a file
// that looks up to date.
bool Generate(const fs::path& recipeFile, const fs::path& outDir) {
    std::string text;
    if (!ReadFile(recipeFile, text)) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", recipeFile.string().c_str());
        return false;
    }
    std::string name = recipeFile.stem().string();
    std::string error;
    auto recipe = engine::SoundRecipe::ParseText(text, name, error);
    if (!recipe) {
        std::fprintf(stderr, "soundgen: %s: %s\n", recipeFile.string().c_str(), error.c_str());
        return false;
    }
    engine::AudioClip clip = engine::SoundSynth::Render(*recipe);
    fs::path target = outDir / (name + ".wav");
    fs::path temporary = outDir / (name + ".wav.tmp");
    if (!clip.SaveWav(temporary)) return false;
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot write %s: %s\n", target.string().c_str(),
                     ec.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path outDir;
    std::vector<fs::path> recipes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else
            recipes.emplace_back(arg);
    }
    if (outDir.empty() || recipes.empty()) {
        std::fprintf(stderr, "usage: soundgen --out DIR RECIPE.json...\n");
        return 2;
    }
    std::error_code ec;
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "soundgen: cannot create %s: %s\n", outDir.string().c_str(),
                     ec.message().c_str());
        return 1;
    }
    bool ok = true;
    for (const fs::path& recipe : recipes) ok = Generate(recipe, outDir) && ok;
    return ok ? 0 : 1;
}
