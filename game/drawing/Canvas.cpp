#include "game/drawing/Canvas.h"

#include <algorithm>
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
      cur_colors_(width, height, clean),
      freshRows(static_cast<size_t>(layer1_.height), ColumnSpan{layer1_.width, 0}) {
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
    // The map is not rebuilt here: MarkDab would still use the old one until CheckMask or InkLines
    // sees the flag.
    maskStale = true;
}

namespace {

// Compares the pixel count as well as the sides, since the row pointers used elsewhere reach width
// times height pixels and the layer takes over the given vector's length.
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
    NoteCommitted(committedBound);
    AllFresh();
    return {committedBound, {}};
}

// A fill that has ended makes no more passes, so it needs no settling.
void Canvas::SettleFill() {
    if (filling && !fillEnded) fill.Settle(layer2_, mask_colors);
}

LayerChanges Canvas::SetLayer2(const PixelLayer& pixels) {
    if (!SameSize(pixels, layer2_, "stroke layer")) return {};
    SettleFill();
    layer2_.pixels = pixels.pixels;
    strokeBound = curDiff = layer2_.Bounds();
    AllFresh();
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

// Null means no pixel is barred. That holds for a step whose footprint is on the mask and for the
// rest of a stroke that began there; other steps get the mask's flags, in a buffer owned by
// mask_colors.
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
    MarkFresh(painted);
    previous_drag_position = p;
    return {{}, painted};
}

LayerChanges Canvas::MarkDab(Vec2 p, int radius, const Color& colour) {
    centres.assign(1, DabPainter::Truncate(p));
    RectInt painted = painter.Paint(centres, radius, ColourRules::ToByteColour(colour),
                                    ProtectedPixels(), cur_colors_, nullptr);
    curDiff = RectInt::Union(curDiff, painted);
    MarkFresh(painted);
    return ApplyMarkedPixelChanges();
}

LayerChanges Canvas::ApplyMarkedPixelChanges() {
    SettleFill();
    // This is the whole difference, not just the latest dab. After ApplyLayer2 it includes the
    // merged stroke that cur_colors_ still holds, so a MarkDab then writes that stroke back to the
    // stroke layer as well.
    RectInt changed = curDiff;
    layer2_.CopyFrom(cur_colors_, changed);
    strokeBound = RectInt::Union(strokeBound, changed);
    curDiff = {};
    return {{}, changed};
}

// The commit's rule: opaque stroke pixels replace committed ones, translucent ones clear them,
// and the stroke pixel becomes clean. The alpha thresholds are kept as the last alpha below
// them, so that alphas (0-255) compare as signed words, which every vector unit can.
struct MergeRule {
    int32_t opaqueAbove;
    int32_t erasingAbove;
    uint32_t clean;
};

namespace {

// The thresholds below read a pixel word's top byte as alpha.
static_assert(sizeof(Color32) == 4 && std::endian::native == std::endian::little);

typedef uint32_t Words8 __attribute__((vector_size(32)));
typedef int32_t Ints8 __attribute__((vector_size(32)));

// Eight pixels of the commit, as words. (Vectors go by reference: by value their passing
// would differ between the vector widths the merges are built for.)
[[gnu::always_inline]] inline void Merge8(const Words8& s, const Words8& c, const MergeRule& rule,
                                          Words8& out) {
    const Ints8 a = reinterpret_cast<Ints8>(s >> 24);
    const Words8 opaque = reinterpret_cast<Words8>(a > rule.opaqueAbove);
    const Words8 merges = opaque | reinterpret_cast<Words8>(a > rule.erasingAbove);
    out = (s & opaque) | (c & ~merges);
}

[[gnu::always_inline]] inline uint32_t Merge1(uint32_t s, uint32_t c, const MergeRule& rule) {
    const int32_t a = static_cast<int32_t>(s >> 24);
    return a > rule.opaqueAbove ? s : (a > rule.erasingAbove ? 0u : c);
}

[[gnu::always_inline]] inline void Load8(const Color32* p, Words8& v) {
    std::memcpy(&v, p, sizeof v);
}

[[gnu::always_inline]] inline void Store8(Color32* p, const Words8& v) {
    std::memcpy(static_cast<void*>(p), &v, sizeof v);
}

[[gnu::always_inline]] inline bool NoneSet(const Words8& v) {
    uint64_t parts[4];
    std::memcpy(parts, &v, sizeof parts);
    return (parts[0] | parts[1] | parts[2] | parts[3]) == 0;
}

// One stretch of a row of the commit, eight pixels at a time, in one pass over both rows so
// each is read once. With `tellChange` it also tells whether it changed a committed pixel (the
// history wants to know); without, the test compiles away.
template <bool tellChange>
[[gnu::always_inline]] inline bool MergeSpan(Color32* stroke, Color32* committed, int count,
                                             const MergeRule& rule) {
    const Words8 cleaned = Words8{} + rule.clean;
    Words8 changed = {};
    uint32_t changedOne = 0;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        Words8 s, c, out;
        Load8(stroke + x, s);
        Load8(committed + x, c);
        Merge8(s, c, rule, out);
        if constexpr (tellChange) changed |= out ^ c;
        Store8(committed + x, out);
        Store8(stroke + x, cleaned);
    }
    for (; x < count; ++x) {
        const uint32_t c = PixelWord(committed[x]);
        const uint32_t out = Merge1(PixelWord(stroke[x]), c, rule);
        if constexpr (tellChange) changedOne |= out ^ c;
        std::memcpy(static_cast<void*>(&committed[x]), &out, sizeof out);
        std::memcpy(static_cast<void*>(&stroke[x]), &rule.clean, sizeof rule.clean);
    }
    if constexpr (tellChange) return !NoneSet(changed) || changedOne != 0;
    return false;
}

// The stroke pixels of a stretch where merging leaves the committed layer as it is become clean.
[[gnu::always_inline]] inline void CleanSpan(Color32* stroke, int count, uint32_t clean) {
    const Words8 cleaned = Words8{} + clean;
    int x = 0;
    for (; x + 8 <= count; x += 8) Store8(stroke + x, cleaned);
    for (; x < count; ++x) std::memcpy(static_cast<void*>(stroke + x), &clean, sizeof clean);
}

// A commit's rows: the stroke and committed layers (`width` pixels a row), the area merged,
// the fresh columns of each row (every column when none are given) and, when the history is
// kept, where to list the stretches of rows in which the merge changed a committed pixel.
struct MergeJob {
    Color32* stroke;
    Color32* committed;
    size_t width;
    RectInt area;
    const ColumnSpan* fresh;
    MergeRule rule;
    std::vector<StrokeLog::RowSpan>* changed;
};

// Only the fresh columns of a row can change the committed layer; they are widened to whole
// eights, which the merges take at a time, and elsewhere the stroke pixels become clean. On
// x86-64 the wider vectors are picked at run time where the processor has them; the result is
// the same either way.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void MergeRows(const MergeJob& job) {
    const RectInt area = job.area;
    for (int y = area.y; y < area.yMax(); ++y) {
        Color32* stroke = job.stroke + static_cast<size_t>(y) * job.width;
        Color32* committed = job.committed + static_cast<size_t>(y) * job.width;
        int from = area.x, to = area.xMax();
        if (job.fresh) {
            const ColumnSpan span = job.fresh[y];
            from = std::max(from, span.x0 & ~7);
            to = std::min(to, (span.x1 + 7) & ~7);
            if (from >= to) from = to = area.xMax();
            CleanSpan(stroke + area.x, from - area.x, job.rule.clean);
            CleanSpan(stroke + to, area.xMax() - to, job.rule.clean);
        }
        if (from >= to) continue;
        if (!job.changed)
            MergeSpan<false>(stroke + from, committed + from, to - from, job.rule);
        else if (MergeSpan<true>(stroke + from, committed + from, to - from, job.rule))
            job.changed->push_back({y, from, to});
    }
}

}  // namespace

LayerChanges Canvas::ApplyLayer2() {
    SettleFill();
    const MergeRule rule{
        ColourRules::FirstAccepted(ColourRules::AlphaAbove09()) - 1,
        ColourRules::FirstAccepted(ColourRules::AlphaAbove02()) - 1,
        PixelWord(clean),
    };
    // A clean colour that is itself translucent or opaque merges everywhere, every pixel.
    const bool cleanMerges = clean.a > rule.erasingAbove;
    RectInt area = cleanMerges ? layer2_.Bounds() : strokeBound;
    if (cleanMerges) freshAll = true;
    Merge(area, rule);
    // cur_colors keeps the stroke just merged, which merges again to the same pixels, but not
    // where it held something else than the stroke layer; a fill still growing writes the
    // stroke layer later.
    const bool unknown = !curDiff.Empty() || (filling && !fillEnded);
    ClearFresh();
    freshAll = unknown;
    committedBound = RectInt::Union(committedBound, area);
    curDiff = RectInt::Union(curDiff, area);
    strokeBound = {};
    return {area, area};
}

LayerChanges Canvas::CopyLayer1() {
    SettleFill();
    const ByteTable& opaque = ColourRules::AlphaAbove09();
    const ByteTable& below = ColourRules::AlphaBelow09();
    // Outside both bounds the two layers hold the same clean colour, so nothing there can need
    // copying.
    RectInt area = RectInt::Union(committedBound, strokeBound);
    const size_t width = static_cast<size_t>(Width());
    int minX = Width(), maxX = -1, minY = -1, maxY = -1;
    for (int y = area.y; y < area.yMax(); ++y) {
        Color32* s = layer2_.pixels.data() + static_cast<size_t>(y) * width;
        const Color32* c = layer1_.pixels.data() + static_cast<size_t>(y) * width;
        int rowMin = area.xMax(), rowMax = -1;
        for (int x = area.x; x < area.xMax(); ++x) {
            // Committed alpha 255 over stroke alpha 100 is copied; stroke alpha 255 stays, so
            // fresh opaque paint wins over what was committed.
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
    NoteCommitted(changes.committed);
    ClearFresh();
    return changes;
}

LayerChanges Canvas::ClearLayer1() {
    LayerChanges changes{committedBound, {}};
    layer1_.Fill(committedBound, clean);
    committedBound = {};
    NoteCommitted(changes.committed);
    AllFresh();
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
    NoteCommitted(inked);
    AllFresh();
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
    NoteCommitted(changes.committed);
    ClearFresh();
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
    // Growth comes before the end test: at width 512, a radius of 510 becomes 513 and the fill
    // ends without another pass.
    fill.Grow();
    return FillPass();
}

LayerChanges Canvas::FillPass() {
    AllFresh();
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
    NoteCommitted(area);
    return {area, {}};
}

// --- The history ---------------------------------------------------------------------------

void Canvas::KeepHistory(StrokeLog* log) { history = log; }

void Canvas::MarkFresh(RectInt painted) {
    painted = RectInt::Intersect(painted, layer2_.Bounds());
    if (painted.Empty()) return;
    freshFrom = freshFrom == freshTo ? painted.y : std::min(freshFrom, painted.y);
    freshTo = std::max(freshTo, painted.yMax());
    for (int y = painted.y; y < painted.yMax(); ++y) {
        ColumnSpan& span = freshRows[static_cast<size_t>(y)];
        span.x0 = std::min(span.x0, painted.x);
        span.x1 = std::max(span.x1, painted.xMax());
    }
}

void Canvas::ClearFresh() {
    for (int y = freshFrom; y < freshTo; ++y) freshRows[static_cast<size_t>(y)] = {Width(), 0};
    freshFrom = freshTo = 0;
    freshAll = false;
}

void Canvas::NoteCommitted(RectInt changed) {
    if (history && !changed.Empty()) history->Record(layer1_, changed);
}

void Canvas::Merge(RectInt area, const MergeRule& rule) {
    changedRows.clear();
    MergeRows({layer2_.pixels.data(), layer1_.pixels.data(), static_cast<size_t>(Width()), area,
               freshAll ? nullptr : freshRows.data(), rule, history ? &changedRows : nullptr});
    // The history finds the changed pixels of those stretches against its last picture.
    if (history) history->Record(layer1_, changedRows);
}

}  // namespace Penwork
