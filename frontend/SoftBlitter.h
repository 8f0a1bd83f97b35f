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

#include <optional>
#include <vector>

namespace frontend {

class SoftBlitter {
public:
    explicit SoftBlitter(SDL_Surface* target) : surface(target) {}

    void SetClip(const std::optional<SDL_Rect>& clip) { clipRect = clip; }
    void Fill(const SDL_FRect& to, SDL_Color color);
    // False when the texture's pixels cannot be read (the caller draws it another way).
    bool Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color color,
              bool flipX, bool flipY);

private:
    // The destination pixels to write, after the clip and the surface's edges.
    bool Area(const SDL_FRect& to, SDL_Rect& whole, SDL_Rect& clipped) const;

    SDL_Surface* surface;
    std::optional<SDL_Rect> clipRect;
    std::vector<int> columns;
};

}  // namespace frontend
