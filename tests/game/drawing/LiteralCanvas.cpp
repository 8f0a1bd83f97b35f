/*
 * Works out by brute force which pixels a dab, a stroke, an erase and a flood fill change, on a
 * mask and two layers of bytes. PenBrush measures the mask under the pen, marks dabs in cur_colors
 * and writes them to layer2, and ApplyLayer2 later merges layer2 into layer1. A fill starts in
 * FloodFillArea and grows by one FillPass for each FloodFillStep until it is stopped, committed or
 * as wide as the layer. CheckMask also loads mask_colors, which the marking code reads, so it has
 * to run before marks that the mask may hold back.
 */
#include "LiteralCanvas.h"

#include <cmath>

namespace Penwork::literal {

namespace {

uint8_t ToByte(float v) {
    // Written as a negated comparison so that NaN gives 0 too. The cast below cuts off the
    // fraction: 0.5 becomes 127, not 128.
    if (!(v > 0.0f)) return 0;
    if (v > 1.0f) v = 1.0f;
    return static_cast<uint8_t>(v * 255.0f);
}
Color32 ToColor32(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }
Color ToColor(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

const Color32 Mask0{168, 0, 255, 255};
const Color32 Mask1{186, 255, 0, 255};

bool IsColorEqual(Color a, Color b, float range) {
    return std::fabs(a.r - b.r) <= range && std::fabs(a.g - b.g) <= range &&
           std::fabs(a.b - b.b) <= range;
}
// One byte step in one channel gives about 0.000015, far above the limit, so colours read from
// bytes match only when all four bytes do.
bool FillEqual(Color a, Color b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace

std::vector<Color> Texture8::GetPixels() const {
    std::vector<Color> out(data.size());
    for (size_t i = 0; i < data.size(); ++i) out[i] = ToColor(data[i]);
    return out;
}

void Texture8::SetPixels(const std::vector<Color>& pixels) {
    for (size_t i = 0; i < data.size(); ++i) data[i] = ToColor32(pixels[i]);
}

LiteralCanvas::LiteralCanvas(int width, int height, Color resetColour)
    : maskLayer(width, height),
      layer1(width, height),
      layer2(width, height),
      clean_colours_array(static_cast<size_t>(width * height), resetColour) {
    layer1.SetPixels(clean_colours_array);
    layer2.SetPixels(clean_colours_array);
    // Gives MarkDab a buffer of the right size even before the first PenBrush.
    cur_colors = layer2.GetPixels32();
}

bool LiteralCanvas::MaskContains(Color col) {
    return IsColorEqual(col, ToColor(Mask0), 0.1f) || IsColorEqual(col, ToColor(Mask1), 0.1f);
}

// Returns true when the pen is not mostly over mask colours; callers store the opposite in
// allowPenwork. With 100 pixels visited, 69 on the mask give true and 70 give false.
bool LiteralCanvas::CheckMask(Vec2 center, int r) {
    // Loaded before the early return, so mask_colors is ready whatever the radius.
    mask_colors = maskLayer.GetPixels32();
    int W = maskLayer.width, H = maskLayer.height;
    if (r < 0) return true;
    int cx = static_cast<int>(center.x), cy = static_cast<int>(center.y);
    int visited = 0, onMask = 0;
    for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || x > W - 1) continue;
        for (int y = cy - r; y <= cy + r; ++y) {
            float dist = std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            if (dist > static_cast<float>(r)) continue;
            long idx = x + static_cast<long>(y) * W;
            // The same border that MarkPixelToChange refuses to paint is left out of the count: in
            // a layer 16 wide, x runs from 2 to 14.
            if (x < 2 || x >= W - 1 || y < 2 || y >= H - 1 || idx < 0 ||
                idx >= static_cast<long>(mask_colors.size())) {
                continue;
            }
            ++visited;
            Color32 m = mask_colors[static_cast<size_t>(idx)];
            if (m.a >= 250 && MaskContains(ToColor(m))) ++onMask;
        }
    }
    // Also covers the case of no pixel visited, which would otherwise divide by zero.
    if (onMask == 0) return true;
    return static_cast<float>(onMask) / static_cast<float>(visited) < 0.7f;
}

void LiteralCanvas::MarkPixelsToColour(Vec2 center, int r, Color pen,
                                       std::vector<Color32>& colors) {
    int cx = static_cast<int>(center.x), cy = static_cast<int>(center.y);
    int W = layer1.width;
    for (int x = cx - r; x <= cx + r; ++x) {
        if (x < 0 || x > W - 1) continue;
        for (int y = cy - r; y <= cy + r; ++y) {
            // Keeps the disc out of the square: radius 2 marks 13 of 25 pixels, and radius 0 marks
            // one.
            float dist = std::sqrt(static_cast<float>((x - cx) * (x - cx) + (y - cy) * (y - cy)));
            if (dist <= static_cast<float>(r)) MarkPixelToChange(x, y, pen, colors);
        }
    }
}

bool LiteralCanvas::MarkPixelToChange(int x, int y, Color color, std::vector<Color32>& colors) {
    int W = layer1.width, H = layer1.height;
    long idx = x + static_cast<long>(y) * W;
    if (x < 2 || x >= W - 1 || y < 2 || y >= H - 1) return false;
    if (idx < 0 || idx >= static_cast<long>(colors.size())) return false;
    // The mask holds ink back only when neither the latched first click nor the current pen
    // position was mostly on mask colours.
    if (!allowPenwork && !startedPenwork) {
        Color32 m = mask_colors[static_cast<size_t>(idx)];
        if (m.a >= 251 && MaskContains(ToColor(m))) return false;
    }
    colors[static_cast<size_t>(idx)] = ToColor32(color);
    return false;
}

void LiteralCanvas::ColourBetween(Vec2 start, Vec2 end, int width, Color color) {
    float d =
        std::sqrt((end.x - start.x) * (end.x - start.x) + (end.y - start.y) * (end.y - start.y));
    // The jump guard the canvas shares: no finger makes a 4096-pixel segment.
    if (!(d <= 4096.0f)) {
        // The segment is dropped but its end is still marked.
        MarkPixelsToColour(end, width, color, cur_colors);
        return;
    }
    // Dabs lie one pixel apart: a distance of 4 gives five dabs, both ends included. For equal
    // points the step is infinite, so the loop marks one dab and stops.
    float step = 1.0f / d;
    for (float t = 0.0f; t <= 1.0f; t += step) {
        Vec2 c{start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t};
        MarkPixelsToColour(c, width, color, cur_colors);
    }
}

void LiteralCanvas::PenBrush(Vec2 p, Color penColour, int penWidth) {
    // Starts from layer2 so that earlier dabs of the stroke stay.
    cur_colors = layer2.GetPixels32();
    allowPenwork = !CheckMask(p, penWidth);
    // Fixes startedPenwork at the first press. Within this class only ResetCanvas sets firstClick
    // again.
    if (firstClick) {
        firstClick = false;
        startedPenwork = allowPenwork;
    }
    // The zero vector means that there is no previous point. The caller must set it between
    // strokes, or a line joins the new stroke to the last one.
    if (previous_drag_position == Vec2{}) {
        MarkPixelsToColour(p, penWidth, penColour, cur_colors);
    } else {
        ColourBetween(previous_drag_position, p, penWidth, penColour);
    }
    ApplyMarkedPixelChanges();
    previous_drag_position = p;
}

// Neither reloads cur_colors nor measures the mask, so it works on the state that earlier calls
// left.
void LiteralCanvas::MarkDab(Vec2 p, int radius, Color colour) {
    MarkPixelsToColour(p, radius, colour, cur_colors);
    ApplyMarkedPixelChanges();
}

void LiteralCanvas::ApplyLayer2() {
    std::vector<Color> s = layer2.GetPixels(), c = layer1.GetPixels();
    for (size_t i = 0; i < s.size(); ++i) {
        // Alpha decides: above 0.9 the pixel replaces the committed one, above 0.2 it erases it,
        // and anything lower leaves it alone. An alpha of 60/255, about 0.235, erases.
        if (s[i].a > 0.9f) {
            c[i] = s[i];
        } else if (s[i].a > 0.2f) {
            c[i] = Color(0, 0, 0, 0);
        }
    }
    layer1.SetPixels(c);
    layer2.SetPixels(clean_colours_array);
}

// Brings committed ink into layer2 wherever the stroke is not opaque. A fill reads just layer2, so
// this must come first for it to see the committed lines.
void LiteralCanvas::CopyLayer1() {
    std::vector<Color> s = layer2.GetPixels(), c = layer1.GetPixels();
    for (size_t i = 0; i < s.size(); ++i) {
        if (c[i].a > 0.9f && s[i].a < 0.9f) s[i] = c[i];
    }
    layer2.SetPixels(s);
    cur_colors = layer2.GetPixels32();
}

void LiteralCanvas::ResetCanvas() {
    StopFloodFill();
    firstClick = true;
    startedPenwork = true;
    layer1.SetPixels(clean_colours_array);
    layer2.SetPixels(clean_colours_array);
    cur_colors = layer1.GetPixels32();
}

void LiteralCanvas::CommitFill() {
    StopFloodFill();
    // Replaces layer1 whole instead of merging, so committed ink that CopyLayer1 did not bring
    // over is lost.
    layer1.SetPixels(layer2.GetPixels());
    layer2.SetPixels(clean_colours_array);
    cur_colors = layer2.GetPixels32();
}

void LiteralCanvas::FloodFillArea(int aX, int aY, Color aFillColor, int penWidth) {
    allowPenwork = !CheckMask(Vec2(static_cast<float>(aX), static_cast<float>(aY)), penWidth);
    if (firstClick) {
        firstClick = false;
        startedPenwork = allowPenwork;
    }
    Fill f;
    f.aX = aX;
    f.aY = aY;
    f.aFillColor = aFillColor;
    f.w = layer1.width;
    f.h = layer1.height;
    f.maskCols = maskLayer.GetPixels();
    f.colors = layer2.GetPixels();
    f.prevColors = layer2.GetPixels();
    // A start outside the layer would index past the arrays, so such a fill reads no reference
    // colour and paints nothing.
    f.hasRegion = aX >= 0 && aY >= 0 && aX < f.w && aY < f.h;
    if (f.hasRegion) f.refCol = f.colors[static_cast<size_t>(aX + aY * f.w)];
    f.nodes.push_back({static_cast<int16_t>(aX), static_cast<int16_t>(aY)});
    f.curW = 5;
    fill = f;
    FillPass();
}

void LiteralCanvas::FloodFillStep() {
    if (!fill || fill->ended) return;
    // The radius goes 5, 8, 11 and so on; in a layer 64 wide the 20th step reaches 65 and ends the
    // fill.
    fill->curW += 3;
    FillPass();
}

bool LiteralCanvas::FillTest(const Fill& f, int x, int y) const {
    const Color& c = f.colors[static_cast<size_t>(x + y * f.w)];
    // Painted pixels no longer match the reference colour. The second test stops a fill with that
    // same colour, which would otherwise queue its neighbours without end.
    if (!FillEqual(c, f.refCol) || FillEqual(c, f.aFillColor)) return false;
    const Color& m = f.maskCols[static_cast<size_t>(x + y * f.w)];
    // Just Mask1 acts as a wall for a fill, and not at all when startedPenwork is set.
    if (!startedPenwork && m.a > 0.9f && IsColorEqual(m, ToColor(Mask1), 0.1f)) return false;
    float dist = std::sqrt(static_cast<float>((x - f.aX) * (x - f.aX) + (y - f.aY) * (y - f.aY)));
    return dist <= static_cast<float>(f.curW);
}

void LiteralCanvas::FillPass() {
    Fill& f = *fill;
    // The last pass paints nothing: it commits what the pass before left in layer2. The fill stays
    // stored, so HasFloodFill is still true until StopFloodFill.
    if (f.curW >= f.w) {
        layer1.SetPixels(layer2.GetPixels());
        cur_colors = layer1.GetPixels32();
        f.ended = true;
        return;
    }
    // Each pass starts again from the snapshot with a larger radius, so pixels refused earlier for
    // distance get another chance.
    f.colors = f.prevColors;
    // Queues on colour alone; FillTest applies the mask and the radius when the point is taken
    // out.
    auto queueIfRef = [&](int x, int y) {
        const Color& c = f.colors[static_cast<size_t>(x + y * f.w)];
        if (FillEqual(c, f.refCol) && !FillEqual(c, f.aFillColor)) {
            f.nodes.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
    };
    auto paint = [&](int x, int y) {
        f.colors[static_cast<size_t>(x + y * f.w)] = f.aFillColor;
        if (y + 1 < f.h) queueIfRef(x, y + 1);
        if (y >= 1) queueIfRef(x, y - 1);
    };
    while (f.hasRegion && !f.nodes.empty()) {
        Point p = f.nodes.front();
        f.nodes.pop_front();
        for (int x = p.x; x < f.w; ++x) {
            if (!FillTest(f, x, p.y)) break;
            paint(x, p.y);
        }
        // The run to the left starts beside the seed, which the run to the right has handled, and
        // happens even if the seed itself was refused.
        if (p.x >= 1) {
            for (int x = p.x - 1; x >= 0; --x) {
                if (!FillTest(f, x, p.y)) break;
                paint(x, p.y);
            }
        }
    }
    // Puts the start point back for the next pass, since the loop has used up the queue.
    f.nodes.clear();
    f.nodes.push_back({static_cast<int16_t>(f.aX), static_cast<int16_t>(f.aY)});
    layer2.SetPixels(f.colors);
}

}  // namespace Penwork::literal
