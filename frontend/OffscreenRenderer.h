#pragma once
// SDL's software renderer drawing into a memory surface: the same SceneRenderer as the window,
// with no display needed. The runner's `screenshot` command and `--screenshot FILE` use it.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/gfx/Texture.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SdlHandles.h"

namespace engine {
class Engine;
class Scene;
}  // namespace engine

namespace frontend {

class OffscreenRenderer {
public:
    // Nothing, with the reason in error, when SDL cannot make the surface or its renderer.
    // takesChangedRegions: see TextureCache.
    static std::optional<OffscreenRenderer> Create(int width, int height, bool takesChangedRegions,
                                                   std::string& error);

    // Draws the scene (null: a black screen) and what the ad stand-ins show over it at
    // width × height pixels; the surface follows the size, starting its texture copies over
    // when it changes. The surface keeps its pixels: only what changed since the last
    // Render is drawn again.
    bool Render(const engine::Scene* scene, int width, int height,
                const AdServices& overlays = {});
    // The next Render draws the whole frame, changed or not.
    void Invalidate() {
        if (scene) scene->Invalidate();
    }
    // What the last Render drew, row 0 at the bottom as the engine keeps it.
    engine::Texture Capture() const;

    // Renders the engine's current scene, with its ad stand-ins' overlays as the window shows
    // them, at the platform's screen size and writes it as PNG.
    bool Screenshot(engine::Engine& engine, const std::filesystem::path& file, std::string& error);

    int width() const { return surface ? surface->w : 0; }
    int height() const { return surface ? surface->h : 0; }
    SDL_Renderer* sdlRenderer() const { return renderer.get(); }
    SceneRenderer& sceneRenderer() { return *scene; }

private:
    OffscreenRenderer() = default;
    bool Make(int width, int height, std::string& error);

    bool takesRegions = true;
    SurfaceHandle surface;
    RendererHandle renderer;
    std::unique_ptr<SceneRenderer> scene;
};

}  // namespace frontend
