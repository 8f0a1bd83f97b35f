/*
 * Turns an engine texture into a streaming SDL texture and measures the pixels' transparency while
 * copying them. Get is the way in: it finds or adds the texture's entry, has Create make the SDL
 * side and Upload fill it, and uploads nothing while the version stands still. Upload writes the
 * Facts that callers of Get read through a pointer, and OpaqueWithin adds its answers to them on
 * request. BeginFrame belongs before a frame's Get calls, so that the changed area gathers that
 * frame's uploads alone.
 */
#include "frontend/TextureCache.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace frontend {

TextureCache::TextureCache(SDL_Renderer* target, bool takesChangedRegions)
    : renderer(target), takesRegions(takesChangedRegions) {}

SDL_Texture* TextureCache::Get(const std::shared_ptr<engine::Texture>& texture,
                               const Facts** facts) {
    if (!texture || texture->Empty()) return nullptr;
    // Growing an unordered_map does not move its elements, so a facts pointer handed out earlier
    // survives the adding of other textures.
    Entry& entry = entries[texture.get()];
    if (facts) *facts = &entry.facts;
    // A new texture can get the address of a destroyed one, so the key alone proves nothing; the
    // weak pointer does. In an entry just added it is empty and counts as expired.
    bool stale = entry.source.expired() || entry.source.lock() != texture ||
                 entry.width != texture->width() || entry.height != texture->height();
    if (stale || !entry.copy) {
        entry.source = texture;
        if (!Create(entry, *texture)) return nullptr;
        // A fresh copy holds nothing yet: everything goes up, and what was marked is covered.
        if (takesRegions) texture->TakeChangedRegion();
        Upload(entry, *texture, texture->Bounds());
        entry.version = texture->version();
        return entry.copy.get();
    }
    if (entry.version != texture->version()) {
        // The whole texture goes up unless a marked region narrows it, also when the version moved
        // with nothing marked.
        engine::RectInt region = texture->Bounds();
        if (takesRegions) {
            engine::RectInt taken =
                engine::RectInt::Intersect(texture->TakeChangedRegion(), texture->Bounds());
            if (!taken.Empty()) region = taken;
        }
        Upload(entry, *texture, region);
        entry.version = texture->version();
    }
    return entry.copy.get();
}

// On failure the copy stays null, which makes the next Get try again.
bool TextureCache::Create(Entry& entry, const engine::Texture& texture) {
    entry.copy.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_STREAMING, texture.width(),
                                       texture.height()));
    if (!entry.copy) {
        engine::Log::Error("frontend: cannot make a " + std::to_string(texture.width()) + "x" +
                           std::to_string(texture.height()) + " texture for '" + texture.name() +
                           "': " + SDL_GetError());
        return false;
    }
    entry.width = texture.width();
    entry.height = texture.height();
    // This also puts `before` back to 0, a stamp no upload gets, so nothing made from the old copy
    // can pass for needing only `changed` redone.
    entry.facts = {};
    SDL_SetTextureBlendMode(entry.copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.copy.get(), texture.filterMode() == engine::FilterMode::Point
                                                  ? SDL_ScaleModeNearest
                                                  : SDL_ScaleModeLinear);
    return true;
}

void TextureCache::Upload(Entry& entry, const engine::Texture& texture,
                          const engine::RectInt& region) {
    // With height 100, a region at y 10 of height 20 has yMax 30 and lands at SDL rows 70 to 89.
    SDL_Rect area{region.x, texture.height() - region.yMax(), region.width, region.height};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.copy.get(), &area, &locked, &pitch) != 0) {
        engine::Log::Error("frontend: cannot upload texture '" + texture.name() +
                           "': " + SDL_GetError());
        return;
    }
    // Where the region's pixels show, and whether all are opaque, found on the way up.
    int left = region.width, right = -1, top = region.height, bottom = -1;
    uint32_t allAlpha = 0xffu;
    for (int row = 0; row < region.height; ++row) {
        // The locked area's first row is the region's top row, engine row yMax - 1.
        int y = region.yMax() - 1 - row;
        const engine::Color32* from = texture.Data32() + region.x + y * texture.width();
        // The pitch is in bytes and may exceed the row's pixels, so rows are stepped in bytes.
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) +
                                               static_cast<size_t>(row) * pitch);
        uint32_t anyAlpha = 0;
        for (int x = 0; x < region.width; ++x) {
            to[x] = uint32_t{from[x].a} << 24 | uint32_t{from[x].r} << 16 |
                    uint32_t{from[x].g} << 8 | from[x].b;
            anyAlpha |= from[x].a;
            allAlpha &= from[x].a;
        }
        // Skipping rows without a visible pixel also guarantees that the two scans below stop
        // inside the row.
        if (anyAlpha == 0) continue;
        top = std::min(top, row);
        bottom = row;
        int x0 = 0, x1 = region.width - 1;
        while (from[x0].a == 0) ++x0;
        while (from[x1].a == 0) --x1;
        left = std::min(left, x0);
        right = std::max(right, x1);
    }
    SDL_UnlockTexture(entry.copy.get());
    uploaded += static_cast<uint64_t>(region.Area());

    Facts& f = entry.facts;
    f.stamp = ++stamps;
    f.opaqueAreas.clear();
    bool whole = region.width == texture.width() && region.height == texture.height();
    SDL_Rect shown{area.x + left, area.y + top, right - left + 1, bottom - top + 1};
    if (bottom < 0) shown = {0, 0, 0, 0};
    // Only a whole upload can shrink the content or turn opaque back to true; a partial one knows
    // nothing of the pixels outside it.
    if (whole) {
        f.content = shown;
        f.opaque = allAlpha == 0xffu;
    } else {
        if (!SDL_RectEmpty(&shown)) SDL_UnionRect(&f.content, &shown, &f.content);
        f.opaque = f.opaque && allAlpha == 0xffu;
    }
    if (SDL_RectEmpty(&f.changed))
        f.changed = area;
    else
        SDL_UnionRect(&f.changed, &area, &f.changed);
}

// A false facts.opaque may just mean not known, so the pixels themselves are then read. A failed
// lock answers false and is not remembered.
bool TextureCache::OpaqueWithin(SDL_Texture* copy, const Facts& facts, const SDL_Rect& area) {
    if (facts.opaque) return true;
    for (const auto& [seen, opaque] : facts.opaqueAreas)
        if (SDL_RectEquals(&seen, &area)) return opaque;
    void* pixels = nullptr;
    int pitch = 0;
    // Only the copies' own pixels are read: a software renderer's lock hands them out.
    if (SDL_LockTexture(copy, &area, &pixels, &pitch) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < area.h && opaque; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                            static_cast<size_t>(y) * pitch);
        // ANDing keeps the alpha bits at 0xff only if each pixel has them all: 0xff and 0x80 leave
        // 0x80.
        uint32_t all = 0xff000000u;
        for (int x = 0; x < area.w; ++x) all &= row[x];
        opaque = (all & 0xff000000u) == 0xff000000u;
    }
    SDL_UnlockTexture(copy);
    // A few areas a picture is kept: a nine-slice shows nine at most.
    if (facts.opaqueAreas.size() >= 16) facts.opaqueAreas.erase(facts.opaqueAreas.begin());
    facts.opaqueAreas.emplace_back(area, opaque);
    return opaque;
}

void TextureCache::BeginFrame() {
    for (auto& [key, entry] : entries) {
        entry.facts.changed = {0, 0, 0, 0};
        // Without an upload in the frame, stamp and before stay equal.
        entry.facts.before = entry.facts.stamp;
    }
}

void TextureCache::Sweep() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (it->second.source.expired())
            it = entries.erase(it);
        else
            ++it;
    }
}

}  // namespace frontend
