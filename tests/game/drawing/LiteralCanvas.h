#pragma once
// The canvas's pixel rules done the plain way, as the reference for the differential test:
// textures of bytes read and written whole, as float colours or as bytes, every rule applied
// pixel by pixel over whole arrays, dab by dab, and the fill recomputed from its snapshot on
// every pass. Slow on purpose; nothing here is shared with the canvas it checks.
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace Penwork::literal {

using engine::Color;
using engine::Color32;
using engine::Vec2;

// A texture of bytes with the whole-array reads and writes the canvas uses.
struct Texture8 {
    int width = 0;
    int height = 0;
    std::vector<Color32> data;

    Texture8(int w, int h) : width(w), height(h), data(static_cast<size_t>(w * h)) {}
    std::vector<Color> GetPixels() const;
    void SetPixels(const std::vector<Color>& pixels);
    std::vector<Color32> GetPixels32() const { return data; }
    void SetPixels32(const std::vector<Color32>& pixels) { data = pixels; }
};

class LiteralCanvas {
public:
    LiteralCanvas(int width, int height, Color resetColour);

    static bool MaskContains(Color col);
    bool CheckMask(Vec2 center_pixel, int pen_thickness);
    void MarkPixelsToColour(Vec2 center_pixel, int pen_thickness, Color color_of_pen,
                            std::vector<Color32>& colors);
    bool MarkPixelToChange(int x, int y, Color color, std::vector<Color32>& colors);
    void ColourBetween(Vec2 start_point, Vec2 end_point, int width, Color color);
    void ApplyMarkedPixelChanges() { layer2.SetPixels32(cur_colors); }
    void PenBrush(Vec2 p, Color penColour, int penWidth);
    void MarkDab(Vec2 p, int radius, Color colour);
    void ApplyLayer2();
    void CopyLayer1();
    void ResetCanvas();
    void CommitFill();

    void FloodFillArea(int aX, int aY, Color aFillColor, int penWidth);
    void FloodFillStep();
    void StopFloodFill() { fill.reset(); }
    bool HasFloodFill() const { return fill.has_value(); }

    Texture8 maskLayer, layer1, layer2;
    std::vector<Color> clean_colours_array;
    std::vector<Color32> cur_colors;
    std::vector<Color32> mask_colors;
    bool allowPenwork = false;
    bool startedPenwork = true;
    bool firstClick = true;
    Vec2 previous_drag_position{};

private:
    struct Point {
        int16_t x, y;
    };
    struct Fill {
        int aX, aY;
        Color aFillColor;
        int w, h;
        std::vector<Color> maskCols, colors, prevColors;
        bool hasRegion = false;
        Color refCol;
        std::deque<Point> nodes;
        int curW = 5;
        bool ended = false;
    };
    void FillPass();
    bool FillTest(const Fill& f, int x, int y) const;

    std::optional<Fill> fill;
};

}  // namespace Penwork::literal
