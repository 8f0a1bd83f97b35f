#pragma once
// Colours: `Color` in float 0..1 components, `Color32` in bytes. The conversions round the way
// a GPU does (byte = round(float × 255), float = byte / 255), so a round trip is exact.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Color32&) const = default;
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    Color32 To32() const {
        auto b8 = [](float v) {
            v = v < 0 ? 0 : (v > 1 ? 1 : v);
            return static_cast<uint8_t>(std::lround(v * 255.0f));
        };
        return {b8(r), b8(g), b8(b), b8(a)};
    }
    static constexpr Color From32(Color32 c) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    static Color Lerp(Color x, Color y, float t) {
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // "#RRGGBB" or "#RRGGBBAA" (the leading # optional); nothing for anything else.
    static std::optional<Color> FromHex(const std::string& text);
    std::string ToHex() const;  // "RRGGBB", upper case, as colour tags want it
};

}  // namespace engine
