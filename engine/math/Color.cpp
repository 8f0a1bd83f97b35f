/*
 * Converts colours to and from hex text by way of bytes, sharing the rounding of To32 and From32.
 */
#include "engine/math/Color.h"

#include <cstdio>

namespace engine {

std::optional<Color> Color::FromHex(const std::string& text) {
    std::string s = (!text.empty() && text[0] == '#') ? text.substr(1) : text;
    if (s.size() != 6 && s.size() != 8) return std::nullopt;
    // Alpha starts at 255, so six digits give an opaque colour.
    uint8_t bytes[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            char c = s[i * 2 + k];
            int d = (c >= '0' && c <= '9') ? c - '0'
                    : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                    : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                             : -1;
            if (d < 0) return std::nullopt;
            // High digit first: "7F" gives 7, then 7 * 16 + 15 = 127.
            v = v * 16 + d;
        }
        bytes[i] = static_cast<uint8_t>(v);
    }
    return From32({bytes[0], bytes[1], bytes[2], bytes[3]});
}

std::string Color::ToHex() const {
    Color32 c = To32();
    // Six digits and the terminator need 7; alpha is not written.
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X%02X%02X", c.r, c.g, c.b);
    return buf;
}

}  // namespace engine
