#pragma once
// Resources by path, loaded on demand from the assets folder the build generates:
//
//   <root>/Resources/<path>.png   pictures: LoadTexture("Tattoos/rose_02"), LoadSprite(...)
//   <root>/config/<path>.json     catalogues: LoadJson("tattoos")
//   <root>/<relative path>        anything else, as bytes: LoadBytes("sound/tap.wav")
//
// Each load is cached by its path and shared: a second request returns the same object until
// Unload(path) or UnloadAll() drops it from the cache (holders keep their copy alive; the
// next request reads the file again). A missing, corrupt or unreadable file logs one error
// line naming the path and the file and returns nullptr. Failures are not cached, so every
// request for a missing file logs again and a file that appears later is found.
//
// Paths use '/' and stay inside the root: an empty path, an absolute path or one with a ".."
// part is refused with a log line.
//
// Decoding ahead. Everything here runs on the frame loop, with one exception: Prefetch hands
// pictures to the engine's worker thread (engine/core/Worker.h), which the loader starts and
// owns, and which reads and decodes them while frames go on, so a screen or a customer whose
// pictures were asked for ahead costs no frame a decode. Other pure jobs (encoding a picture,
// writing the files of a save) go to the same worker through Jobs().
// The worker touches no game state: it reads the file and fills a texture nobody else sees,
// and writes no log line. Its picture reaches the game only through LoadTexture or
// LoadSprite, which take it if it is finished and otherwise wait for it there, at the point
// of use. What the game sees, and in which frame, therefore never depends on the worker's
// speed: IsLoaded answers for the cache alone, and a picture the worker could not read or
// decode is loaded again on the frame loop, which logs its usual line. A prefetched picture
// nobody takes holds its memory until Unload or UnloadAll of its path.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Worker.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"

namespace engine {

// An editor asset path to the path Resources loads it by: the part after the last folder
// named "Resources", without the file's extension.
// "Art/Resources/Tattoos/rose_02.png" -> "Tattoos/rose_02". Empty when the path has no
// "Resources" folder (then there is nothing to load).
std::string ResourcePathFromAssetPath(std::string_view assetPath);
// The file name without its folders and extension: "Art/Resources/Tattoos/rose_02.png" ->
// "rose_02".
std::string ResourceNameFromAssetPath(std::string_view assetPath);

class Resources {
public:
    Resources();
    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(Resources&&) noexcept;
    Resources& operator=(Resources&&) noexcept;

    // Forgets every cached resource, since the same path now names another file.
    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return rootFolder; }

    // The texture is named after the file ("rose_02").
    std::shared_ptr<Texture> LoadTexture(const std::string& path);
    // The whole texture, pivot at the centre, 100 pixels per unit; it shares the cached
    // texture of the same path.
    std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    std::shared_ptr<const nlohmann::json> LoadJson(const std::string& path);
    std::shared_ptr<const std::vector<uint8_t>> LoadBytes(const std::string& relativePath);

    // Starts decoding the picture on the worker unless it is cached or on its way already.
    // False (and nothing logged: the load at the point of use says what is wrong) for a path
    // that cannot be loaded or names no file.
    bool Prefetch(const std::string& path);
    void Prefetch(const std::vector<std::string>& paths);
    // The same for a picture needed within a few frames: it goes ahead of every prefetch the
    // worker has not begun (one already asked for moves up).
    bool PrefetchSoon(const std::string& path);
    // Drops a prefetch nobody took, leaving the cache as it is; true when there was one.
    bool ForgetPrefetch(const std::string& path);
    // Whether a prefetched picture waits to be taken by a load.
    bool IsPrefetched(const std::string& path) const;

    // The one worker, started at its first use; it goes with the loader, finishing the kept
    // jobs still queued.
    Worker& Jobs();

    // Whether anything is cached under the path (of any of the four kinds).
    bool IsLoaded(const std::string& path) const;
    // The paths of the cached pictures, sorted.
    std::vector<std::string> CachedTextures() const;
    // Drops whatever is cached under the path, and a prefetch of it; true when something was
    // dropped.
    bool Unload(const std::string& path);
    void UnloadAll();

    // Where each kind of resource lives.
    std::filesystem::path TextureFile(const std::string& path) const;
    std::filesystem::path JsonFile(const std::string& path) const;
    std::filesystem::path BytesFile(const std::string& relativePath) const;

private:
    struct Decode;

    bool Queue(const std::string& path, bool soon);
    bool Usable(const std::string& path, const char* kind) const;
    // The reason a path cannot be loaded; empty when it can.
    std::string Refusal(const std::string& path) const;
    // A prefetched picture, waited for; nullptr when there is none or the worker failed.
    std::shared_ptr<Texture> TakePrefetched(const std::string& path);
    void CancelPrefetches();

    std::filesystem::path rootFolder;
    std::unordered_map<std::string, std::shared_ptr<Texture>> textures;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;
    std::unordered_map<std::string, std::shared_ptr<const nlohmann::json>> catalogues;
    std::unordered_map<std::string, std::shared_ptr<const std::vector<uint8_t>>> files;
    std::unordered_map<std::string, std::shared_ptr<Decode>> prefetched;
    // Started at the first prefetch or job.
    std::unique_ptr<Worker> worker;
};

}  // namespace engine
