/*
 * Routes each call to SDL or the base class: the clipboard by whether SDL's video is running,
 * OpenURL by IsWebAddress. Failed writes and opens are logged, not returned.
 */
#include "frontend/SdlPlatform.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace frontend {

void SdlPlatform::SetClipboard(const std::string& text) {
    Platform::SetClipboard(text);
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_SetClipboardText(text.c_str()) != 0)
        engine::Log::Warning(std::string("clipboard: ") + SDL_GetError());
}

std::string SdlPlatform::GetClipboard() const {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return Platform::GetClipboard();
    char* text = SDL_GetClipboardText();
    std::string out = text ? text : "";
    // SDL returns an allocated copy that the caller must free.
    SDL_free(text);
    return out;
}

void SdlPlatform::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Platform::OpenURL(url);
        return;
    }
    // Recorded before the attempt, so it stays set even when SDL fails.
    lastOpenedURL = url;
    if (SDL_OpenURL(url.c_str()) != 0)
        engine::Log::Warning("cannot open " + url + ": " + SDL_GetError());
    else
        engine::Log::Info("open in browser: " + url);
}

}  // namespace frontend
