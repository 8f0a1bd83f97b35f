#pragma once
// What the game asks of the device: clipboard, the system browser, the screen, the safe area,
// the currency format and quitting. The headless platform keeps the clipboard in memory and
// logs the addresses it is asked to open; the front end replaces it with SDL's.
#include <cstdint>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class Platform {
public:
    virtual ~Platform() = default;

    virtual void SetClipboard(const std::string& text) { clipboard = text; }
    virtual std::string GetClipboard() const { return clipboard; }
    // Opens an address in the system browser. Only http and https addresses are opened.
    virtual void OpenURL(const std::string& url);
    virtual void Quit() { quitRequested = true; }

    Vec2 screenSize{1125, 2436};
    // What the device reports as safe to draw on; a desktop window is safe all over.
    Rect safeArea{0, 0, 1125, 2436};
    // Screen pixels taken off each side of safeArea, to play a phone's notch (top) and home
    // bar (bottom) on a desktop.
    struct Insets {
        float left = 0, bottom = 0, right = 0, top = 0;
    };
    Insets safeAreaInsets;
    // safeArea less the insets, never smaller than nothing.
    Rect SafeArea() const;
    float dpi = 460;
    // The currency symbol and grouping of the device's locale; English by default.
    std::string currencySymbol = "$";
    char groupSeparator = ',';

    // 1234 -> "$1,234"; negative amounts get a leading minus.
    std::string FormatCurrency(int64_t amount) const;

    bool quitRequested = false;
    std::string lastOpenedURL;

protected:
    // True for the addresses OpenURL lets through.
    static bool IsWebAddress(const std::string& url);

private:
    std::string clipboard;
};

}  // namespace engine
