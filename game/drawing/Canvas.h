#pragma once
// The pixels of the drawing canvas: the mask layer, the committed drawing (`layer1`), the
// stroke in progress (`layer2`) and `cur_colors`, the working copy of the stroke layer that
// painting writes into. Every operation returns the rectangles of the two drawing layers it
// changed, so a texture uploads only those.
//
// The rules are those of whole-layer reads and writes; this class gets the same pixels while
// touching only what can change. It keeps, for each drawing layer, a bound outside of which the
// layer is all clean colour, and a bound outside of which `cur_colors` equals the stroke layer.
//
// The stroke layer keeps the earlier strokes after a merge (the release dab writes them back),
// and merging those again leaves the committed layer as it is. So a merge works only on the
// stroke-layer pixels painted since the last one and merely cleans the others: a commit costs
// in proportion to the stroke, not to the drawing. Given a stroke log (KeepHistory), the canvas
// tells it of every change of the committed layer as it makes it: a merge by the stretches of
// rows in which it changed a pixel, as it finds them merging those fresh pixels.
//
// Sections: layers and mask; painting (PenBrush, dabs); merges (ApplyLayer2, CopyLayer1,
// ResetCanvas, CommitFill); the fill; the history.
#include <optional>
#include <vector>

#include "engine/math/Vector.h"
#include "game/drawing/ColourRules.h"
#include "game/drawing/DabPainter.h"
#include "game/drawing/FloodFill.h"
#include "game/drawing/MaskMap.h"
#include "game/drawing/PixelLayer.h"
#include "game/drawing/StrokeLog.h"

namespace Penwork {

struct MergeRule;

// The columns [x0, x1) of one row; empty when x1 <= x0.
struct ColumnSpan {
    int x0, x1;
};

// The rectangles of the committed and the stroke layer that an operation changed.
struct LayerChanges {
    engine::RectInt committed;
    engine::RectInt stroke;

    void Add(const LayerChanges& other) {
        committed = engine::RectInt::Union(committed, other.committed);
        stroke = engine::RectInt::Union(stroke, other.stroke);
    }
    bool Empty() const { return committed.Empty() && stroke.Empty(); }
};

class Canvas {
public:
    // All layers are width × height; both drawing layers start as `Reset_Colour`, the mask as
    // transparent black (nothing protected).
    Canvas(int width, int height, Color resetColour = Color::Clear());

    int Width() const { return layer1_.width; }
    int Height() const { return layer1_.height; }
    const Color& Reset_Colour() const { return resetColour; }

    const PixelLayer& maskLayer() const { return maskLayer_; }
    const PixelLayer& layer1() const { return layer1_; }
    const PixelLayer& layer2() const { return layer2_; }
    const PixelLayer& cur_colors() const { return cur_colors_; }

    // The tattoo's mask. A picture of another size than the canvas protects nothing: the mask
    // becomes transparent black, as for a tattoo without a mask, and the log says so.
    void SetMask(const PixelLayer& mask);
    // Replace a drawing layer whole (a saved drawing, a test's fixture). Wrong sizes are ignored.
    LayerChanges SetLayer1(const PixelLayer& pixels);
    LayerChanges SetLayer2(const PixelLayer& pixels);

    // The colour matches a mask colour: each of r, g, b within 0.1 of one entry.
    static bool MaskContains(const Color& col);
    // True when the pen's footprint lies mostly off the mask (see MaskMap::CheckMask). Takes a
    // fresh copy of the mask first, which the pixel rule then uses until the next test.
    bool CheckMask(engine::Vec2Int center_pixel, int pen_thickness);

    // One painting step of the current stroke at a pixel position: the footprint test, then a
    // dab at p (first dab of a segment) or the segment from `previous_drag_position` to p.
    LayerChanges PenBrush(engine::Vec2 p, const Color& penColour, int penWidth);
    // One dab into `cur_colors`, then `cur_colors` written to the stroke layer.
    LayerChanges MarkDab(engine::Vec2 p, int radius, const Color& colour);
    LayerChanges ApplyMarkedPixelChanges();

    // Commits the stroke: opaque stroke pixels replace committed ones, translucent ones (the
    // eraser) clear them; the stroke layer becomes clean. `cur_colors` still holds the stroke.
    LayerChanges ApplyLayer2();
    // Seeds the stroke layer with the opaque committed paint before a fill; then
    // `cur_colors` := the stroke layer.
    LayerChanges CopyLayer1();
    // Clears both drawing layers and stops a fill in progress (whose later passes would
    // otherwise write the old drawing back).
    LayerChanges ResetCanvas();
    // The committed layer back to clean (the fill tutorial's retry).
    LayerChanges ClearLayer1();
    // Commits the reference's pixels where the mask has its lines (mask colour 1) into both
    // layers, as if inked already: the fill lesson's heart comes outlined, so its fill stops
    // at the outline. A reference of another size than the layers changes nothing.
    LayerChanges InkLines(const PixelLayer& reference);
    // `cur_colors` := the stroke layer.
    void ReadStrokeLayer();
    // Pixel 0 of `cur_colors`, a corner strokes never paint: normally the clean colour.
    Color32 CurCorner() const { return cur_colors_.pixels.empty() ? clean : cur_colors_.pixels[0]; }
    // The release of a fill: the committed layer becomes the stroke layer as it stands, the stroke
    // layer becomes clean, `cur_colors` := the stroke layer. Forgets the fill.
    LayerChanges CommitFill();

    // Starts the fill around (aX, aY) in the stroke layer and runs its first pass.
    LayerChanges FloodFillArea(int aX, int aY, const Color& aFillColor, int penWidth);
    // The pass of a following frame: the radius grows by 3; when it reaches the width, the fill
    // ends by replacing the committed layer with the stroke layer. Nothing once it has ended.
    LayerChanges FloodFillStep();
    // Stops and forgets the fill. Merging what it left is the caller's choice.
    void StopFloodFill() { filling = false; }
    // A fill is recorded from its start until it is stopped, also after it has ended.
    bool HasFloodFill() const { return filling; }
    bool FloodFillEnded() const { return filling && fillEnded; }
    int FloodFillRadius() const { return filling ? fill.Radius() : 0; }

    // Stroke flags: this step's footprint is on the mask; the stroke's first one was; the next
    // painting step is the stroke's first.
    bool allowPenwork = false;
    bool startedPenwork = true;
    bool firstClick = true;
    // Where the last dab of the stroke went; (0, 0): none, the next step starts a segment.
    engine::Vec2 previous_drag_position{};

    DabPainter& Painter() { return painter; }

    // Tells `log` of every later change of the committed layer (nothing when null): a merge by
    // the stretches of rows it changed, any other change by its rectangle. The log must stay
    // alive while it is kept.
    void KeepHistory(StrokeLog* log);

private:
    const uint8_t* ProtectedPixels() const;
    void RefreshMask();
    LayerChanges FillPass();
    LayerChanges EndFill();

    Color resetColour;
    Color32 clean;
    PixelLayer maskLayer_;
    PixelLayer layer1_;
    PixelLayer layer2_;
    PixelLayer cur_colors_;
    MaskMap mask_colors;
    bool maskStale = true;

    // Outside these the layer holds the clean colour.
    engine::RectInt committedBound;
    engine::RectInt strokeBound;
    // Outside this `cur_colors` equals the stroke layer.
    engine::RectInt curDiff;

    DabPainter painter;
    std::vector<engine::Vec2Int> centres;
    // Kept from fill to fill, so each fill clears only what the last one read.
    FloodFill fill;
    bool filling = false;
    bool fillEnded = false;
    // Before the stroke layer or the mask changes under a fill that may still grow.
    void SettleFill();

    // The stroke-layer pixels at which a merge may change the committed layer: per row the
    // columns [x0, x1) of rows [freshFrom, freshTo), or all of them when freshAll. Elsewhere
    // merging leaves the committed layer as it is, and so does merging cur_colors there, which
    // the release dab writes back. Painting widens the rows it paints; any other change of the
    // layers than painting and merging sets freshAll, until a merge or a clear leaves the
    // stroke layer clean again.
    void MarkFresh(engine::RectInt painted);
    void ClearFresh();
    void AllFresh() { freshAll = true; }
    void NoteCommitted(engine::RectInt changed);
    void Merge(engine::RectInt area, const MergeRule& rule);

    std::vector<ColumnSpan> freshRows;
    int freshFrom = 0;
    int freshTo = 0;
    bool freshAll = false;
    StrokeLog* history = nullptr;
    // The stretches of rows in which a merge changed the committed layer, for the history.
    std::vector<StrokeLog::RowSpan> changedRows;
};

}  // namespace Penwork
