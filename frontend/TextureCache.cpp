#include "frontend/TextureCache.h"

#include "engine/core/Log.h"

namespace frontend {

TextureCache::TextureCache(SDL_Renderer* target, bool takesChangedRegions)
    : renderer(target), takesRegions(takesChangedRegions) {}

SDL_Texture* TextureCache::Get(const std::shared_ptr<engine::Texture>& texture) {
    if (!texture || texture->Empty()) return nullptr;
    Entry& entry = entries[texture.get()];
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
    SDL_SetTextureBlendMode(entry.copy.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.copy.get(), texture.filterMode() == engine::FilterMode::Point
                                                  ? SDL_ScaleModeNearest
                                                  : SDL_ScaleModeLinear);
    return true;
}

void TextureCache::Upload(Entry& entry, const engine::Texture& texture,
                          const engine::RectInt& region) {
    SDL_Rect area{region.x, texture.height() - region.yMax(), region.width, region.height};
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(entry.copy.get(), &area, &locked, &pitch) != 0) {
        engine::Log::Error("frontend: cannot upload texture '" + texture.name() +
                           "': " + SDL_GetError());
        return;
    }
    for (int row = 0; row < region.height; ++row) {
        // The locked area's first row is the region's top row, engine row yMax - 1.
        int y = region.yMax() - 1 - row;
        const engine::Color32* from = texture.Data32() + region.x + y * texture.width();
        auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) +
                                               static_cast<size_t>(row) * pitch);
        for (int x = 0; x < region.width; ++x)
            to[x] = uint32_t{from[x].a} << 24 | uint32_t{from[x].r} << 16 |
                    uint32_t{from[x].g} << 8 | from[x].b;
    }
    SDL_UnlockTexture(entry.copy.get());
    uploaded += static_cast<uint64_t>(region.Area());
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
