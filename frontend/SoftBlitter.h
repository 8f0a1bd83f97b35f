#pragma once
// Upright copies and fills written straight into the offscreen renderer's ARGB8888 surface.
// SDL's software renderer blends through general per-pixel blitters; a frame of the game is
// mostly upright rectangles, and this does those several times faster, with SDL's own rules:
// nearest-pixel sampling at pixel centres, straight alpha blending
// (rgb = src·a + dst·(1 - a), a = a + dst·(1 - a)), colour and alpha modulation.
//
// Textures are read through SDL_LockTexture, so they must be streaming ARGB8888 textures of a
// software renderer, whose lock hands out the pixels themselves. Anything else (turned quads,
// fans) stays with SDL; call SDL_RenderFlush before writing here so the order holds.
#include <SDL.h>

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace frontend {

class SoftBlitter {
public:
    explicit SoftBlitter(SDL_Surface* target) : surface(target) {}

    void SetClip(const std::optional<SDL_Rect>& clip) { clipRect = clip; }
    void Fill(const SDL_FRect& to, SDL_Color color);
    // Translucent colours blended over `area` (surface pixels, clipped already; the clip set
    // here is not applied) as Fill blends them: `first`, then `second` when given, in one
    // pass over the pixels.
    void BlendFills(const SDL_Rect& area, SDL_Color first, const SDL_Color* second);
    // False when the texture's pixels cannot be read (the caller draws it another way).
    // content, when given, holds every texel that is not fully transparent: destination
    // pixels that sample only outside it are left alone, as drawing them would leave them.
    // opaque: every texel of `from` has full alpha, so plain copies overwrite.
    // stamp: what the texture's pixels are (0: not known). A picture shown at another size
    // than its texels (smaller, or larger by a third of its texels at most, so what is kept
    // stays about the texture's own size), the same way over the same pixels on consecutive
    // frames, is scaled once to the pixels it shows, tinted, and copied from there one to
    // one, pixel for pixel the same.
    bool Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color color,
              bool flipX, bool flipY, const SDL_Rect* content = nullptr, bool opaque = false,
              uint64_t stamp = 0);

    // One of the pictures CopyLayers stacks: its texture, its pixels' stamp now and at the
    // frame's start, what of it changed since, and its tint.
    struct Layer {
        SDL_Texture* texture = nullptr;
        uint64_t stamp = 0, before = 0;
        SDL_Rect changed{0, 0, 0, 0};
        SDL_Color color{255, 255, 255, 255};
    };
    // Pictures copied one over the other from the same texels to the same place (the drawing
    // canvas's skin and paint layers), the first of them opaque: they are composited once,
    // texel by texel, into one picture kept from frame to frame and brought up to date where
    // a layer changed, and that picture is copied as one opaque picture. Each destination
    // pixel samples the same texel of every layer, so this is pixel for pixel what copying
    // them in turn draws. False when a texture cannot be read.
    bool CopyLayers(const Layer* layers, int count, const SDL_Rect& from, const SDL_FRect& to,
                    bool flipX, bool flipY);

    // A picture on any four corners (a rotated image, a star, a sprite at an angle), drawn
    // as the two triangles 0 1 2 and 0 2 3 with SDL's own rules for its software triangles:
    // corners on whole pixels, pixel centres tested with the top-left rule, the texture read
    // from its first texel to its last inclusive; tinted and blended as Copy does. A null
    // texture fills the quad with the corners' colour. Every corner must have the same
    // colour. False when they do not or the texture cannot be read (SDL draws it then).
    // stamp: what the texture's pixels are (the renderer's cache stamp); a quad drawn the
    // same way over the same pixels on consecutive frames is rasterised once into an upright
    // picture of its own, which later frames blend as an upright copy, pixel for pixel the
    // same.
    bool CopyTurned(SDL_Texture* texture, uint64_t stamp, const SDL_Vertex corners[4]);
    // Ends a frame: turned pictures not drawn for a while are let go.
    void EndFrame();

    // The pixels a fill or copy to `to` writes, before any clip.
    static SDL_Rect Covered(const SDL_FRect& to);
    // A rectangle holding every destination pixel of a copy from `from` to `to` that samples a
    // texel of `part` (texture pixels); it may be a pixel or two larger.
    static SDL_Rect Reach(const SDL_Rect& from, const SDL_FRect& to, bool flipX, bool flipY,
                          const SDL_Rect& part);

private:
    // Where a triangle writes: rows of `pitch` words from `base`, whose first word is pixel
    // (x0, y0), limited to `bounds`. store: texels are written as they are (into a turned
    // picture) instead of blended.
    struct Target {
        uint32_t* base = nullptr;
        int pitch = 0;
        int x0 = 0, y0 = 0;
        SDL_Rect bounds{};
        bool store = false;
    };
    // A turned quad as drawn: the texture, its pixels, the corners and their colour.
    struct TurnedKey {
        const void* texture = nullptr;
        uint64_t stamp = 0;
        float numbers[16] = {};
        uint32_t color = 0;
        bool operator==(const TurnedKey& o) const;
    };
    struct TurnedHash {
        size_t operator()(const TurnedKey& k) const;
    };
    // A turned quad rasterised upright: its tinted texels (0 where it leaves the pixel
    // alone) over the pixels it may write, and each row's span of written pixels.
    struct Turned {
        bool built = false;
        int idle = 0;
        SDL_Rect box{};
        std::vector<uint32_t> pixels;
        std::vector<std::pair<int, int>> spans;
    };

    // The layers composited over one `from` rectangle, row by row from its top.
    struct Composite {
        std::vector<uint64_t> stamps;
        std::vector<uint32_t> pixels;
        // Its rows scaled across to the columns of the screen the copy shows, from column
        // `first` of the `width` pixels it spans (flipped as drawn): rows go out as they are.
        std::vector<uint32_t> scaled;
        int width = 0, first = 0, shown = 0;
        bool flipX = false;
        int idle = 0;
    };
    struct LayersKey {
        std::vector<const void*> textures;
        std::vector<uint32_t> colors;
        SDL_Rect from{};
        bool operator==(const LayersKey& o) const;
    };
    struct LayersHash {
        size_t operator()(const LayersKey& k) const;
    };
    // A picture scaled to the pixels a copy covers, and tinted.
    struct ScaledKey {
        const void* texture = nullptr;
        uint64_t stamp = 0;
        int numbers[8] = {};
        uint32_t color = 0;
        bool operator==(const ScaledKey& o) const;
    };
    struct ScaledHash {
        size_t operator()(const ScaledKey& k) const;
    };
    struct Scaled {
        bool built = false;
        int idle = 0;
        std::vector<uint32_t> pixels;
    };
    // Copy from pixels already at hand: `pitch` bytes a row, th rows of them.
    void CopyPixels(const uint8_t* pixels, int pitch, int th, const SDL_Rect& from,
                    const SDL_FRect& to, SDL_Color color, bool flipX, bool flipY,
                    const SDL_Rect* content, bool opaque);

    // The destination pixels to write, after the clip and the surface's edges.
    bool Area(const SDL_FRect& to, SDL_Rect& whole, SDL_Rect& clipped) const;
    // The pixels the two triangles of a quad may write, before any clip.
    static SDL_Rect TurnedBox(const SDL_Vertex corners[4]);
    void Build(Turned& turned, const uint8_t* pixels, int pitch, int tw, int th,
               const SDL_Vertex corners[4]);
    void DrawTurned(const Turned& turned);

    SDL_Surface* surface;
    void Triangle(const uint8_t* pixels, int pitch, const SDL_Vertex* corners[3], int tw, int th,
                  SDL_Color tint, const Target& target);

    std::optional<SDL_Rect> clipRect;
    std::vector<int> columns;
    std::vector<uint32_t> tinted;
    std::vector<uint32_t> rowPixels;
    std::unordered_map<TurnedKey, Turned, TurnedHash> turnedPictures;
    std::unordered_map<LayersKey, Composite, LayersHash> composites;
    std::unordered_map<ScaledKey, Scaled, ScaledHash> scaledPictures;
};

}  // namespace frontend
