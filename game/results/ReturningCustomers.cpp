#include "game/results/ReturningCustomers.h"

#include <algorithm>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Png.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/content/Character.h"
#include "game/content/CharactersConfig.h"
#include "game/services/SDKInitializer.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* setupName = "Setup";
constexpr char hexDigits[] = "0123456789abcdef";
// A fresh GUID that names an existing folder or file is drawn again, so a repeated seed
// never writes over a saved drawing.
constexpr int guidTries = 8;

bool IsGuid(const std::string& name) {
    if (name.size() != 32) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Exists(const fs::path& path) {
    std::error_code error;
    return fs::exists(path, error) || error;
}

// The regular files directly in a folder, sorted so every run reads the same order; none
// when the folder cannot be listed.
std::optional<std::vector<fs::path>> FilesIn(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file()) files.push_back(it->path());
    if (error) {
        engine::Log::Warning("ReturningCustomers: cannot list '" + folder.string() +
                             "': " + error.message());
        return std::nullopt;
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

void ReturningCustomers::Init(engine::Engine& owner) {
    engine = &owner;
    subscriptions.Clear();
    GameEvents::Receive<GameEvents::CharacterSelected>().Subscribe(
        subscriptions, [this](const GameEvents::CharacterSelected& m) {
            character = m.character;
            if (m.character) currentId = m.character->Id();
        });
    auto* folder = owner.Find<engine::DataFolder>();
    directoryPath = folder ? folder->Entry("TDS").string() + "/" : std::string();
}

std::string ReturningCustomers::NewGuid() {
    std::string guid(32, '0');
    for (char& c : guid) c = hexDigits[engine->random().Range(0, 16)];
    return guid;
}

std::optional<fs::path> ReturningCustomers::SelectedFolder() const {
    if (selectedCharacter.empty()) return std::nullopt;
    fs::path folder = fs::path(selectedCharacter).lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();
    fs::path root = fs::path(directoryPath).lexically_normal().parent_path();
    if (folder.parent_path() == root && IsGuid(folder.filename().string())) return folder;
    engine::Log::Warning("ReturningCustomers: '" + selectedCharacter +
                         "' is not a customer folder of the store; saving as a new customer");
    return std::nullopt;
}

bool ReturningCustomers::TattooCompleted(const engine::Texture* tattoo) {
    std::optional<fs::path> selected = SelectedFolder();
    selectedCharacter.clear();
    if (!engine || directoryPath.empty()) {
        engine::Log::Error("ReturningCustomers: no data folder; the drawing is not saved");
        return false;
    }
    if (!tattoo || tattoo->Empty()) {
        engine::Log::Error("ReturningCustomers: no drawing to save");
        return false;
    }
    fs::path folder;
    if (selected) {
        folder = *selected;
    } else {
        for (int i = 0; i < guidTries && (folder.empty() || Exists(folder)); ++i)
            folder = fs::path(directoryPath) / NewGuid();
    }
    fs::path file;
    for (int i = 0; i < guidTries && (file.empty() || Exists(file)); ++i) file = folder / NewGuid();
    if (Exists(file) || (!selected && Exists(folder))) {
        engine::Log::Error("ReturningCustomers: no unused name in '" + directoryPath +
                           "'; the drawing is not saved");
        return false;
    }

    std::vector<uint8_t> png = engine::EncodePng(*tattoo, engine::PngOptions::Fast());
    bool fresh = !Exists(folder);
    if (png.empty() || !engine::Files::EnsureFolder(folder)) return false;
    // The picture goes first: a folder whose picture failed is removed again while it is
    // still empty, and one whose "Setup" failed is passed over by CustomerReturned.
    if (!engine::Files::WriteAtomically(file, png)) {
        std::error_code ignored;
        if (fresh) fs::remove(folder, ignored);
        return false;
    }
    if (fresh) engine::Files::WriteAtomically(folder / setupName, currentId);
    return true;
}

std::optional<std::string> ReturningCustomers::CustomerReturned(
    std::vector<std::shared_ptr<engine::Texture>>& tattoos) {
    tattoos.clear();
    GameManager* hub = GameManager::Instance;
    if (!engine || directoryPath.empty() || !hub || !hub->charactersConfig) return std::nullopt;
    std::vector<std::string> folders = engine::Files::ListSubfolders(directoryPath);
    if (folders.empty()) return std::nullopt;

    fs::path accepted;
    std::string id;
    std::vector<fs::path> files;
    for (int i = 0; i < returnTries && accepted.empty(); ++i) {
        int pick = engine->random().Range(0, static_cast<int>(folders.size()));
        fs::path folder = fs::path(directoryPath) / folders[static_cast<size_t>(pick)];
        std::optional<std::string> setup = engine::Files::ReadAll(folder / setupName);
        if (!setup) continue;
        std::optional<std::vector<fs::path>> listed = FilesIn(folder);
        if (!listed) continue;
        const CharacterTemplate* customer = hub->charactersConfig->GetCharacter(*setup);
        if (!customer || listed->size() > customer->tattoos.size()) continue;
        accepted = folder;
        id = *setup;
        files = std::move(*listed);
    }
    if (accepted.empty()) return std::nullopt;

    for (const fs::path& file : files) {
        if (file.stem() == setupName) continue;
        // An unreadable picture has been logged; the customer keeps the others.
        if (std::optional<engine::Texture> picture = engine::ReadPngFile(file))
            tattoos.push_back(std::make_shared<engine::Texture>(std::move(*picture)));
    }
    selectedCharacter = accepted.string() + "/";
    if (hub->adService) hub->adService->SendAnalyticsEvent("Customer Returned", {}, false);
    return id;
}
