#include "game/results/ReturningCustomers.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <system_error>
#include <utility>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/gfx/Png.h"
#include "engine/sdk/BuildSettings.h"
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
// The picture's name in the staging folder, until it gets its GUID.
constexpr const char* stagedPicture = "Picture";
constexpr const char* strokesMark = ".strokes";
constexpr char hexDigits[] = "0123456789abcdef";
// A fresh GUID that names an existing folder or file is drawn again, so a repeated seed
// never writes over a saved drawing.
constexpr int guidTries = 8;

// Accepts lower-case digits only, matching what NewGuid draws. Trimming and clean-up rely on this
// test to leave foreign folders alone, so a change to the name format must be made in both places.
bool IsGuid(const std::string& name) {
    if (name.size() != 32) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // A path that cannot be examined counts as taken: a wrong yes costs another draw, while a
    // wrong no could overwrite a drawing.
    return fs::exists(path, error) || error;
}

// The regular files directly in a folder, sorted so every run reads the same order; none
// when the folder cannot be listed.
std::optional<std::vector<fs::path>> FilesIn(const fs::path& folder) {
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        // Only "Setup" and the pictures, which have no extension; a stroke log beside a
        // picture is not one of the customer's tattoos.
        if (it->is_regular_file() && !it->path().has_extension()) files.push_back(it->path());
    // A listing that broke off halfway is dropped whole, since the caller compares the number of
    // files with the number of tattoos.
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
    // Lets Init run again without handling each selection twice.
    subscriptions.Clear();
    GameEvents::Receive<GameEvents::CharacterSelected>().Subscribe(
        subscriptions, [this](const GameEvents::CharacterSelected& m) {
            character = m.character;
            // With a null character the last id stays, and that id is what a new customer's Setup
            // file receives.
            if (m.character) currentId = m.character->Id();
        });
    auto* folder = owner.Find<engine::DataFolder>();
    // An empty path means there is no store: saving, returning and clean-up each test for it and
    // do nothing on disk.
    directoryPath = folder ? folder->Entry("TDS").string() + "/" : std::string();
    RemoveLeftovers();
    if (!directoryPath.empty()) Trim();
}

std::string ReturningCustomers::NewGuid() {
    std::string guid(32, '0');
    // The draw has to stay within 0 to 15; index 16 would be the terminating zero of hexDigits.
    for (char& c : guid) c = hexDigits[engine->random().Range(0, 16)];
    return guid;
}

std::optional<fs::path> ReturningCustomers::SelectedFolder() const {
    if (selectedCharacter.empty()) return std::nullopt;
    fs::path folder = fs::path(selectedCharacter).lexically_normal();
    // CustomerReturned stores the folder with a slash at the end, which leaves an empty file name:
    // "TDS/x/" becomes "TDS/x" here, and its parent "TDS" can then equal the root. Normalizing
    // first resolves any ".." so that only a direct child of the store passes.
    if (!folder.has_filename()) folder = folder.parent_path();
    fs::path root = fs::path(directoryPath).lexically_normal().parent_path();
    if (folder.parent_path() == root && IsGuid(folder.filename().string())) return folder;
    engine::Log::Warning("ReturningCustomers: '" + selectedCharacter +
                         "' is not a customer folder of the store; saving as a new customer");
    return std::nullopt;
}

// A drawing on its way to the store. The frame loop fills the first part before the job starts
// and reads the report once it is done; the worker, in between, writes the report only.
struct ReturningCustomers::Staging {
    fs::path root;
    fs::path folder;
    std::shared_ptr<const engine::Texture> drawing;
    std::vector<uint8_t> strokeLog;
    std::string id;
    std::shared_ptr<engine::Worker::Job> job;

    // The report: the log lines of what went wrong, in order, and what is on the disk.
    std::vector<std::pair<engine::LogKind, std::string>> lines;
    bool written = false;
    bool strokesWritten = false;

    fs::path Picture() const { return folder / stagedPicture; }
    fs::path Strokes() const { return folder / (std::string(stagedPicture) + strokesMark); }
    bool Holds(const engine::Texture& tattoo, const std::vector<uint8_t>& log,
               const std::string& wearer) const {
        // Compared as bytes: an element-wise loop over a megabyte costs the frame more than
        // the renames it guards.
        return drawing->width() == tattoo.width() && drawing->height() == tattoo.height() &&
               std::memcmp(drawing->Data32(), tattoo.Data32(),
                           size_t(tattoo.width()) * size_t(tattoo.height()) *
                               sizeof(engine::Color32)) == 0 &&
               strokeLog.size() == log.size() &&
               (log.empty() || std::memcmp(strokeLog.data(), log.data(), log.size()) == 0) &&
               id == wearer;
    }
};

void ReturningCustomers::WriteAside(Staging& staging) {
    auto fail = [&staging](std::string line) {
        staging.lines.emplace_back(engine::LogKind::Error, std::move(line));
        std::error_code ignored;
        fs::remove_all(staging.folder, ignored);
    };
    std::string error;
    if (!engine::Files::EnsureFolder(staging.root, error)) return fail(error);
    // What an earlier drawing left here is not this one.
    std::error_code ignored;
    fs::remove_all(staging.folder, ignored);
    if (!engine::Files::EnsureFolder(staging.folder, error)) return fail(error);
    std::string warning;
    std::vector<uint8_t> png =
        engine::EncodePngQuietly(*staging.drawing, engine::PngOptions::Fast(), error, warning);
    if (!warning.empty()) staging.lines.emplace_back(engine::LogKind::Warning, warning);
    if (png.empty()) {
        staging.lines.emplace_back(engine::LogKind::Error, error);
        return fail("ReturningCustomers: the drawing cannot be encoded; it is not saved");
    }
    const std::string_view picture(reinterpret_cast<const char*>(png.data()), png.size());
    if (!engine::Files::WriteAtomically(staging.Picture(), picture, error) ||
        !engine::Files::WriteAtomically(staging.folder / setupName, staging.id, error))
        return fail(error);
    // A stroke log that cannot be written costs only the time-lapse.
    if (!staging.strokeLog.empty()) {
        const std::string_view strokes(reinterpret_cast<const char*>(staging.strokeLog.data()),
                                       staging.strokeLog.size());
        staging.strokesWritten = engine::Files::WriteAtomically(staging.Strokes(), strokes, error);
        if (!staging.strokesWritten) {
            staging.lines.emplace_back(engine::LogKind::Error, error);
            staging.lines.emplace_back(engine::LogKind::Warning,
                                       "ReturningCustomers: the drawing's stroke log is not saved");
        }
    }
    staging.written = true;
}

void ReturningCustomers::Stage(const engine::Texture& tattoo, std::vector<uint8_t> strokeLog) {
    staged.reset();
    if (!engine || directoryPath.empty() || tattoo.Empty()) return;
    auto* resources = engine->Find<engine::Resources>();
    if (!resources) return;
    auto staging = std::make_shared<Staging>();
    staging->root = fs::path(directoryPath);
    staging->folder = staging->root / stagingName;
    staging->drawing = std::make_shared<const engine::Texture>(tattoo);
    staging->strokeLog = std::move(strokeLog);
    staging->id = currentId;
    // Kept: a game closed while it writes still finishes the folder, which the next start
    // then removes, so the files on the disk never depend on when the game was closed.
    staging->job = resources->Jobs().Post([staging] { WriteAside(*staging); },
                                          engine::Worker::Place::Back, engine::Worker::Keep::Yes);
    staged = std::move(staging);
}

void ReturningCustomers::FinishStaging() const {
    if (staged && staged->job) staged->job->Wait();
}

bool ReturningCustomers::TattooCompleted(const engine::Texture* tattoo,
                                         const std::vector<uint8_t>& strokeLog) {
    std::optional<fs::path> selected = SelectedFolder();
    selectedCharacter.clear();
    std::shared_ptr<Staging> staging = std::move(staged);
    // Nothing else touches the staging folder while the worker writes it.
    if (staging) staging->job->Wait();
    if (!engine || directoryPath.empty()) {
        engine::Log::Error("ReturningCustomers: no data folder; the drawing is not saved");
        return false;
    }
    if (!tattoo || tattoo->Empty()) {
        engine::Log::Error("ReturningCustomers: no drawing to save");
        return false;
    }
    const fs::path root = fs::path(directoryPath);
    if (!staging || !staging->Holds(*tattoo, strokeLog, currentId)) {
        staging = std::make_shared<Staging>();
        staging->root = root;
        staging->folder = root / stagingName;
        // Read here and now only, so the caller's texture is borrowed, not copied.
        staging->drawing = std::shared_ptr<const engine::Texture>(std::shared_ptr<void>(), tattoo);
        staging->strokeLog = strokeLog;
        staging->id = currentId;
        WriteAside(*staging);
    }
    for (const auto& [kind, line] : staging->lines) engine::Log::Write(kind, line);
    if (!staging->written) return false;
    auto dropStaging = [&staging] {
        std::error_code ignored;
        fs::remove_all(staging->folder, ignored);
        return false;
    };

    std::error_code error;
    // A root we may not look into would make every name look taken; say what is wrong.
    fs::directory_iterator probe(root, error);
    if (error) {
        engine::Log::Error("ReturningCustomers: cannot look into '" + root.string() +
                           "' (" + error.message() + "); the drawing is not saved");
        return dropStaging();
    }
    fs::path folder;
    if (selected) {
        folder = *selected;
    } else {
        for (int i = 0; i < guidTries && (folder.empty() || Exists(folder)); ++i)
            folder = root / NewGuid();
    }
    fs::path file;
    for (int i = 0; i < guidTries && (file.empty() || Exists(file)); ++i) file = folder / NewGuid();
    if (Exists(file) || (!selected && Exists(folder))) {
        engine::Log::Error("ReturningCustomers: " + std::to_string(guidTries) +
                           " fresh names in a row are taken in '" + directoryPath +
                           "'; the drawing is not saved");
        return dropStaging();
    }

    // Only renames are left: the files are on the disk already. The stroke log goes beside the
    // picture under its name.
    std::string failure;
    const fs::path strokesName = file.filename().string() + strokesMark;
    auto moveStrokes = [&](const fs::path& in) {
        if (!staging->strokesWritten) return;
        if (!engine::Files::Move(staging->Strokes(), in / strokesName, failure)) {
            engine::Log::Error(failure);
            engine::Log::Warning("ReturningCustomers: the drawing's stroke log is not saved");
        }
    };
    auto* resources = engine->Find<engine::Resources>();
    // The renames reach the disk for good once their folders are synced, off the frame.
    auto syncLater = [resources](std::vector<fs::path> folders) {
        auto sync = [folders = std::move(folders)] {
            for (const fs::path& f : folders) engine::Files::SyncFolder(f);
        };
        if (resources)
            resources->Jobs().Post(std::move(sync), engine::Worker::Place::Back,
                                   engine::Worker::Keep::Yes);
        else
            sync();
    };
    if (selected) {
        if (!engine::Files::Move(staging->Picture(), file, failure)) {
            engine::Log::Error(failure);
            return dropStaging();
        }
        moveStrokes(folder);
        dropStaging();
        syncLater({folder, root});
        lastSaved = file;
        return true;
    }

    // A new customer: the whole folder appears under its name in one rename.
    if (!engine::Files::Move(staging->Picture(), staging->folder / file.filename(), failure)) {
        engine::Log::Error(failure);
        return dropStaging();
    }
    moveStrokes(staging->folder);
    if (!engine::Files::Move(staging->folder, folder, failure)) {
        engine::Log::Error(failure);
        return dropStaging();
    }
    syncLater({folder, root});
    Trim();
    lastSaved = file;
    return true;
}

void ReturningCustomers::RemoveLeftovers() const {
    const fs::path root = fs::path(directoryPath);
    std::error_code error;
    if (directoryPath.empty() || !fs::is_directory(root, error)) return;
    std::vector<fs::path> partials;
    std::vector<fs::path> temporaries;
    std::vector<fs::path> unused;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_directory(typeError)) continue;
        const std::string name = it->path().filename().string();
        // A drawing staged for a Play that never came is no save that stopped.
        if (name == stagingName) {
            unused.push_back(it->path());
            continue;
        }
        if (name.size() > 32 && IsGuid(name.substr(0, 32)) && name.substr(32) == partialMark) {
            partials.push_back(it->path());
            continue;
        }
        if (!IsGuid(name)) continue;
        std::error_code innerError;
        for (fs::directory_iterator file(it->path(), innerError), fileEnd;
             !innerError && file != fileEnd; file.increment(innerError))
            if (file->path().filename().string().find(engine::Files::temporaryMark) !=
                std::string::npos)
                temporaries.push_back(file->path());
    }
    for (const fs::path& staging : unused) {
        std::error_code ignored;
        fs::remove_all(staging, ignored);
    }
    int removed = 0;
    for (const fs::path& partial : partials) {
        std::error_code ignored;
        if (fs::remove_all(partial, ignored) > 0) ++removed;
    }
    for (const fs::path& temporary : temporaries) {
        std::error_code ignored;
        if (fs::remove(temporary, ignored)) ++removed;
    }
    if (removed > 0)
        engine::Log::Warning("ReturningCustomers: removed " + std::to_string(removed) +
                             " unfinished save(s) left in '" + directoryPath +
                             "' by a game that stopped while saving");
}

std::size_t ReturningCustomers::Limit() const {
    const auto* settings = engine ? engine->Find<engine::BuildSettings>() : nullptr;
    long long limit = settings ? settings->savedCustomersLimit
                               : engine::BuildSettings::defaultSavedCustomersLimit;
    // A setting of 0 or less becomes 1, so Trim keeps at least one folder. It also stops a
    // negative number from turning into a huge unsigned limit.
    return static_cast<std::size_t>(std::max(1LL, limit));
}

void ReturningCustomers::Trim() const {
    const fs::path root = fs::path(directoryPath);
    struct Folder {
        fs::file_time_type changed;
        fs::path path;
    };
    std::vector<Folder> folders;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (!it->is_directory(typeError) || !IsGuid(it->path().filename().string())) continue;
        fs::file_time_type changed = fs::last_write_time(it->path(), typeError);
        // A folder whose time cannot be read counts as the oldest and is among the first to go.
        folders.push_back({typeError ? fs::file_time_type::min() : changed, it->path()});
    }
    const std::size_t limit = Limit();
    if (folders.size() <= limit) return;
    // Newest first; equal times fall back to the name so every run trims the same folders.
    std::sort(folders.begin(), folders.end(), [](const Folder& a, const Folder& b) {
        return a.changed != b.changed ? a.changed > b.changed : a.path < b.path;
    });
    // With a limit of 50 and 52 folders, entries 50 and 51 go, the two changed longest ago. A
    // folder that cannot be removed is logged and the rest are still tried.
    for (std::size_t i = limit; i < folders.size(); ++i) {
        std::error_code removeError;
        fs::remove_all(folders[i].path, removeError);
        if (removeError)
            engine::Log::Error("ReturningCustomers: cannot remove the old customer folder '" +
                               folders[i].path.string() + "': " + removeError.message());
    }
}

std::optional<std::string> ReturningCustomers::CustomerReturned(
    std::vector<std::shared_ptr<engine::Texture>>& tattoos) {
    tattoos.clear();
    GameManager* hub = GameManager::Instance;
    if (!engine || directoryPath.empty() || !hub || !hub->charactersConfig) return std::nullopt;
    std::vector<std::string> folders = engine::Files::ListSubfolders(directoryPath);
    // Only customers' folders: never the staging folder of a save under way.
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                                 [](const std::string& name) { return !IsGuid(name); }),
                  folders.end());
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
