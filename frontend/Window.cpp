#include "frontend/Window.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace frontend {

std::optional<Window> Window::Open(const std::string& title, std::string& error, int width,
                                   int height) {
    Window w;
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#ifdef __EMSCRIPTEN__
    // A page's canvas draws through WebGL: made for it at once, the window is not made again
    // by the renderer (which costs the page tens of milliseconds before its first frame).
    flags |= SDL_WINDOW_OPENGL;
#endif
    w.window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    width, height, flags));
    if (!w.window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return std::nullopt;
    }
    w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!w.renderer)
        w.renderer.reset(SDL_CreateRenderer(w.window.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!w.renderer) {
        error = std::string("cannot draw in the window: ") + SDL_GetError();
        return std::nullopt;
    }
    SDL_GetRendererInfo(w.renderer.get(), &w.rendererInfo);
    w.scene = std::make_unique<SceneRenderer>(w.renderer.get(), true);
    w.Refresh();
    return w;
}

bool Window::Refresh() {
    PointerMapping next;
    SDL_GetWindowSize(window.get(), &next.windowWidth, &next.windowHeight);
    if (SDL_GetRendererOutputSize(renderer.get(), &next.drawableWidth, &next.drawableHeight) != 0) {
        // Without an output size, one window unit is taken as one pixel.
        next.drawableWidth = next.windowWidth;
        next.drawableHeight = next.windowHeight;
    }
    next.windowWidth = next.windowWidth > 0 ? next.windowWidth : 1;
    next.windowHeight = next.windowHeight > 0 ? next.windowHeight : 1;
    next.area = letterbox.Fit(next.drawableWidth, next.drawableHeight);
    if (scene) scene->Invalidate();
    // Only the size counts: an area that merely moved returns false.
    bool resized = next.area.w != mapping.area.w || next.area.h != mapping.area.h;
    mapping = next;
    return resized;
}

bool Window::Draw(const engine::Scene* current, engine::Vec2 screenSize,
                  const AdServices& overlays) {
    bool shown = screenSize.x >= 1 && screenSize.y >= 1;
    // Returns before the renderer is touched, so the last frame stays on the screen.
    if (shown && !scene->Record(current, screenSize, overlays)) return false;
    // The last frame left its scale and viewport set; the bars are cleared in plain pixels.
    SDL_RenderSetScale(renderer.get(), 1, 1);
    SDL_RenderSetViewport(renderer.get(), nullptr);
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    if (screenSize.x >= 1 && screenSize.y >= 1) {
        // SDL scales the viewport too, so it is given in the scaled units.
        float scale = std::min(mapping.area.w / screenSize.x, mapping.area.h / screenSize.y);
        SDL_RenderSetScale(renderer.get(), scale, scale);
        SDL_Rect view{static_cast<int>(std::lround(mapping.area.x / scale)),
                      static_cast<int>(std::lround(mapping.area.y / scale)),
                      static_cast<int>(std::lround(screenSize.x)),
                      static_cast<int>(std::lround(screenSize.y))};
        SDL_RenderSetViewport(renderer.get(), &view);
        scene->Replay();
    }
    SDL_RenderPresent(renderer.get());
    return true;
}

void Window::WarmUp() {
    SDL_Renderer* r = renderer.get();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_FRect spot{0, 0, 1, 1};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(r, &spot);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 128);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderFillRectF(r, &spot);
    Uint32 black = 0xff000000;
    for (SDL_ScaleMode mode : {SDL_ScaleModeLinear, SDL_ScaleModeNearest}) {
        TextureHandle texture(
            SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 1, 1));
        if (!texture) return;
        SDL_UpdateTexture(texture.get(), nullptr, &black, sizeof black);
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), mode);
        SDL_RenderCopyF(r, texture.get(), nullptr, &spot);
        // Drawn before the texture goes: SDL may still hold its draw back.
        SDL_RenderFlush(r);
    }
    // A browser's GL holds the draws back while the screen's drawing pass is open, flush or
    // not, until something ends the pass: drawing into a texture for a moment does.
    TextureHandle target(
        SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, 1, 1));
    if (target && SDL_SetRenderTarget(r, target.get()) == 0) {
        SDL_RenderClear(r);
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderFlush(r);
    }
    if (std::string_view(rendererInfo.name).rfind("opengl", 0) != 0) return;
    if (auto flush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"))) flush();
}

void Window::Finish() {
    if (std::string_view(rendererInfo.name).rfind("opengl", 0) != 0) return;
    // Reading a pixel back waits for every command before it; glFinish alone need not (a
    // browser's WebGL takes it as a flush).
    using ReadPixels = void (*)(int, int, int, int, unsigned, unsigned, void*);
    constexpr unsigned rgba = 0x1908, unsignedByte = 0x1401;
    if (auto read = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"))) {
        unsigned char pixel[4];
        read(0, 0, 1, 1, rgba, unsignedByte, pixel);
    }
}

}  // namespace frontend
