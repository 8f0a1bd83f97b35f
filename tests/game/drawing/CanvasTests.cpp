// The canvas's pixel rules on small fixtures: dab sizes, the border, the mask rules, the commit
// and the eraser, the fill, and bad input.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/drawing/Canvas.h"
#include "game/drawing/TestColours.h"

namespace Penwork {
namespace {

using engine::RectInt;
using engine::Vec2;
using engine::Vec2Int;

using testcolours::Black;
const Color Blue(0, 90 / 255.0f, 1, 1);
using testcolours::Eraser;
const Color32 Clean{};

int CountNot(const PixelLayer& layer, Color32 value) {
    int n = 0;
    for (const Color32& p : layer.pixels) n += p == value ? 0 : 1;
    return n;
}
int Count(const PixelLayer& layer, Color32 value) {
    return static_cast<int>(layer.pixels.size()) - CountNot(layer, value);
}

// A canvas whose stroke began on the mask, so the mask rule protects nothing.
void StartFree(Canvas& canvas) {
    canvas.firstClick = false;
    canvas.startedPenwork = true;
}

TEST(Canvas, DabCoversTheDiscOfItsRadius) {
    struct Case {
        int radius, pixels;
    };
    for (Case c : {Case{0, 1}, Case{5, 81}, Case{10, 317}, Case{20, 1257}}) {
        Canvas canvas(64, 64);
        StartFree(canvas);
        LayerChanges changes = canvas.PenBrush({32, 32}, Black, c.radius);
        EXPECT_EQ(CountNot(canvas.layer2(), Clean), c.pixels) << "radius " << c.radius;
        int side = 2 * c.radius + 1;
        EXPECT_EQ(changes.stroke, (RectInt{32 - c.radius, 32 - c.radius, side, side}));
        EXPECT_TRUE(changes.committed.Empty());
    }
}

TEST(Canvas, BorderColumnsAndRowsAreNeverPainted) {
    Canvas canvas(16, 16);
    StartFree(canvas);
    for (Vec2 corner : {Vec2{1, 1}, Vec2{14, 14}, Vec2{1, 14}, Vec2{14, 1}}) {
        canvas.previous_drag_position = {};
        canvas.PenBrush(corner, Black, 3);
    }
    const PixelLayer& s = canvas.layer2();
    for (int i = 0; i < 16; ++i) {
        for (int edge : {0, 1, 15}) {
            EXPECT_EQ(s.At(edge, i), Clean) << "column " << edge << " row " << i;
            EXPECT_EQ(s.At(i, edge), Clean) << "row " << edge << " column " << i;
        }
    }
    EXPECT_EQ(s.At(2, 2), Color32(0, 0, 0, 255));
    EXPECT_EQ(s.At(14, 14), Color32(0, 0, 0, 255));
}

// 16 x 16, three opaque mask pixels in a row at the centre.
PixelLayer ThreePixelMask(uint8_t alpha = 255) {
    PixelLayer mask(16, 16);
    for (int x = 7; x <= 9; ++x) mask.At(x, 8) = Color32{168, 0, 255, alpha};
    return mask;
}

TEST(Canvas, StrokeStartedOffMaskLeavesMaskPixels) {
    Canvas canvas(16, 16);
    canvas.SetMask(ThreePixelMask());
    canvas.PenBrush({4, 8}, Black, 2);  // first dab off the mask
    canvas.PenBrush({12, 8}, Black, 2);
    EXPECT_FALSE(canvas.startedPenwork);
    for (int x = 7; x <= 9; ++x) EXPECT_EQ(canvas.layer2().At(x, 8), Clean) << x;
    EXPECT_EQ(canvas.layer2().At(8, 9), Color32(0, 0, 0, 255));
}

TEST(Canvas, StrokeStartedOnMaskPaintsFreelyForItsWholeLength) {
    Canvas canvas(16, 16);
    canvas.SetMask(ThreePixelMask());
    canvas.PenBrush({8, 8}, Black, 0);  // a one-pixel footprint, all on the mask
    EXPECT_TRUE(canvas.startedPenwork);
    canvas.PenBrush({2, 8}, Black, 1);
    canvas.PenBrush({12, 8}, Black, 2);
    for (int x = 7; x <= 9; ++x) EXPECT_EQ(canvas.layer2().At(x, 8), Color32(0, 0, 0, 255)) << x;
}

TEST(Canvas, MaskProtectsOnlyFromAlpha251) {
    for (uint8_t alpha : {uint8_t{250}, uint8_t{251}}) {
        Canvas canvas(16, 16);
        canvas.SetMask(ThreePixelMask(alpha));
        canvas.PenBrush({4, 8}, Black, 1);
        canvas.PenBrush({12, 8}, Black, 1);
        bool kept = canvas.layer2().At(8, 8) == Clean;
        EXPECT_EQ(kept, alpha == 251) << int(alpha);
    }
}

TEST(Canvas, FootprintIsOnTheMaskFromSeventyPercent) {
    // The radius-1 disc around (8, 8) has 5 pixels; k of them carry the mask.
    const Vec2Int disc[] = {{8, 8}, {7, 8}, {9, 8}, {8, 7}, {8, 9}};
    for (int k = 0; k <= 5; ++k) {
        PixelLayer mask(16, 16);
        for (int i = 0; i < k; ++i) mask.At(disc[i].x, disc[i].y) = MASK_COLORS[1];
        Canvas canvas(16, 16);
        canvas.SetMask(mask);
        EXPECT_EQ(canvas.CheckMask({8, 8}, 1), k * 10 < 7 * 5) << k << " of 5";
    }
    Canvas canvas(16, 16);
    canvas.SetMask(ThreePixelMask());
    EXPECT_TRUE(canvas.CheckMask({8, 8}, -1));
    EXPECT_FALSE(canvas.CheckMask({8, 8}, 0));
}

TEST(Canvas, FootprintCountsOnlyPaintablePixels) {
    // At the corner only (2, 2) of the radius-2 disc around (1, 1) can be painted.
    PixelLayer mask(16, 16);
    mask.At(2, 2) = MASK_COLORS[0];
    Canvas canvas(16, 16);
    canvas.SetMask(mask);
    EXPECT_FALSE(canvas.CheckMask({1, 1}, 2));
}

TEST(Canvas, MaskColoursMatchWithinATenthPerChannel) {
    EXPECT_TRUE(Canvas::MaskContains(Color((168 + 25) / 255.0f, 25 / 255.0f, 230 / 255.0f, 0)));
    EXPECT_FALSE(Canvas::MaskContains(Color((168 + 26) / 255.0f, 0, 1, 1)));
    EXPECT_TRUE(Canvas::MaskContains(Color::From32(MASK_COLORS[1])));
    EXPECT_FALSE(Canvas::MaskContains(Color(1, 1, 1, 1)));
}

TEST(Canvas, CommitKeepsOpaqueClearsTranslucentIgnoresFaint) {
    struct Case {
        uint8_t strokeAlpha;
        Color32 committed;
    };
    const Color32 before{9, 9, 9, 255};
    for (Case c : {Case{255, {1, 2, 3, 255}}, Case{230, {1, 2, 3, 230}}, Case{229, {0, 0, 0, 0}},
                   Case{52, {0, 0, 0, 0}}, Case{51, before}}) {
        Canvas canvas(8, 8);
        canvas.SetLayer1(PixelLayer(8, 8, before));
        PixelLayer stroke(8, 8);
        stroke.At(4, 4) = Color32{1, 2, 3, c.strokeAlpha};
        canvas.SetLayer2(stroke);
        canvas.ApplyLayer2();
        EXPECT_EQ(canvas.layer1().At(4, 4), c.committed) << int(c.strokeAlpha);
        EXPECT_EQ(canvas.layer1().At(3, 3), before);
        EXPECT_EQ(CountNot(canvas.layer2(), Clean), 0);
    }
}

TEST(Canvas, EraserShowsTranslucentAndClearsWhatItCovered) {
    Canvas canvas(32, 32);
    StartFree(canvas);
    canvas.PenBrush({8, 16}, Black, 3);
    canvas.PenBrush({24, 16}, Black, 3);
    canvas.ApplyLayer2();
    canvas.previous_drag_position = {};
    canvas.PenBrush({8, 16}, Eraser, 4);
    EXPECT_EQ(canvas.layer2().At(8, 16), Color32(0, 0, 0, 60));
    canvas.ApplyLayer2();
    EXPECT_EQ(canvas.layer1().At(8, 16), Clean);
    EXPECT_EQ(canvas.layer1().At(24, 16), Color32(0, 0, 0, 255));
    // cur_colors still holds the stroke, so the release dab shows it again.
    EXPECT_EQ(canvas.cur_colors().At(8, 16), Color32(0, 0, 0, 60));
}

TEST(Canvas, ReleaseDabShowsTheCommittedStrokeAgain) {
    Canvas canvas(32, 32);
    StartFree(canvas);
    canvas.PenBrush({10, 10}, Black, 2);
    canvas.ApplyLayer2();
    LayerChanges changes = canvas.MarkDab({20, 20}, 3, Black);
    EXPECT_EQ(canvas.layer2().At(10, 10), Color32(0, 0, 0, 255));
    EXPECT_EQ(canvas.layer2().At(20, 20), Color32(0, 0, 0, 255));
    EXPECT_EQ(changes.stroke, (RectInt{8, 8, 16, 16}));
}

TEST(Canvas, ResetClearsBothLayersAndStartsAFreshStroke) {
    Canvas canvas(32, 32, Color(0.2f, 0.2f, 0.2f, 0.0f));
    StartFree(canvas);
    canvas.PenBrush({10, 10}, Black, 2);
    canvas.ApplyLayer2();
    canvas.PenBrush({20, 20}, Black, 2);
    canvas.startedPenwork = false;
    canvas.ResetCanvas();
    const Color32 clean{51, 51, 51, 0};
    EXPECT_EQ(Count(canvas.layer1(), clean), 32 * 32);
    EXPECT_EQ(Count(canvas.layer2(), clean), 32 * 32);
    EXPECT_EQ(Count(canvas.cur_colors(), clean), 32 * 32);
    EXPECT_TRUE(canvas.firstClick);
    EXPECT_TRUE(canvas.startedPenwork);
}

// A committed closed ring of radius 8 around (16, 16) on a 32 x 32 canvas.
Canvas RingCanvas() {
    Canvas canvas(32, 32);
    StartFree(canvas);
    for (int a = 0; a <= 64; ++a) {
        float t = static_cast<float>(a) / 64.0f * 6.2831853f;
        canvas.PenBrush({std::round(16 + 8 * std::cos(t)), std::round(16 + 8 * std::sin(t))}, Black,
                        1);
    }
    canvas.ApplyLayer2();
    canvas.CopyLayer1();
    canvas.firstClick = true;
    return canvas;
}

TEST(Canvas, FillInsideAClosedLineStopsAtTheLine) {
    Canvas canvas = RingCanvas();
    canvas.FloodFillArea(16, 16, Blue, 20);
    for (int i = 0; i < 10; ++i) canvas.FloodFillStep();
    const Color32 blue = ColourRules::ToByteColour(Blue);
    EXPECT_EQ(canvas.layer2().At(16, 16), blue);
    EXPECT_EQ(canvas.layer2().At(20, 16), blue);
    EXPECT_EQ(canvas.layer2().At(2, 2), Clean);
    EXPECT_EQ(canvas.layer2().At(16, 30), Clean);
}

TEST(Canvas, FillSpreadsAsAGrowingDisc) {
    // On clean skin: radius 5 at once, then 3 more each frame; 60 frames give radius 185.
    Canvas canvas(512, 512);
    canvas.FloodFillArea(256, 256, Blue, 20);
    const Color32 blue = ColourRules::ToByteColour(Blue);
    EXPECT_EQ(Count(canvas.layer2(), blue), 81);
    for (int i = 0; i < 60; ++i) canvas.FloodFillStep();
    int disc = 0;
    for (int dy = -185; dy <= 185; ++dy)
        for (int dx = -185; dx <= 185; ++dx) disc += dx * dx + dy * dy <= 185 * 185 ? 1 : 0;
    EXPECT_EQ(canvas.FloodFillRadius(), 185);
    EXPECT_EQ(Count(canvas.layer2(), blue), disc);
    // The working copy keeps what it held when the fill began.
    EXPECT_EQ(Count(canvas.cur_colors(), blue), 0);
}

TEST(Canvas, FillOfAWideLayerEndsOnItsHundredAndSeventiethFrame) {
    Canvas canvas(512, 64);
    canvas.FloodFillArea(256, 32, Blue, 20);
    int frame = 1;
    while (!canvas.FloodFillEnded()) {
        ASSERT_EQ(canvas.FloodFillRadius(), 5 + 3 * (frame - 1));
        canvas.FloodFillStep();
        ++frame;
    }
    EXPECT_EQ(frame, 170);
    EXPECT_EQ(canvas.layer1().pixels, canvas.layer2().pixels);
    EXPECT_EQ(canvas.cur_colors().pixels, canvas.layer2().pixels);
    EXPECT_TRUE(canvas.HasFloodFill());
}

TEST(Canvas, FillStopsAtOpaqueMaskLinesOnlyForStrokesStartedOffTheMask) {
    // Mask colour 1 (a line) in column 12 of a 24 x 24 canvas.
    PixelLayer mask(24, 24);
    for (int y = 0; y < 24; ++y) mask.At(12, y) = MASK_COLORS[1];
    for (bool startedOnMask : {false, true}) {
        Canvas canvas(24, 24);
        canvas.SetMask(mask);
        canvas.firstClick = false;
        canvas.startedPenwork = startedOnMask;
        canvas.FloodFillArea(6, 12, Blue, 20);
        for (int i = 0; i < 10; ++i) canvas.FloodFillStep();
        bool crossed = canvas.layer2().At(18, 12) == ColourRules::ToByteColour(Blue);
        EXPECT_EQ(crossed, startedOnMask);
    }
}

TEST(Canvas, FillInTheColourUnderTheNeedleChangesNothing) {
    Canvas canvas = RingCanvas();
    PixelLayer before = canvas.layer2();
    canvas.FloodFillArea(16, 8, Black, 20);  // on the ring itself
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(canvas.FloodFillStep().Empty());
    EXPECT_EQ(canvas.layer2().pixels, before.pixels);
}

// A fill grows over the layer as it stood when the fill began: paint or a new mask landing
// ahead of it neither stops it nor lets it through, and the fill paints over what landed.
TEST(Canvas, FillGrowsOverTheLayerAsItWasAtItsStart) {
    PixelLayer line(64, 64);
    for (int y = 0; y < 64; ++y) line.At(32, y) = MASK_COLORS[1];
    const Color32 blue = ColourRules::ToByteColour(Blue), black = ColourRules::ToByteColour(Black);
    auto fill = [&](bool land) {
        Canvas canvas(64, 64);
        canvas.firstClick = false;
        canvas.startedPenwork = false;  // so mask lines would stop the fill
        canvas.FloodFillArea(8, 32, Blue, 20);
        for (int frame = 0; !canvas.FloodFillEnded(); ++frame) {
            if (land && frame == 1) {
                canvas.SetMask(line);
                canvas.startedPenwork = true;
                canvas.PenBrush({56, 32}, Black, 4);
                canvas.startedPenwork = false;
            }
            canvas.FloodFillStep();
        }
        return canvas.layer2();
    };
    PixelLayer plain = fill(false), landed = fill(true);
    EXPECT_EQ(plain.At(56, 32), blue);  // past where the line lands, where the paint lands
    EXPECT_EQ(landed.pixels, plain.pixels);
    EXPECT_EQ(Count(landed, black), 0);
}

// A second fill on the same canvas reads the layer afresh, wherever the first one went.
TEST(Canvas, SecondFillStartsFromTheLayerAsItStandsThen) {
    const Color32 blue = ColourRules::ToByteColour(Blue);
    const Color Red(1, 0, 0, 1);
    Canvas canvas = RingCanvas();
    canvas.FloodFillArea(16, 16, Blue, 20);  // inside the ring
    while (!canvas.FloodFillEnded()) canvas.FloodFillStep();
    canvas.CommitFill();
    Canvas fresh = RingCanvas();
    fresh.SetLayer1(canvas.layer1());
    fresh.SetLayer2(canvas.layer2());
    for (Canvas* c : {&canvas, &fresh}) {
        c->firstClick = true;
        c->CopyLayer1();
        c->FloodFillArea(2, 2, Red, 20);  // outside it, over ground the first fill never read
        while (!c->FloodFillEnded()) c->FloodFillStep();
    }
    EXPECT_EQ(canvas.layer2().pixels, fresh.layer2().pixels);
    EXPECT_EQ(canvas.layer2().At(16, 16), blue);
    EXPECT_EQ(canvas.layer2().At(2, 2), ColourRules::ToByteColour(Red));
}

TEST(Canvas, ResetDuringAFillStopsIt) {
    Canvas canvas(64, 64);
    canvas.FloodFillArea(32, 32, Blue, 20);
    canvas.FloodFillStep();
    canvas.ResetCanvas();
    EXPECT_FALSE(canvas.HasFloodFill());
    EXPECT_TRUE(canvas.FloodFillStep().Empty());
    EXPECT_EQ(CountNot(canvas.layer2(), Clean), 0);
}

TEST(Canvas, BadInputPaintsNothingAndCrashesNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Canvas canvas(16, 16);
    StartFree(canvas);
    canvas.PenBrush({1e9f, -1e9f}, Black, 5);
    canvas.PenBrush({-3e9f, 3e9f}, Black, 5);  // a segment far longer than any finger drag
    canvas.PenBrush({nan, nan}, Black, 5);
    canvas.previous_drag_position = {};
    canvas.PenBrush({8, 8}, Black, std::numeric_limits<int>::min());
    EXPECT_TRUE(canvas.CheckMask({8, 8}, std::numeric_limits<int>::max()));
    canvas.FloodFillArea(-5, 300, Blue, 20);  // outside the layer: nothing to fill
    canvas.FloodFillStep();
    EXPECT_EQ(CountNot(canvas.layer2(), Clean), 0);

    // The far jump dabs only at its end; a huge width is clamped, covering the little layer.
    canvas.previous_drag_position = {-5000, -5000};
    canvas.PenBrush({8, 8}, Black, 1);
    EXPECT_EQ(CountNot(canvas.layer2(), Clean), 5);
    canvas.PenBrush({8, 8}, Black, std::numeric_limits<int>::max());
    EXPECT_EQ(CountNot(canvas.layer2(), Clean), 13 * 13);
}

TEST(Canvas, MaskOfTheWrongSizeProtectsNothing) {
    Canvas canvas(16, 16);
    PixelLayer mask(8, 8, MASK_COLORS[0]);
    canvas.SetMask(mask);
    EXPECT_TRUE(canvas.CheckMask({8, 8}, 3));
    EXPECT_EQ(CountNot(canvas.maskLayer(), Clean), 0);
}

}  // namespace
}  // namespace Penwork
