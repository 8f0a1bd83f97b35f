#pragma once
// The game's desktop window: resizable, portrait, high-DPI aware, vsync'd, showing the scene
// letterboxed to the layout's shape. Its renderer is accelerated where the machine has one and
// SDL's software renderer otherwise; both draw through SceneRenderer, as screenshots do.
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "frontend/Letterbox.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SdlHandles.h"

namespace engine {
class Scene;
}

namespace frontend {

class Window {
public:
    static constexpr int DefaultWidth = 450;
    static constexpr int DefaultHeight = 975;

    // Needs SDL's video started. Nothing, with SDL's reason, when no window can be made.
    static std::optional<Window> Open(const std::string& title, std::string& error,
                                      int width = DefaultWidth, int height = DefaultHeight);

    // Reads the window's sizes again (after a resize or a move to a screen of another
    // density); true when the game's area changed size.
    bool Refresh();
    // The game's size in drawable pixels: what the engine takes as its screen size.
    engine::Vec2 gameSize() const {
        return {static_cast<float>(mapping.area.w), static_cast<float>(mapping.area.h)};
    }
    const PointerMapping& pointerMapping() const { return mapping; }
    Uint32 id() const { return SDL_GetWindowID(window.get()); }

    // Black bars, the scene in the game's area, and the frame goes to the screen. The scene
    // is laid out for screenSize (the game's size, or a replayed session's) and scaled to fit.
    // A frame that is the same as the one on the screen is neither drawn nor presented; false
    // then (nothing waited for the screen's refresh).
    bool Draw(const engine::Scene* scene, engine::Vec2 screenSize,
              const AdServices& overlays = {});
    // Waits until the graphics driver has carried out everything drawn so far (on OpenGL, a
    // pixel read back; the software renderer has drawn by the time it presents). A benchmark calls it
    // so that a frame's time holds its drawing also where the driver draws later, as a
    // browser's GPU process does.
    void Finish();
    // Draws black with one draw of each kind the scenes make (a fill with and without
    // blending, a blended texture, as linear and nearest), ends the screen's drawing pass and
    // sends it to the graphics driver without waiting: a browser's GPU process then sets itself
    // up for them while the page goes on with the game's set-up, instead of inside the first
    // frame.
    void WarmUp();
    // The next Draw draws and presents, changed or not (the window was uncovered, resized,
    // or its renderer lost its textures).
    void Invalidate() { scene->Invalidate(); }
    SceneRenderer& sceneRenderer() { return *scene; }
    const char* rendererName() const { return rendererInfo.name; }
    // Whether presenting waits for the screen's refresh.
    bool vsync() const { return (rendererInfo.flags & SDL_RENDERER_PRESENTVSYNC) != 0; }
    bool minimised() const {
        return (SDL_GetWindowFlags(window.get()) & SDL_WINDOW_MINIMIZED) != 0;
    }

private:
    Window() = default;

    WindowHandle window;
    RendererHandle renderer;
    std::unique_ptr<SceneRenderer> scene;
    SDL_RendererInfo rendererInfo{};
    Letterbox letterbox;
    PointerMapping mapping;
};

}  // namespace frontend
