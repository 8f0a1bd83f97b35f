// Fuzzes the game's catalogue loading: the bytes become config/fuzz.json under a temporary
// assets folder and are read as each of the four catalogues in turn, so one input can reach
// the tattoo, character, gun-skin and request readers alike.
//
// The folder holds a few real pictures ("Resources/a.png", "Resources/Tattoos/b.png",
// "Resources/Characters/c.png") so that entries naming them get past the picture check and on
// to the fields after it.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "game/content/ContentCatalogue.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_catalogue: %s\n", what);
    std::abort();
}

// The temporary assets folder, removed when the run ends normally; a crash leaves it behind
// for a look at what was being read.
struct AssetsFolder {
    std::filesystem::path root;

    AssetsFolder() {
        root = std::filesystem::temp_directory_path() /
               ("vr_fuzz_catalogue_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "config");
        engine::Texture picture(2, 2);
        picture.SetPixel32(0, 0, {255, 0, 0, 255});
        std::vector<uint8_t> png = engine::EncodePng(picture);
        for (const char* name : {"a", "Tattoos/b", "Characters/c"}) {
            std::filesystem::path file = root / "Resources" / (std::string(name) + ".png");
            std::filesystem::create_directories(file.parent_path());
            std::ofstream(file, std::ios::binary)
                .write(reinterpret_cast<const char*>(png.data()),
                       static_cast<std::streamsize>(png.size()));
        }
    }
    ~AssetsFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
};

AssetsFolder& Folder() {
    static AssetsFolder folder;
    return folder;
}

// Every problem the loaders find is also in the error list; an error without text would be
// a report nobody can act on.
void CheckErrors(const std::vector<std::string>& errors) {
    for (const std::string& error : errors)
        if (error.empty()) Fail("an empty start-up error");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    Folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& root = Folder().root;
    {
        std::ofstream out(root / "config" / "fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) Fail("could not write the catalogue file");
    }
    engine::Resources resources(root);
    std::vector<std::string> errors;
    ContentCatalogue::LoadTattoos(resources, "fuzz", errors);
    ContentCatalogue::LoadCharacters(resources, "fuzz", errors);
    ContentCatalogue::LoadGunSkins(resources, "fuzz", errors);
    ContentCatalogue::LoadRequests(resources, "fuzz", errors);
    CheckErrors(errors);
    return 0;
}
