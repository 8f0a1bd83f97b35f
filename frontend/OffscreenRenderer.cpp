/*
 * Draws scenes into a memory surface and reads the pixels back as a texture or a PNG. Create and
 * Render both go through Make, which builds the surface, the SDL renderer and the SceneRenderer in
 * that order, each working on the one before. Render keeps them while the size stays the same,
 * Capture copies out what the surface holds, and Screenshot runs the two and writes the file.
 */
#include "frontend/OffscreenRenderer.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Png.h"

namespace frontend {

std::optional<OffscreenRenderer> OffscreenRenderer::Create(int width, int height,
                                                           bool takesChangedRegions,
                                                           std::string& error) {
    OffscreenRenderer out;
    out.takesRegions = takesChangedRegions;
    if (!out.Make(width, height, error)) return std::nullopt;
    return out;
}

bool OffscreenRenderer::Make(int width, int height, std::string& error) {
    if (width < 1 || height < 1 || width > engine::Texture::MaxSide ||
        height > engine::Texture::MaxSide) {
        error = "cannot render at " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Torn down from the top: the scene renderer uses the SDL renderer, which draws into the
    // surface.
    scene.reset();
    renderer.reset();
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot make an offscreen surface: ") + SDL_GetError();
        return false;
    }
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) {
        error = std::string("cannot make the software renderer: ") + SDL_GetError();
        // Without a surface the next Render sees that there is nothing to draw on and calls Make
        // again.
        surface.reset();
        return false;
    }
    scene = std::make_unique<SceneRenderer>(renderer.get(), takesRegions, surface.get());
    return true;
}

bool OffscreenRenderer::Render(const engine::Scene* current, int w, int h,
                               const AdServices& overlays) {
    if (!surface || surface->w != w || surface->h != h) {
        std::string error;
        if (!Make(w, h, error)) return false;
    }
    // The surface keeps its pixels, so an unchanged frame is left as it is.
    if (scene->Draw(current, {static_cast<float>(w), static_cast<float>(h)}, overlays))
        SDL_RenderPresent(renderer.get());
    return true;
}

engine::Texture OffscreenRenderer::Capture() const {
    if (!surface) return {};
    engine::Texture picture(surface->w, surface->h);
    engine::Color32* out = picture.MutableData32();
    const auto* bytes = static_cast<const uint8_t*>(surface->pixels);
    // Rows are found by pitch, in bytes, as SDL may pad them beyond 4 * w.
    for (int y = 0; y < surface->h; ++y) {
        // Surface rows run from the top; the texture's from the bottom.
        const auto* row = reinterpret_cast<const uint32_t*>(bytes + y * surface->pitch);
        // In a surface 4 rows high, row 0 lands in texture row 3.
        engine::Color32* dst = out + (surface->h - 1 - y) * surface->w;
        for (int x = 0; x < surface->w; ++x) {
            uint32_t p = row[x];
            // ARGB8888 holds alpha in the top byte: 0xFF204060 gives red 0x20, green 0x40, blue
            // 0x60 and alpha 0xFF.
            dst[x] = {static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                      static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 24)};
        }
    }
    return picture;
}

bool OffscreenRenderer::Screenshot(engine::Engine& engine, const std::filesystem::path& file,
                                   std::string& error) {
    engine::Vec2 size = engine.platform().screenSize;
    int w = static_cast<int>(std::lround(size.x)), h = static_cast<int>(std::lround(size.y));
    // Resizing here and not in Render keeps Make's reason in error; Render drops the one it gets.
    if (surface && (surface->w != w || surface->h != h) && !Make(w, h, error)) return false;
    if (!Render(engine.scenes().current(), w, h, AdServices::Of(engine))) {
        error = "cannot render at " + std::to_string(w) + "x" + std::to_string(h);
        return false;
    }
    engine::Texture picture = Capture();
    picture.SetName(file.filename().string());
    if (!engine::WritePngFile(picture, file, engine::PngOptions::Fast())) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace frontend
