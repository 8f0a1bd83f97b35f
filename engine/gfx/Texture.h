#pragma once
// A CPU picture: RGBA8 pixels that the game reads and writes whole, and that the front end
// uploads to the GPU. The texture is a value; the GPU copy belongs to the renderer, which
// learns what to upload from version() and TakeChangedRegion().
//
// Row 0 is the bottom row; y grows upward. Pixel (x, y) sits at index x + y * width.
//
// Pixels are stored as bytes. A byte v reads as the float v / 255; a float is written as a
// byte by clamping it to 0..1, multiplying by 255 and dropping the fraction, so a float read
// from a texture writes back to the same byte.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
public:
    // Sides beyond this are refused: no picture of the game comes near it, and a bad size read
    // from a file must not become a multi-gigabyte allocation.
    static constexpr int MaxSide = 16384;

    // An empty 0 × 0 texture.
    Texture() = default;
    // Every pixel transparent black. A negative or absurd side logs and gives an empty texture.
    Texture(int width, int height);

    int width() const { return textureWidth; }
    int height() const { return textureHeight; }
    bool Empty() const { return pixels.empty(); }
    RectInt Bounds() const { return {0, 0, textureWidth, textureHeight}; }

    const std::string& name() const { return textureName; }
    void SetName(std::string value) { textureName = std::move(value); }
    FilterMode filterMode() const { return filter; }
    void SetFilterMode(FilterMode value) { filter = value; }

    // Whole-array access. Writes of the wrong length log and change nothing (returning false).
    // Writes do not mark anything changed; see MarkChanged and Apply.
    std::vector<Color32> GetPixels32() const { return pixels; }
    // The same copy into a caller's buffer, which keeps its allocation from call to call.
    void GetPixels32(std::vector<Color32>& out) const;
    bool SetPixels32(const std::vector<Color32>& values);
    std::vector<Color> GetPixels() const;
    void GetPixels(std::vector<Color>& out) const;
    bool SetPixels(const std::vector<Color>& values);

    // Zero-copy access for hot loops: width() * height() pixels, valid until the texture is
    // assigned to, moved from or destroyed.
    const Color32* Data32() const { return pixels.data(); }
    Color32* MutableData32() { return pixels.data(); }

    // Single pixels. Reads outside the texture give transparent black; writes outside it are
    // dropped, as a brush that overhangs the edge expects.
    Color32 GetPixel32(int x, int y) const;
    Color GetPixel(int x, int y) const { return ToColor(GetPixel32(x, y)); }
    void SetPixel32(int x, int y, Color32 value);
    void SetPixel(int x, int y, Color value) { SetPixel32(x, y, ToColor32(value)); }

    // Uploading. A writer that knows which pixels it touched marks them, then calls Apply();
    // Apply() with nothing marked stands for the whole texture, which is always correct. Each
    // Apply() bumps version() and adds its region (clipped to the texture) to ChangedRegion().
    // The renderer reads and clears the region with TakeChangedRegion(). A new texture
    // starts with the whole of it changed, since no GPU copy holds it yet.
    void MarkChanged(const RectInt& region);
    void Apply();
    uint64_t version() const { return applyVersion; }
    RectInt ChangedRegion() const { return changed; }
    RectInt TakeChangedRegion();

    // The byte and float rules above, for callers that convert pixels themselves.
    static Color32 ToColor32(const Color& value);
    static Color ToColor(Color32 value) { return Color::From32(value); }

private:
    bool InBounds(int x, int y) const {
        return x >= 0 && y >= 0 && x < textureWidth && y < textureHeight;
    }
    bool CheckLength(size_t length, const char* what) const;

    int textureWidth = 0;
    int textureHeight = 0;
    std::vector<Color32> pixels;
    std::string textureName;
    FilterMode filter = FilterMode::Bilinear;
    uint64_t applyVersion = 0;
    bool marked = false;
    RectInt pending;
    RectInt changed;
};

}  // namespace engine
