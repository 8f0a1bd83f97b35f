#pragma once
// The fonts labels are drawn with. A font name is looked up through fontconfig (the default is
// DejaVu Sans, from fonts-dejavu-core) and opened once per pixel size. A machine without any
// usable font draws no text and says so once in the log; it does not stop the game.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "frontend/SdlHandles.h"

namespace frontend {

class FontLibrary {
public:
    static constexpr const char* DefaultFamily = "DejaVu Sans";
    static constexpr int MaxPixelSize = 400;

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The font of that family (empty: the default) at that many pixels; nullptr when none can
    // be found or opened.
    TTF_Font* Get(const std::string& family, int pixelSize);

    // The file fontconfig picks for a family; empty when it finds none.
    static std::string FindFontFile(const std::string& family);

private:
    const std::string& FileFor(const std::string& family);

    bool ttfReady = false;
    bool warned = false;
    std::map<std::string, std::string> files;
#ifdef __EMSCRIPTEN__
    // Each font file's bytes, which its fonts are opened from (they outlive the fonts).
    std::map<std::string, std::vector<char>> contents;
#endif
    std::map<std::pair<std::string, int>, FontHandle> fonts;
};

}  // namespace frontend
