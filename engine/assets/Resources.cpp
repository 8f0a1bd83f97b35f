/*
 * Turns resource paths into files under the root folder, loads them and keeps them in one map per
 * kind. A load looks in its cache first, then checks the path with Usable and the file with
 * IsFile, and stores only a success. Pictures have a second route: Queue posts a decode to the
 * worker and records it in prefetched, and LoadTexture collects it through TakePrefetched or, if
 * that gives nothing, reads the file itself. The maps have no lock and belong to the frame loop; a
 * decode job writes only to its own texture slot.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Makes '/' the one separator, so the searches and the ".." check below also work on paths written
// with backslashes.
std::string Normalised(std::string_view path) {
    std::string text(path);
    for (char& c : text) {
        if (c == '\\') c = '/';
    }
    return text;
}

// Cuts the extension of the last path part only, so a dot in a folder name stays.
std::string WithoutExtension(const std::string& path) {
    size_t slash = path.rfind('/');
    size_t fileStart = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = path.rfind('.');
    // In "a.b/rose" the last dot is at 1, before fileStart 4, so the path comes back whole.
    if (dot == std::string::npos || dot < fileStart) return path;
    return path.substr(0, dot);
}

bool IsFile(const std::filesystem::path& file) {
    // The error_code overload reports failure without throwing; a path that cannot be examined
    // counts as no file.
    std::error_code ignored;
    return std::filesystem::is_regular_file(file, ignored);
}

void LogMissing(const char* kind, const std::string& path, const std::filesystem::path& file) {
    Log::Error(std::string("Resources: no ") + kind + " '" + path + "' (expected at '" +
               file.string() + "')");
}

// For the worker: reads and decodes without a log line. A failure leaves nothing, and the load
// on the frame loop reads the file again and says what is wrong.
std::optional<Texture> ReadQuietly(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    std::string failure;
    std::optional<Texture> texture =
        DecodePngQuietly(bytes.data(), bytes.size(), file.string(), failure);
    if (texture) texture->SetName(file.stem().string());
    return texture;
}

}  // namespace

std::string ResourcePathFromAssetPath(std::string_view assetPath) {
    std::string path = Normalised(assetPath);
    const std::string folder = "Resources/";
    size_t start = std::string::npos;
    // A leading "Resources/" has no slash before it, so it needs its own test. The search below
    // includes the slash, which keeps "MyResources/" from matching, and a later folder wins: in
    // "Resources/a/Resources/b.png" start is first 10, then inner is 11 and start becomes 22,
    // which leaves "b".
    if (path.compare(0, folder.size(), folder) == 0) start = folder.size();
    size_t inner = path.rfind("/" + folder);
    if (inner != std::string::npos) start = inner + 1 + folder.size();
    if (start == std::string::npos) return {};
    return WithoutExtension(path.substr(start));
}

std::string ResourceNameFromAssetPath(std::string_view assetPath) {
    std::string path = Normalised(assetPath);
    size_t slash = path.rfind('/');
    return WithoutExtension(slash == std::string::npos ? path : path.substr(slash + 1));
}

// One picture on its way. The worker fills texture; the frame loop reads it once the job is
// done, and owns everything else.
struct Resources::Decode {
    std::filesystem::path file;
    // Shared with the job's closure, so a decode still running when its entry is dropped writes to
    // memory that is still alive.
    std::shared_ptr<std::optional<Texture>> texture;
    std::shared_ptr<Worker::Job> job;
};

Resources::Resources() = default;
Resources::Resources(std::filesystem::path root) : rootFolder(std::move(root)) {}
// Decodes nobody took are cancelled before the members go, so the worker's end need not wait for
// those still queued.
Resources::~Resources() { CancelPrefetches(); }
Resources::Resources(Resources&&) noexcept = default;
Resources& Resources::operator=(Resources&&) noexcept = default;

void Resources::SetRoot(std::filesystem::path root) {
    rootFolder = std::move(root);
    // This cancels the pending decodes too; otherwise a picture read from the old root could be
    // taken under the new one.
    UnloadAll();
}

std::filesystem::path Resources::TextureFile(const std::string& path) const {
    // The extension is added as text, since replace_extension would turn a name like "v1.2" into
    // "v1.png".
    return rootFolder / "Resources" / (path + ".png");
}

std::filesystem::path Resources::JsonFile(const std::string& path) const {
    return rootFolder / "config" / (path + ".json");
}

std::filesystem::path Resources::BytesFile(const std::string& relativePath) const {
    return rootFolder / relativePath;
}

bool Resources::Usable(const std::string& path, const char* kind) const {
    std::string reason = Refusal(path);
    if (reason.empty()) return true;
    Log::Error(std::string("Resources: cannot load ") + kind + " '" + path + "': " + reason);
    return false;
}

// Kept apart from Usable, which logs, so that Queue can test a path silently. It looks only at the
// root and the text of the path, before the disk is touched.
std::string Resources::Refusal(const std::string& path) const {
    std::string reason;
    if (rootFolder.empty()) {
        reason = "no assets folder is set";
    } else if (path.empty()) {
        reason = "the path is empty";
    } else if (path.front() == '/' || path.front() == '\\' ||
               std::filesystem::path(path).is_absolute()) {
        reason = "the path is absolute";
    } else {
        // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would end
        // inside the root. Normalised makes "a\..\b" split the same way where a backslash is an
        // ordinary character.
        for (const auto& part : std::filesystem::path(Normalised(path))) {
            if (part == "..") reason = "the path leaves the assets folder";
        }
    }
    return reason;
}

bool Resources::Prefetch(const std::string& path) { return Queue(path, false); }

bool Resources::PrefetchSoon(const std::string& path) { return Queue(path, true); }

bool Resources::Queue(const std::string& path, bool soon) {
    // True means the picture is cached or on its way, so asking twice posts no second job.
    if (textures.count(path) != 0) return true;
    if (auto pending = prefetched.find(path); pending != prefetched.end()) {
        // The job is posted already, so only its place in the queue can change; a plain Prefetch
        // leaves it where it is.
        if (soon && worker) worker->Hurry(pending->second->job);
        return true;
    }
    if (!Refusal(path).empty()) return false;
    std::filesystem::path file = TextureFile(path);
    if (!IsFile(file)) return false;
    auto decode = std::make_shared<Decode>();
    decode->texture = std::make_shared<std::optional<Texture>>();
    // The job holds copies of the file path and the slot and no pointer to this loader, which may
    // be moved or drop the entry while the decode runs.
    decode->job = Jobs().Post(
        [file, slot = decode->texture] { *slot = ReadQuietly(file); },
        soon ? Worker::Place::Front : Worker::Place::Back);
    // Moved only now: the closure above had to copy file first.
    decode->file = std::move(file);
    prefetched[path] = std::move(decode);
    return true;
}

// The reference is good for as long as this loader, or one it is moved into, keeps the worker.
Worker& Resources::Jobs() {
    if (!worker) worker = std::make_unique<Worker>();
    return *worker;
}

void Resources::Prefetch(const std::vector<std::string>& paths) {
    // A path that cannot be queued is passed over, and the rest still go.
    for (const std::string& path : paths) Prefetch(path);
}

bool Resources::IsPrefetched(const std::string& path) const {
    return prefetched.count(path) != 0;
}

std::shared_ptr<Texture> Resources::TakePrefetched(const std::string& path) {
    auto pending = prefetched.find(path);
    if (pending == prefetched.end()) return nullptr;
    std::shared_ptr<Decode> decode = std::move(pending->second);
    // The entry goes before the result is known, so a failed decode is not met again and
    // LoadTexture turns to the file.
    prefetched.erase(pending);
    if (!worker) return nullptr;
    // Blocks the frame loop until the job is done. The slot has no lock of its own, so it must not
    // be read before this returns.
    worker->Wait(decode->job);
    if (!*decode->texture) return nullptr;
    // The first * reaches the optional, the second the texture, which can be moved out because the
    // entry has left the map.
    return std::make_shared<Texture>(std::move(**decode->texture));
}

void Resources::CancelPrefetches() {
    // Cancel comes before clear, since the entries hold the job handles it needs.
    if (worker)
        for (auto& [path, decode] : prefetched) worker->Cancel(decode->job);
    prefetched.clear();
}

std::shared_ptr<Texture> Resources::LoadTexture(const std::string& path) {
    auto cached = textures.find(path);
    if (cached != textures.end()) return cached->second;
    // Comes before Usable because Queue has already checked the path of any picture found here.
    if (std::shared_ptr<Texture> ready = TakePrefetched(path)) {
        textures[path] = ready;
        return ready;
    }
    if (!Usable(path, "texture")) return nullptr;
    std::filesystem::path file = TextureFile(path);
    if (!IsFile(file)) {
        LogMissing("texture", path, file);
        return nullptr;
    }
    // ReadPngFile logs its own line, naming the file, for a corrupt picture.
    std::optional<Texture> texture = ReadPngFile(file);
    if (!texture) return nullptr;
    auto shared = std::make_shared<Texture>(std::move(*texture));
    textures[path] = shared;
    return shared;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    auto cached = sprites.find(path);
    if (cached != sprites.end()) return cached->second;
    // The path checks, the prefetched picture and the log line of a failure are all left to
    // LoadTexture, so nothing is logged twice here.
    std::shared_ptr<Texture> texture = LoadTexture(path);
    if (!texture) return nullptr;
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(std::move(texture)));
    sprites[path] = sprite;
    return sprite;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(const std::string& path) {
    auto cached = catalogues.find(path);
    if (cached != catalogues.end()) return cached->second;
    if (!Usable(path, "catalogue")) return nullptr;
    std::filesystem::path file = JsonFile(path);
    if (!IsFile(file)) {
        LogMissing("catalogue", path, file);
        return nullptr;
    }
    std::optional<std::string> text = Files::ReadAll(file);
    if (!text) return nullptr;
    try {
        // parse throws on malformed text, before the cache is written, so a broken catalogue ends
        // as a log line and nullptr and the next request tries again.
        auto json = std::make_shared<const nlohmann::json>(nlohmann::json::parse(*text));
        catalogues[path] = json;
        return json;
    } catch (const nlohmann::json::exception& error) {
        Log::Error("Resources: malformed JSON in '" + file.string() + "': " + error.what());
        return nullptr;
    }
}

std::shared_ptr<const std::vector<uint8_t>> Resources::LoadBytes(const std::string& relativePath) {
    // The key is the path with its extension, unlike those of pictures and catalogues, because
    // BytesFile adds nothing to it.
    auto cached = files.find(relativePath);
    if (cached != files.end()) return cached->second;
    if (!Usable(relativePath, "file")) return nullptr;
    std::filesystem::path file = BytesFile(relativePath);
    if (!IsFile(file)) {
        LogMissing("file", relativePath, file);
        return nullptr;
    }
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(file);
    if (!bytes) return nullptr;
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
    files[relativePath] = shared;
    return shared;
}

bool Resources::IsLoaded(const std::string& path) const {
    return textures.count(path) != 0 || sprites.count(path) != 0 || catalogues.count(path) != 0 ||
           files.count(path) != 0;
}

std::vector<std::string> Resources::CachedTextures() const {
    std::vector<std::string> paths;
    paths.reserve(textures.size());
    for (const auto& [path, texture] : textures) paths.push_back(path);
    // An unordered_map has no order to rely on; sorting gives the same list for the same set of
    // pictures.
    std::sort(paths.begin(), paths.end());
    return paths;
}

bool Resources::ForgetPrefetch(const std::string& path) {
    auto pending = prefetched.find(path);
    if (pending == prefetched.end()) return false;
    if (worker) worker->Cancel(pending->second->job);
    prefetched.erase(pending);
    return true;
}

bool Resources::Unload(const std::string& path) {
    // Each erase gives 0 or 1, and one path may be cached under several kinds: LoadSprite fills
    // both textures and sprites, so unloading its path counts 2.
    size_t dropped =
        textures.erase(path) + sprites.erase(path) + catalogues.erase(path) + files.erase(path);
    if (ForgetPrefetch(path)) ++dropped;
    return dropped != 0;
}

void Resources::UnloadAll() {
    // Only the decodes are cancelled; the worker stays, and so do the jobs others posted through
    // Jobs().
    CancelPrefetches();
    textures.clear();
    sprites.clear();
    catalogues.clear();
    files.clear();
}

}  // namespace engine
