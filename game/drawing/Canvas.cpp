#include "game/drawing/Canvas.h"

#include <bit>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace Penwork {

using engine::RectInt;
using engine::Vec2;
using engine::Vec2Int;

Canvas::Canvas(int width, int height, Color reset)
    : resetColour(reset),
      clean(ColourRules::ToByteColour(reset)),
      maskLayer_(width, height),
      layer1_(width, height, clean),
      layer2_(width, height, clean),
      cur_colors_(width, height, clean) {
    // The map of the empty mask is built when it is first asked for, as after SetMask: a
    // canvas gets its tattoo's mask before anything is drawn on it.
}

void Canvas::SetMask(const PixelLayer& mask) {
    if (mask.width == Width() && mask.height == Height() &&
        mask.pixels.size() == maskLayer_.pixels.size()) {
        maskLayer_.pixels = mask.pixels;
    } else {
        engine::Log::Warning("Penwork::Canvas: mask of " + std::to_string(mask.width) + "x" +
                             std::to_string(mask.height) + " on a canvas of " +
                             std::to_string(Width()) + "x" + std::to_string(Height()) +
                             "; nothing is protected");
        maskLayer_.Fill(maskLayer_.Bounds(), Color32{});
    }
    maskStale = true;
}

namespace {

bool SameSize(const PixelLayer& pixels, const PixelLayer& layer, const char* name) {
    if (pixels.width == layer.width && pixels.height == layer.height &&
        pixels.pixels.size() == layer.pixels.size()) {
        return true;
    }
    engine::Log::Warning(std::string("Penwork::Canvas: ") + name + " of " +
                         std::to_string(pixels.width) + "x" + std::to_string(pixels.height) +
                         " ignored on a canvas of " + std::to_string(layer.width) + "x" +
                         std::to_string(layer.height));
    return false;
}

}  // namespace

LayerChanges Canvas::SetLayer1(const PixelLayer& pixels) {
    if (!SameSize(pixels, layer1_, "committed layer")) return {};
    layer1_.pixels = pixels.pixels;
    committedBound = layer1_.Bounds();
    return {committedBound, {}};
}

void Canvas::SettleFill() {
    if (filling && !fillEnded) fill.Settle(layer2_, mask_colors);
}

LayerChanges Canvas::SetLayer2(const PixelLayer& pixels) {
    if (!SameSize(pixels, layer2_, "stroke layer")) return {};
    SettleFill();
    layer2_.pixels = pixels.pixels;
    strokeBound = curDiff = layer2_.Bounds();
    return {{}, strokeBound};
}

bool Canvas::MaskContains(const Color& col) {
    for (const Color32& entry : MASK_COLORS) {
        if (ColourRules::NearMaskColour(col, entry)) return true;
    }
    return false;
}

void Canvas::RefreshMask() {
    SettleFill();
    mask_colors.Build(maskLayer_);
    maskStale = false;
}

bool Canvas::CheckMask(Vec2Int center, int pen_thickness) {
    if (maskStale) RefreshMask();
    return mask_colors.CheckMask(center.x, center.y, pen_thickness, painter.Discs());
}

const uint8_t* Canvas::ProtectedPixels() const {
    return (allowPenwork || startedPenwork) ? nullptr : mask_colors.AllFlags().data();
}

LayerChanges Canvas::PenBrush(Vec2 p, const Color& penColour, int penWidth) {
    SettleFill();
    // cur_colors := the stroke layer.
    cur_colors_.CopyFrom(layer2_, curDiff);
    curDiff = {};
    allowPenwork = !CheckMask(DabPainter::Truncate(p), penWidth);
    if (firstClick) {
        firstClick = false;
        startedPenwork = allowPenwork;
    }
    if (previous_drag_position == Vec2{}) {
        centres.assign(1, DabPainter::Truncate(p));
    } else {
        painter.SegmentCentres(previous_drag_position, p, centres);
    }
    // cur_colors equals the stroke layer here, so painting both is painting cur_colors and
    // writing it to the stroke layer.
    RectInt painted = painter.Paint(centres, penWidth, ColourRules::ToByteColour(penColour),
                                    ProtectedPixels(), cur_colors_, &layer2_);
    strokeBound = RectInt::Union(strokeBound, painted);
    previous_drag_position = p;
    return {{}, painted};
}

LayerChanges Canvas::MarkDab(Vec2 p, int radius, const Color& colour) {
    centres.assign(1, DabPainter::Truncate(p));
    RectInt painted = painter.Paint(centres, radius, ColourRules::ToByteColour(colour),
                                    ProtectedPixels(), cur_colors_, nullptr);
    curDiff = RectInt::Union(curDiff, painted);
    return ApplyMarkedPixelChanges();
}

LayerChanges Canvas::ApplyMarkedPixelChanges() {
    SettleFill();
    RectInt changed = curDiff;
    layer2_.CopyFrom(cur_colors_, changed);
    strokeBound = RectInt::Union(strokeBound, changed);
    curDiff = {};
    return {{}, changed};
}

namespace {

// The thresholds below read a pixel word's top byte as alpha.
static_assert(sizeof(Color32) == 4 && std::endian::native == std::endian::little);

// One row of the commit: opaque stroke pixels replace committed ones, translucent ones clear
// them, and the stroke pixel becomes clean. Written on words with thresholds, in one pass over
// both rows, so the compiler can vectorise it and each row is read once.
// On x86-64 the wider vectors are picked at run time where the processor has them; the result
// is the same either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MergeRow(Color32* stroke, Color32* committed, int count, uint32_t opaqueMin,
              uint32_t erasingMin, uint32_t clean) {
    for (int x = 0; x < count; ++x) {
        uint32_t s = PixelWord(stroke[x]);
        uint32_t c = PixelWord(committed[x]);
        uint32_t a = s >> 24;
        uint32_t out = a >= opaqueMin ? s : (a >= erasingMin ? 0u : c);
        std::memcpy(static_cast<void*>(&committed[x]), &out, sizeof out);
        std::memcpy(static_cast<void*>(&stroke[x]), &clean, sizeof clean);
    }
}

}  // namespace

LayerChanges Canvas::ApplyLayer2() {
    SettleFill();
    const uint32_t opaqueMin =
        static_cast<uint32_t>(ColourRules::FirstAccepted(ColourRules::AlphaAbove09()));
    const uint32_t erasingMin =
        static_cast<uint32_t>(ColourRules::FirstAccepted(ColourRules::AlphaAbove02()));
    // A clean colour that is itself translucent or opaque merges everywhere.
    RectInt area = clean.a >= erasingMin ? layer2_.Bounds() : strokeBound;
    const size_t width = static_cast<size_t>(Width());
    for (int y = area.y; y < area.yMax(); ++y) {
        size_t row = static_cast<size_t>(y) * width + static_cast<size_t>(area.x);
        MergeRow(layer2_.pixels.data() + row, layer1_.pixels.data() + row, area.width, opaqueMin,
                 erasingMin, PixelWord(clean));
    }
    committedBound = RectInt::Union(committedBound, area);
    curDiff = RectInt::Union(curDiff, area);
    strokeBound = {};
    return {area, area};
}

LayerChanges Canvas::CopyLayer1() {
    SettleFill();
    const ByteTable& opaque = ColourRules::AlphaAbove09();
    const ByteTable& below = ColourRules::AlphaBelow09();
    RectInt area = RectInt::Union(committedBound, strokeBound);
    const size_t width = static_cast<size_t>(Width());
    int minX = Width(), maxX = -1, minY = -1, maxY = -1;
    for (int y = area.y; y < area.yMax(); ++y) {
        Color32* s = layer2_.pixels.data() + static_cast<size_t>(y) * width;
        const Color32* c = layer1_.pixels.data() + static_cast<size_t>(y) * width;
        int rowMin = area.xMax(), rowMax = -1;
        for (int x = area.x; x < area.xMax(); ++x) {
            if (opaque[c[x].a] && below[s[x].a] && !(s[x] == c[x])) {
                s[x] = c[x];
                rowMin = x < rowMin ? x : rowMin;
                rowMax = x;
            }
        }
        if (rowMax < 0) continue;
        minX = rowMin < minX ? rowMin : minX;
        maxX = rowMax > maxX ? rowMax : maxX;
        if (minY < 0) minY = y;
        maxY = y;
    }
    RectInt changed = maxX < 0 ? RectInt{} : RectInt{minX, minY, maxX - minX + 1, maxY - minY + 1};
    strokeBound = RectInt::Union(strokeBound, changed);
    // cur_colors := the stroke layer.
    cur_colors_.CopyFrom(layer2_, RectInt::Union(curDiff, changed));
    curDiff = {};
    return {{}, changed};
}

LayerChanges Canvas::ResetCanvas() {
    StopFloodFill();
    firstClick = true;
    startedPenwork = true;
    LayerChanges changes{committedBound, strokeBound};
    layer1_.Fill(committedBound, clean);
    layer2_.Fill(strokeBound, clean);
    // cur_colors := the committed layer, now clean.
    cur_colors_.Fill(RectInt::Union(curDiff, strokeBound), clean);
    committedBound = strokeBound = curDiff = {};
    return changes;
}

LayerChanges Canvas::ClearLayer1() {
    LayerChanges changes{committedBound, {}};
    layer1_.Fill(committedBound, clean);
    committedBound = {};
    return changes;
}

LayerChanges Canvas::InkLines(const PixelLayer& reference) {
    if (reference.width != Width() || reference.height != Height()) return {};
    if (maskStale) RefreshMask();
    RectInt inked;
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) {
            size_t i = static_cast<size_t>(x + y * Width());
            if (!(mask_colors.Flags(i) & MaskMap::StopsFill) || reference.pixels[i].a == 0)
                continue;
            layer1_.pixels[i] = layer2_.pixels[i] = reference.pixels[i];
            inked = RectInt::Union(inked, {x, y, 1, 1});
        }
    committedBound = RectInt::Union(committedBound, inked);
    strokeBound = RectInt::Union(strokeBound, inked);
    cur_colors_.CopyFrom(layer2_, inked);
    return {inked, inked};
}

void Canvas::ReadStrokeLayer() {
    cur_colors_.CopyFrom(layer2_, curDiff);
    curDiff = {};
}

LayerChanges Canvas::CommitFill() {
    StopFloodFill();
    LayerChanges changes{RectInt::Union(committedBound, strokeBound), strokeBound};
    layer1_.CopyFrom(layer2_, changes.committed);
    committedBound = strokeBound;
    layer2_.Fill(strokeBound, clean);
    cur_colors_.Fill(RectInt::Union(curDiff, strokeBound), clean);
    strokeBound = curDiff = {};
    return changes;
}

LayerChanges Canvas::FloodFillArea(int aX, int aY, const Color& aFillColor, int penWidth) {
    allowPenwork = !CheckMask({aX, aY}, penWidth);
    if (firstClick) {
        firstClick = false;
        startedPenwork = allowPenwork;
    }
    filling = true;
    fillEnded = false;
    fill.Start(aX, aY, aFillColor, layer2_, mask_colors, !startedPenwork);
    return FillPass();
}

LayerChanges Canvas::FloodFillStep() {
    if (!filling || fillEnded) return {};
    fill.Grow();
    return FillPass();
}

LayerChanges Canvas::FillPass() {
    if (fill.Ended(Width())) return EndFill();
    RectInt changed = fill.Pass(layer2_, mask_colors);
    strokeBound = RectInt::Union(strokeBound, changed);
    curDiff = RectInt::Union(curDiff, changed);
    return {{}, changed};
}

LayerChanges Canvas::EndFill() {
    fillEnded = true;
    RectInt area = RectInt::Union(committedBound, strokeBound);
    layer1_.CopyFrom(layer2_, area);
    committedBound = strokeBound;
    // cur_colors := the committed layer, which now equals the stroke layer.
    cur_colors_.CopyFrom(layer2_, curDiff);
    curDiff = {};
    return {area, {}};
}

}  // namespace Penwork
