// Fuzzes what the returning customers read back from a saved folder: the bytes become the
// "Setup" file of the one folder under "/TDS/", beside a real picture, and the store is asked
// for a returning customer. Whatever the file holds, the answer is a known customer with their
// drawing, or nobody; and the next saved drawing goes into a folder of the store.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Png.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameManager.h"
#include "game/content/CharactersConfig.h"
#include "game/results/ReturningCustomers.h"

namespace fs = std::filesystem;

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_setup_file: %s\n", what);
    std::abort();
}

// The areas are all alike; only their number matters, as it sets how many tattoos the customer has
// room for.
CharacterTemplate Customer(const std::string& id, int areas) {
    CharacterTemplate customer;
    customer.charName = id;
    customer.id = id;
    for (int i = 0; i < areas; ++i) customer.tattoos.push_back({"forearm", ""});
    return customer;
}

// Lives for the whole run. The engine is declared after characters and so destroyed before it,
// which keeps the hub's pointer to the characters good for as long as the engine exists. The hub
// is not owned here.
struct Studio {
    fs::path data;
    CharactersConfig characters;
    engine::Engine engine;
    GameManager* hub = nullptr;
    engine::Texture drawing{2, 2};

    Studio() {
        // The process id keeps fuzzers running side by side out of each other's folders; the
        // removal below clears what an earlier process with the same id left.
        data = fs::temp_directory_path() / ("vr_fuzz_setup_" + std::to_string(::getpid()));
        fs::remove_all(data);
        fs::create_directories(data);
        characters.characters = {Customer("mia", 2), Customer("ama", 1)};
        engine.Set(engine::KeyValueStore::OpenInMemory());
        engine.Set(std::make_unique<engine::DataFolder>(data));
        // The builder sets hub, and each input goes through it to returningCustomers without a
        // null test, so the scene has to be loaded and stepped before the first input.
        engine.scenes().AddToBuild("Game", [this](engine::Scene& s) {
            hub = &s.CreateObject("GameManager").AddComponent<GameManager>();
            hub->charactersConfig = &characters;
        });
        engine.scenes().LoadScene("Game");
        engine.Step(1.0 / 60.0);
        drawing.SetPixel32(0, 0, {200, 0, 0, 255});
    }
    ~Studio() {
        // The error code keeps a failed removal from throwing, which in a destructor would end the
        // process.
        std::error_code ignored;
        fs::remove_all(data, ignored);
    }
};

// Built on the first call and destroyed at normal exit. Fail aborts, which skips that, so the
// folder stays on disk after a finding.
Studio& TheStudio() {
    static Studio studio;
    return studio;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    // Builds the studio now, so its cost does not fall on the first input.
    TheStudio();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Studio& studio = TheStudio();
    ReturningCustomers& store = *studio.hub->returningCustomers;
    const fs::path root = studio.data / "TDS";
    std::error_code error;
    // The previous input saved a drawing at its end; without this the store could find that folder
    // too.
    fs::remove_all(root, error);
    const fs::path folder = root / std::string(32, 'a');
    fs::create_directories(folder);
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the store reads it.
    std::ofstream(folder / "Setup", std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::WritePngFile(studio.drawing, folder / std::string(32, 'b'));

    std::vector<std::shared_ptr<engine::Texture>> tattoos;
    std::optional<std::string> id = store.CustomerReturned(tattoos);
    const std::string setup(reinterpret_cast<const char*>(data), size);
    if (id) {
        // Compared with every byte of the file, so an id found after trimming or cutting the text
        // fails.
        if (*id != setup) Fail("a returning customer who is not the one in Setup");
        if (!studio.characters.GetCharacter(*id)) Fail("a returning customer nobody knows");
        if (tattoos.size() != 1) Fail("a returning customer without their one drawing");
    } else if (!tattoos.empty()) {
        Fail("drawings handed back with nobody");
    }
    // Done whether or not a customer returned, so saving is tried from both states.
    if (!store.TattooCompleted(&studio.drawing)) Fail("a drawing that could not be saved");
    // Finished folders have names of 32 characters, like the one made above; any other length
    // counts as a leftover of the save.
    for (const auto& entry : fs::directory_iterator(root))
        if (entry.path().filename().string().size() != 32) Fail("a folder left half saved");
    // The store outlives this input. A selection carried over would make the next result depend on
    // this one, and a finding might not repeat from its own file.
    store.selectedCharacter.clear();
    return 0;
}
