#pragma once
// The GPU copies of the engine's textures for one SDL renderer. A copy is made on first use and
// then kept in step with the texture's version: only the changed rectangle goes up again.
//
// The engine keeps row 0 at the bottom and SDL at the top, so rows are turned over on the way
// up: engine row y is SDL row height - 1 - y, and an engine texture coordinate v is SDL's
// 1 - v. The copies are the right way up for SDL, so upright quads are plain copies, which
// SDL's software renderer does far faster than triangles. They hold ARGB8888, the format
// SDL's software paths (and the offscreen renderer's own blitter) are quickest with.
//
// Only one cache per texture may take the changed regions (TakeChangedRegion clears them):
// a second renderer (a screenshot taken while the window runs) passes takesChangedRegions =
// false and uploads the whole texture whenever its version moved.
//
// Each copy also keeps what the renderer needs to draw no more than it must: where its
// pixels are not fully transparent, whether they are all opaque, and what was uploaded
// since the frame began.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/gfx/Texture.h"
#include "frontend/SdlHandles.h"

namespace frontend {

class TextureCache {
public:
    TextureCache(SDL_Renderer* renderer, bool takesChangedRegions);

    // What is known of a copy's pixels, in SDL's rows (top first).
    struct Facts {
        // Changes whenever pixels go up; never repeats, even for a copy made anew.
        uint64_t stamp = 0;
        // Holds every pixel that is not fully transparent (it may be larger: pixels cleared
        // since the last whole upload are not taken out). Empty: all transparent.
        SDL_Rect content{0, 0, 0, 0};
        // Every pixel has full alpha.
        bool opaque = false;
        // The pixels uploaded since BeginFrame, and the stamp they had then: whoever kept
        // something made from the pixels of stamp `before` needs to redo `changed` alone.
        SDL_Rect changed{0, 0, 0, 0};
        uint64_t before = 0;
        // Areas already looked at by OpaqueWithin since the pixels last changed.
        mutable std::vector<std::pair<SDL_Rect, bool>> opaqueAreas;
    };

    // Whether every pixel of the area of a copy this cache made has full alpha. Looked at
    // once for each area while the pixels stay the same (a panel's middle, say, when its
    // corners are see-through).
    static bool OpaqueWithin(SDL_Texture* copy, const Facts& facts, const SDL_Rect& area);

    // The SDL copy, brought up to date; nullptr for an empty texture or when SDL refuses.
    // facts, when given, is pointed at the copy's facts (valid until the next Sweep).
    SDL_Texture* Get(const std::shared_ptr<engine::Texture>& texture,
                     const Facts** facts = nullptr);

    // Starts a frame: what was uploaded before no longer counts as changed.
    void BeginFrame();
    // Drops the copies of textures that no longer exist; call once a frame.
    void Sweep();

    // Pixels sent to SDL since the cache was made, for measurements and tests.
    uint64_t uploadedPixels() const { return uploaded; }
    size_t size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<engine::Texture> source;
        TextureHandle copy;
        int width = 0;
        int height = 0;
        uint64_t version = 0;
        Facts facts;
    };
    bool Create(Entry& entry, const engine::Texture& texture);
    void Upload(Entry& entry, const engine::Texture& texture, const engine::RectInt& region);

    SDL_Renderer* renderer;
    bool takesRegions;
    std::unordered_map<const engine::Texture*, Entry> entries;
    uint64_t uploaded = 0;
    uint64_t stamps = 0;
};

}  // namespace frontend
