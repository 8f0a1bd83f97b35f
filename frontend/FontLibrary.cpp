#include "frontend/FontLibrary.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cstdio>
#ifdef __EMSCRIPTEN__
#include <fstream>
#include <iterator>
#endif

#include "engine/core/Log.h"

namespace frontend {

FontLibrary::FontLibrary() {
    ttfReady = TTF_Init() == 0;
    if (!ttfReady) engine::Log::Error(std::string("frontend: no text, SDL_ttf: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Open fonts go before TTF_Quit, because closing a font after SDL_ttf has shut down is not
    // valid.
    fonts.clear();
    if (ttfReady) TTF_Quit();
}

#ifdef __EMSCRIPTEN__
// A page has no fontconfig: the web build packs the files fontconfig picked for the game's
// families into /fonts, named after the family ("DejaVu Serif:bold" in "DejaVu Serif-bold.ttf").
std::string FontLibrary::FindFontFile(const std::string& family) {
    std::string name = family.empty() ? DefaultFamily : family;
    std::replace(name.begin(), name.end(), ':', '-');
    std::string file = "/fonts/" + name + ".ttf";
    if (FILE* probe = std::fopen(file.c_str(), "rb")) {
        std::fclose(probe);
        return file;
    }
    return {};
}
#else
std::string FontLibrary::FindFontFile(const std::string& family) {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    std::string file;
    FcPattern* pattern = FcNameParse(
        reinterpret_cast<const FcChar8*>(family.empty() ? DefaultFamily : family.c_str()));
    if (pattern) {
        // Fontconfig needs both substitutions before FcFontMatch, or the match misses the
        // configured aliases and defaults.
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
                file = reinterpret_cast<const char*>(path);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return file;
}
#endif

const std::string& FontLibrary::FileFor(const std::string& family) {
    auto it = files.find(family);
    if (it != files.end()) return it->second;
    std::string file = FindFontFile(family);
    // A family without a file falls back to the default's, and the result is stored under both
    // names. The empty name does not recurse, so the search ends even when the default has no
    // file.
    if (file.empty() && !family.empty()) file = FileFor({});
    return files[family] = file;
}

TTF_Font* FontLibrary::Get(const std::string& family, int pixelSize) {
    if (!ttfReady) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, MaxPixelSize);
    auto key = std::make_pair(family, pixelSize);
    if (auto it = fonts.find(key); it != fonts.end()) return it->second.get();
    const std::string& file = FileFor(family);
#ifdef __EMSCRIPTEN__
    // A page reads its files through its JavaScript, a call at a time, and FreeType reads a
    // font in many small pieces: the file is read once, and each size opened from memory.
    FontHandle font;
    if (!file.empty()) {
        auto [it, fresh] = contents.try_emplace(file);
        if (fresh) {
            std::ifstream in(file, std::ios::binary);
            it->second.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        const std::vector<char>& bytes = it->second;
        if (!bytes.empty())
            font.reset(TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())),
                                      1, pixelSize));
    }
#else
    FontHandle font(file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize));
#endif
    if (!font && !warned) {
        warned = true;
        engine::Log::Error("frontend: no font for '" +
                           (family.empty() ? std::string(DefaultFamily) : family) +
                           "' (install fonts-dejavu-core); labels are not drawn");
    }
    TTF_Font* raw = font.get();
#ifdef __EMSCRIPTEN__
    // The game's text is drawn at the sizes of its 1125-pixel-wide layout, where hinting
    // changes no glyph visibly. Unhinted, FreeType runs no font program for each size and
    // glyph: in a page, whose code compiles as it first runs, that held up the first frame.
    if (raw) TTF_SetFontHinting(raw, TTF_HINTING_NONE);
#endif
    // A failure is remembered too, so a missing font costs one lookup, not one a frame.
    fonts[key] = std::move(font);
    return raw;
}

}  // namespace frontend
