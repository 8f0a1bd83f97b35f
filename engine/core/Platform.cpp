/*
 * Filters the addresses to open, formats whole currency amounts and shrinks the safe area by the
 * insets. This OpenURL stores and logs an accepted address rather than starting a browser.
 */
#include "engine/core/Platform.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

bool Platform::IsWebAddress(const std::string& url) {
    auto starts = [&](const char* p) { return url.rfind(p, 0) == 0; };
    if (!starts("https://") && !starts("http://")) return false;
    // Without the cast, bytes from 0x80 up could compare as negative and UTF-8 text would be
    // refused.
    for (char c : url)
        if (static_cast<unsigned char>(c) < 0x21 || c == '"' || c == '\'' || c == '\\') return false;
    return true;
}

void Platform::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("not opening \"" + url + "\": only http and https addresses are opened");
        return;
    }
    lastOpenedURL = url;
    Log::Info("open in browser: " + url);
}

std::string Platform::FormatCurrency(int64_t amount) const {
    bool negative = amount < 0;
    // Unsigned negation also gives the right magnitude for INT64_MIN, where -amount would
    // overflow.
    uint64_t v = negative ? 0 - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
    std::string digits = std::to_string(v);
    std::string grouped;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        grouped += digits[static_cast<size_t>(i)];
        // Digits still to come: in 1234 there are 3 after the 1, so a separator follows it.
        int left = n - 1 - i;
        if (left > 0 && left % 3 == 0) grouped += groupSeparator;
    }
    return (negative ? "-" : "") + currencySymbol + grouped;
}

Rect Platform::SafeArea() const {
    const Insets& in = safeAreaInsets;
    float width = std::max(0.0f, safeArea.width - in.left - in.right);
    float height = std::max(0.0f, safeArea.height - in.bottom - in.top);
    return {safeArea.x + in.left, safeArea.y + in.bottom, width, height};
}

}  // namespace engine
