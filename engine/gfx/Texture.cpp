#include "engine/gfx/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Clamp to 0..1, scale, drop the fraction; NaN counts as 0, so no float makes the conversion
// undefined. The clamp works on the float's bits: a float compare may trap, so the compiler
// keeps it as a branch, while integer min/max let the whole-array loop vectorise. Positive
// floats order like their bits; every negative one (and -0, and a negative NaN) has the sign
// bit set and reads as a negative integer; a positive NaN lies above infinity's bits.
inline uint8_t ChannelToByte(float v) {
    int32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int32_t notNan = -static_cast<int32_t>(bits <= 0x7f800000);
    bits = std::min(std::max(bits, 0), 0x3f800000) & notNan;
    float clamped;
    std::memcpy(&clamped, &bits, sizeof clamped);
    return static_cast<uint8_t>(static_cast<int32_t>(clamped * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height) {
    if (width < 0 || height < 0 || width > MaxSide || height > MaxSide) {
        Log::Error("Texture: refused size " + std::to_string(width) + " x " +
                   std::to_string(height) + " (each side must be 0.." + std::to_string(MaxSide) +
                   ")");
        return;
    }
    if (width == 0 || height == 0) return;
    textureWidth = width;
    textureHeight = height;
    pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32{});
    changed = Bounds();
}

Color32 Texture::ToColor32(const Color& value) {
    return {ChannelToByte(value.r), ChannelToByte(value.g), ChannelToByte(value.b),
            ChannelToByte(value.a)};
}

bool Texture::CheckLength(size_t length, const char* what) const {
    if (length == pixels.size()) return true;
    Log::Error(std::string("Texture '") + textureName + "': " + what + " got " +
               std::to_string(length) + " pixels for a " + std::to_string(textureWidth) + " x " +
               std::to_string(textureHeight) + " texture; nothing changed");
    return false;
}

void Texture::GetPixels32(std::vector<Color32>& out) const {
    out.resize(pixels.size());
    if (!pixels.empty()) std::memcpy(out.data(), pixels.data(), pixels.size() * sizeof(Color32));
}

bool Texture::SetPixels32(const std::vector<Color32>& values) {
    if (!CheckLength(values.size(), "SetPixels32")) return false;
    if (!pixels.empty()) std::memcpy(pixels.data(), values.data(), pixels.size() * sizeof(Color32));
    return true;
}

std::vector<Color> Texture::GetPixels() const {
    std::vector<Color> out;
    GetPixels(out);
    return out;
}

void Texture::GetPixels(std::vector<Color>& out) const {
    out.resize(pixels.size());
    const Color32* source = pixels.data();
    Color* target = out.data();
    // A division per channel, like Color::From32, so both give the same floats; it vectorises.
    for (size_t i = 0, n = pixels.size(); i < n; ++i) {
        Color32 c = source[i];
        target[i] = Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
}

bool Texture::SetPixels(const std::vector<Color>& values) {
    if (!CheckLength(values.size(), "SetPixels")) return false;
    const Color* source = values.data();
    Color32* target = pixels.data();
    for (size_t i = 0, n = pixels.size(); i < n; ++i) target[i] = ToColor32(source[i]);
    return true;
}

Color32 Texture::GetPixel32(int x, int y) const {
    if (!InBounds(x, y)) return {};
    return pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * textureWidth];
}

void Texture::SetPixel32(int x, int y, Color32 value) {
    if (!InBounds(x, y)) return;
    pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * textureWidth] = value;
}

void Texture::MarkChanged(const RectInt& region) {
    marked = true;
    pending = RectInt::Union(pending, RectInt::Intersect(region, Bounds()));
}

void Texture::Apply() {
    // A mark that fell wholly outside the texture changed no pixel, so it adds nothing; only
    // an Apply() with no mark at all stands for the whole texture.
    RectInt region = marked ? pending : Bounds();
    changed = RectInt::Union(changed, region);
    marked = false;
    pending = {};
    ++applyVersion;
}

RectInt Texture::TakeChangedRegion() {
    RectInt region = changed;
    changed = {};
    return region;
}

}  // namespace engine
