// Drives the canvas and the literal reference with the same random touches (strokes, eraser
// strokes, fills, releases, resets, new masks) and compares every pixel of every layer after
// every call, in the order the frame procedure makes those calls.
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "LiteralCanvas.h"
#include "engine/core/Random.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/StrokeLog.h"

namespace Penwork {
namespace {

using engine::Vec2;

// The canvas, recording the rectangles its calls report, so the test can check that no pixel
// changed outside them.
struct TrackedCanvas : Canvas {
    using Canvas::Canvas;
    LayerChanges changes;
    LayerChanges Note(LayerChanges c) {
        changes.Add(c);
        return c;
    }
    LayerChanges PenBrush(Vec2 p, const Color& c, int w) { return Note(Canvas::PenBrush(p, c, w)); }
    LayerChanges MarkDab(Vec2 p, int r, const Color& c) { return Note(Canvas::MarkDab(p, r, c)); }
    LayerChanges ApplyLayer2() { return Note(Canvas::ApplyLayer2()); }
    LayerChanges CopyLayer1() { return Note(Canvas::CopyLayer1()); }
    LayerChanges ResetCanvas() { return Note(Canvas::ResetCanvas()); }
    LayerChanges CommitFill() { return Note(Canvas::CommitFill()); }
    LayerChanges ClearLayer1() { return Note(Canvas::ClearLayer1()); }
    LayerChanges FloodFillArea(int x, int y, const Color& c, int w) {
        return Note(Canvas::FloodFillArea(x, y, c, w));
    }
    LayerChanges FloodFillStep() { return Note(Canvas::FloodFillStep()); }
};

::testing::AssertionResult ChangedOnlyInside(const char* name, const PixelLayer& before,
                                             const PixelLayer& after, engine::RectInt area) {
    for (int y = 0; y < after.height; ++y) {
        for (int x = 0; x < after.width; ++x) {
            // The far edges are exclusive: an area from x 4 with width 3 covers 4, 5 and 6. An
            // area of width or height 0 has no inside, so then any change fails.
            bool inside = x >= area.x && x < area.xMax() && y >= area.y && y < area.yMax();
            if (!inside && !(before.At(x, y) == after.At(x, y))) {
                return ::testing::AssertionFailure() << name << " changed at (" << x << ", " << y
                                                     << ") outside the reported rectangle";
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The fill lesson's retry: the committed layer back to clean.
void ClearCommitted(TrackedCanvas& c) { c.ClearLayer1(); }
void ClearCommitted(literal::LiteralCanvas& c) { c.layer1.SetPixels(c.clean_colours_array); }

Color32 CurPixel0(const Canvas& c) { return c.cur_colors().pixels[0]; }
Color32 CurPixel0(const literal::LiteralCanvas& c) { return c.cur_colors[0]; }

struct Pair {
    TrackedCanvas fast;
    literal::LiteralCanvas slow;
    Pair(int w, int h, Color reset) : fast(w, h, reset), slow(w, h, reset) {}
};

::testing::AssertionResult SameLayer(const char* name, const std::vector<Color32>& fast,
                                     const std::vector<Color32>& slow, int width) {
    if (fast.size() != slow.size()) return ::testing::AssertionFailure() << name << " size";
    // Stops at the first difference and turns its index back into a position: index 85 on a layer
    // 40 wide is reported as (5, 2).
    for (size_t i = 0; i < fast.size(); ++i) {
        if (fast[i] == slow[i]) continue;
        const Color32 &f = fast[i], &s = slow[i];
        return ::testing::AssertionFailure()
               << name << " differs at (" << i % static_cast<size_t>(width) << ", "
               << i / static_cast<size_t>(width) << "): canvas " << int(f.r) << "," << int(f.g)
               << "," << int(f.b) << "," << int(f.a) << " literal " << int(s.r) << "," << int(s.g)
               << "," << int(s.b) << "," << int(s.a);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Same(const Pair& p) {
    int w = p.fast.Width();
    // Each later check runs only while r is still a success, so the message names the first
    // mismatch and a later match cannot overwrite it.
    auto r = SameLayer("layer1", p.fast.layer1().pixels, p.slow.layer1.data, w);
    if (r) r = SameLayer("layer2", p.fast.layer2().pixels, p.slow.layer2.data, w);
    if (r) r = SameLayer("cur_colors", p.fast.cur_colors().pixels, p.slow.cur_colors, w);
    if (r && p.fast.allowPenwork != p.slow.allowPenwork)
        r = ::testing::AssertionFailure() << "allowPenwork";
    if (r && p.fast.startedPenwork != p.slow.startedPenwork)
        r = ::testing::AssertionFailure() << "startedPenwork";
    return r;
}

// Mask pixels around the edges of the rules: alpha 249..255 and channels 25 or 26 away from a
// mask colour (0.098 and 0.102 on the float scale).
Color32 MaskPixel(engine::Random& rng) {
    static const uint8_t alphas[] = {255, 255, 251, 250, 249, 230, 229, 0};
    Color32 c = MASK_COLORS[static_cast<size_t>(rng.Range(0, 2))];
    static const int offsets[] = {0, 0, 0, 25, -25, 26, -26, 10};
    auto shift = [&](uint8_t v) {
        // The upper bound of Range is exclusive, so this picks one of the eight offsets, 0 to 7.
        // Three entries are 0, which leaves about three channels in eight exactly on the mask
        // colour.
        int o = offsets[rng.Range(0, 8)];
        int n = v + o;
        // Clamped before narrowing, as 255 + 26 = 281 would wrap to 25 and land far from the mask
        // colour.
        return static_cast<uint8_t>(n < 0 ? 0 : (n > 255 ? 255 : n));
    };
    c.r = shift(c.r);
    c.g = shift(c.g);
    c.b = shift(c.b);
    c.a = alphas[rng.Range(0, 8)];
    return c;
}

PixelLayer RandomMask(engine::Random& rng, int w, int h) {
    PixelLayer mask(w, h);
    int blobs = rng.Range(0, 6);
    for (int b = 0; b < blobs; ++b) {
        Color32 c = MaskPixel(rng);
        // Blobs may begin up to four pixels outside, and the loops clip them. The edge test uses
        // the unclipped corners, so a ring starting at x = -4 gets no left side and stays open at
        // the layer's border.
        int x0 = rng.Range(-4, w), y0 = rng.Range(-4, h);
        int x1 = x0 + rng.Range(1, w / 2 + 2), y1 = y0 + rng.Range(1, h / 2 + 2);
        bool ring = rng.Range(0, 3) == 0;  // a closed line, as a tattoo outline
        for (int y = std::max(0, y0); y < std::min(h, y1); ++y) {
            for (int x = std::max(0, x0); x < std::min(w, x1); ++x) {
                bool edge = x == x0 || x == x1 - 1 || y == y0 || y == y1 - 1;
                if (!ring || edge) mask.At(x, y) = c;
            }
        }
    }
    // A sprinkle of single pixels so footprints land near the 70 % line.
    for (int i = 0; i < w * h / 20; ++i) mask.At(rng.Range(0, w), rng.Range(0, h)) = MaskPixel(rng);
    return mask;
}

Color PenColour(engine::Random& rng) {
    static const Color pens[] = {
        Color(0, 0, 0, 1),
        Color(0, 90 / 255.0f, 1, 1),
        Color(254 / 255.0f, 223 / 255.0f, 0, 1),
        Color(0, 0, 0, 60 / 255.0f),  // the eraser
        Color(0, 0, 0, 60 / 255.0f),
        Color(0.5f, 0.3f, 0.9f, 0.95f),
        Color(0.25f, 0.75f, 0.1f, 0.5f),
        Color(1, 0, 0, 0.1f),
        Color(168 / 255.0f, 0, 1, 1),  // mask colour 0 itself
    };
    // The eraser takes two of the nine entries, so about two touches in nine erase.
    return pens[rng.Range(0, 9)];
}

// One touch after another, frame by frame, in the order of the frame procedure's calls.
class Session {
public:
    Session(Pair& pair, engine::Random& rng) : p(pair), rng(rng) {}

    // One roll decides the step. Outside a fill, 6 in 100 frames release, 6 start a fill, 3 break
    // the stroke and 85 move. During a fill, 6 release, 64 spread it by one pass and 30 move,
    // because the second test takes the rolls from 6 to 69 before the others are reached.
    void Frame() {
        if (!touching) return Idle();
        int roll = rng.Range(0, 100);
        if (roll < 6) return Release();
        if (filling && roll < 70) return Both([](auto& c) { c.FloodFillStep(); });
        if (roll < 12) return StartFill();
        if (roll < 15) {
            // A line-style pause or a frame off the skin: the next dab starts a segment.
            return Both([](auto& c) { c.previous_drag_position = Vec2{}; });
        }
        Move();
    }

    // Runs one step on both canvases, fast first, then checks that the fast one changed no pixel
    // outside the rectangles it reported. The snapshots and the cleared changes must come before
    // the call so that they cover this step alone. Draw random values before calling Both: the
    // lambda runs twice, and a draw inside it would feed the canvases different input.
    template <class Call>
    void Both(Call call) {
        PixelLayer committed = p.fast.layer1(), stroke = p.fast.layer2();
        p.fast.changes = {};
        call(p.fast);
        call(p.slow);
        ++calls;
        EXPECT_TRUE(
            ChangedOnlyInside("layer1", committed, p.fast.layer1(), p.fast.changes.committed));
        EXPECT_TRUE(ChangedOnlyInside("layer2", stroke, p.fast.layer2(), p.fast.changes.stroke));
    }

private:
    void Idle() {
        int roll = rng.Range(0, 100);
        if (releaseAgain) {
            // The release step runs again while the button stays up: it commits the last dab.
            releaseAgain = false;
            return Both([](auto& c) { c.ApplyLayer2(); });
        }
        // Once any pending release is done, 4 in 100 idle frames reset, 2 swap the mask and the
        // rest begin a new touch.
        if (roll < 4) return Both([](auto& c) { c.ResetCanvas(); });
        if (roll < 6) {
            PixelLayer mask = RandomMask(rng, p.fast.Width(), p.fast.Height());
            // Set outside Both, so only the comparison after the frame covers it, and the call
            // number in a failure message stays that of the step before.
            p.fast.SetMask(mask);
            p.slow.maskLayer.SetPixels32(mask.pixels);
            return;
        }
        touching = true;
        static const int widths[] = {0, 1, 3, 5, 10, 20, 20};
        width = widths[rng.Range(0, 7)];
        colour = PenColour(rng);
        pos = Vec2(static_cast<float>(rng.Range(-6, p.fast.Width() + 6)),
                   static_cast<float>(rng.Range(-6, p.fast.Height() + 6)));
        Move();
    }

    void Move() {
        if (filling) {
            // Moving away ends fill mode: the fill is stopped and merged, and the gun paints.
            filling = false;
            Both([](auto& c) {
                c.StopFloodFill();
                c.ApplyLayer2();
            });
        }
        // About one move in twenty jumps up to 40 pixels along each axis, enough to cross several
        // of these layers in one segment; the others go up to 6. The position is not clamped, so
        // strokes can wander off the canvas and back.
        int jump = rng.Range(0, 20) == 0 ? 40 : 6;
        pos = pos + Vec2(static_cast<float>(rng.Range(-jump, jump + 1)),
                         static_cast<float>(rng.Range(-jump, jump + 1)));
        Vec2 at = pos;
        Color pen = colour;
        int r = width;
        Both([&](auto& c) { c.PenBrush(at, pen, r); });
        drew = true;
    }

    void StartFill() {
        Vec2 f = pos;
        int r = width;
        Color pen = colour;
        if (rng.Range(0, 4) == 0) {
            // Fill with the colour already under the needle.
            Color32 under = p.fast.layer2().Contains(int(f.x), int(f.y))
                                ? p.fast.layer2().At(int(f.x), int(f.y))
                                : Color32{};
            pen = Color::From32(under);
        }
        Both([&](auto& c) {
            if (c.HasFloodFill()) {
                c.StopFloodFill();
                c.ApplyLayer2();
            }
            // Read only now, after a running fill has been merged, and from each canvas's own
            // cur_colors.
            c.MarkDab(f, r + 1, Color::From32(CurPixel0(c)));
            c.CopyLayer1();
            c.FloodFillArea(static_cast<int>(f.x), static_cast<int>(f.y), pen, r);
        });
        filling = true;
        drew = true;
    }

    void Release() {
        bool fillRecorded = filling;
        Vec2 at = pos;
        int r = width;
        Color pen = colour;
        bool dab = drew;
        // Now and then the lift is the fill lesson's retry, which clears the drawing first.
        bool retry = rng.Range(0, 12) == 0;
        Both([&](auto& c) {
            if (retry) ClearCommitted(c);
            if (fillRecorded) {
                c.CommitFill();
            } else {
                c.ApplyLayer2();
            }
            if (dab) c.MarkDab(at, r + 1, pen);
            c.firstClick = true;
            c.previous_drag_position = Vec2{};
        });
        touching = filling = drew = false;
        releaseAgain = true;
    }

    Pair& p;
    engine::Random& rng;
    bool touching = false, filling = false, drew = false, releaseAgain = false;
    int width = 5;
    Color colour;
    Vec2 pos;

public:
    int calls = 0;
};

struct Case {
    int width, height;
    Color reset;
    uint64_t seed;
};

class CanvasMatchesLiteralRules : public ::testing::TestWithParam<Case> {};

TEST_P(CanvasMatchesLiteralRules, OnRandomTouchesPixelForPixel) {
    const Case& c = GetParam();
    Pair pair(c.width, c.height, c.reset);
    engine::Random rng(c.seed);
    PixelLayer mask = RandomMask(rng, c.width, c.height);
    pair.fast.SetMask(mask);
    pair.slow.maskLayer.SetPixels32(mask.pixels);
    // The canvas keeps a history as the drawing screen's does; it replays to the committed
    // layer whenever that changed.
    StrokeLog history;
    pair.fast.KeepHistory(&history);
    history.Begin(pair.fast.layer1());
    PixelLayer replayed = pair.fast.layer1();
    Session session(pair, rng);
    for (int frame = 0; frame < 4000; ++frame) {
        session.Frame();
        ASSERT_TRUE(Same(pair)) << "frame " << frame << ", call " << session.calls;
        if (pair.fast.layer1().pixels == replayed.pixels) continue;
        replayed = pair.fast.layer1();
        ASSERT_TRUE(history.Replay().pixels == replayed.pixels)
            << "history, frame " << frame << ", call " << session.calls;
    }
    EXPECT_FALSE(history.Overflowed());
}

// The 12 x 9 layer is smaller than the widest brush: its corners are less than 15 pixels apart, so
// a dab of radius 20 on it reaches all of it.
INSTANTIATE_TEST_SUITE_P(
    Layers, CanvasMatchesLiteralRules,
    ::testing::Values(Case{40, 30, Color::Clear(), 1}, Case{33, 47, Color::Clear(), 2},
                      Case{64, 64, Color::Clear(), 3}, Case{12, 9, Color::Clear(), 4},
                      // Clean colours that the merges treat as paint or as eraser everywhere.
                      Case{40, 30, Color(1, 1, 1, 1), 5},
                      Case{40, 30, Color(0.2f, 0.4f, 0.6f, 0.5f), 6},
                      Case{30, 40, Color(0.1f, 0.1f, 0.1f, 0.1f), 7}));


// A merge works only on the stroke pixels painted since the last one; these calls change what
// the earlier strokes, kept in the stroke layer, would merge to, so the next merge must look at
// them all again: a cleared drawing (the fill lesson's retry), a new committed or stroke layer,
// the fill lesson's inked lines, a fill stopped midway.
TEST(CanvasMatchesLiteralRules, AfterCallsThatChangeWhatTheKeptStrokesMergeTo) {
    Pair p(40, 30, Color::Clear());
    int step = 0;
    auto both = [&](auto call) {
        call(p.fast);
        call(p.slow);
        ++step;
        EXPECT_TRUE(Same(p)) << "step " << step;
    };
    auto stroke = [&](Vec2 from, Vec2 to, Color colour) {
        both([&](auto& c) {
            c.firstClick = true;
            c.previous_drag_position = Vec2{};
            c.PenBrush(from, colour, 3);
            c.PenBrush(to, colour, 3);
        });
        both([&](auto& c) {
            c.ApplyLayer2();
            c.MarkDab(to, 4, colour);
        });
    };
    const Color red(1, 0, 0, 1), blue(0, 0, 1, 1), eraser(0, 0, 0, 60 / 255.0f);
    stroke({5, 5}, {30, 8}, red);
    stroke({8, 25}, {8, 3}, blue);
    both([](auto& c) { ClearCommitted(c); });
    stroke({20, 20}, {21, 21}, red);
    stroke({3, 12}, {36, 12}, eraser);
    PixelLayer committed(40, 30, Color32{10, 200, 30, 255});
    both([&](auto& c) {
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, TrackedCanvas>)
            c.SetLayer1(committed);
        else
            c.layer1.SetPixels32(committed.pixels);
    });
    stroke({30, 25}, {35, 20}, blue);
    PixelLayer strokeLayer(40, 30);
    for (int x = 0; x < 40; x += 3) strokeLayer.At(x, x % 30) = Color32{255, 255, 0, 255};
    both([&](auto& c) {
        if constexpr (std::is_same_v<std::decay_t<decltype(c)>, TrackedCanvas>) {
            c.SetLayer2(strokeLayer);
            c.ReadStrokeLayer();
        } else {
            c.layer2.SetPixels32(strokeLayer.pixels);
            c.cur_colors = strokeLayer.pixels;
        }
    });
    stroke({1, 1}, {2, 2}, red);
    // A fill stopped after a pass is merged as a stroke; the next stroke merges after it.
    both([](auto& c) {
        c.MarkDab(Vec2{20, 15}, 4, Color::From32(CurPixel0(c)));
        c.CopyLayer1();
        c.FloodFillArea(20, 15, Color(0, 1, 0, 1), 3);
        c.FloodFillStep();
        c.StopFloodFill();
        c.ApplyLayer2();
    });
    stroke({10, 10}, {12, 28}, blue);
    // A fill over a stroke, stopped and merged: cur_colors still holds the stroke there, which
    // a dab then writes back for the next merge.
    stroke({4, 20}, {36, 20}, red);
    both([](auto& c) {
        c.firstClick = true;
        c.CopyLayer1();
        c.FloodFillArea(20, 20, Color(0, 1, 0, 1), 3);
        c.FloodFillStep();
        c.StopFloodFill();
        c.ApplyLayer2();
    });
    both([](auto& c) {
        c.MarkDab(Vec2{2, 2}, 1, Color(0, 0, 1, 1));
        c.ApplyLayer2();
    });
}

// Fills among lines that leave diagonal gaps (one-pixel diagonals, broken segments, the needle
// on a line) and patches of paint, on layers wide enough for the disc to grow past them: the
// canvas's fill matches the literal one after every pass.
PixelLayer LineMaze(engine::Random& rng, int w, int h, int lines) {
    PixelLayer mask(w, h);
    for (int i = 0; i < lines; ++i) {
        int x = rng.Range(0, w), y = rng.Range(0, h);
        int dx = rng.Range(-1, 2), dy = rng.Range(-1, 2);
        // A line with no direction would stay on its first pixel, so it is made to run to the
        // right.
        if (dx == 0 && dy == 0) dx = 1;
        for (int step = rng.Range(4, w); step > 0 && mask.Contains(x, y); --step) {
            if (rng.Range(0, 9) != 0) mask.At(x, y) = MASK_COLORS[1];  // now and then a gap
            x += dx;
            y += dy;
        }
    }
    return mask;
}

struct FillCase {
    int width, height, lines;
    uint64_t seed;
};

class FillMatchesLiteralRules : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillMatchesLiteralRules, AfterEveryPass) {
    const FillCase& c = GetParam();
    engine::Random rng(c.seed);
    for (int round = 0; round < 6; ++round) {
        Pair pair(c.width, c.height, Color::Clear());
        PixelLayer mask = LineMaze(rng, c.width, c.height, c.lines);
        pair.fast.SetMask(mask);
        pair.slow.maskLayer.SetPixels32(mask.pixels);
        // Committed paint for the fill to stop at, seeded into the stroke layer.
        for (int blot = 0; blot < 3; ++blot) {
            Vec2 at(static_cast<float>(rng.Range(0, c.width)),
                    static_cast<float>(rng.Range(0, c.height)));
            int r = rng.Range(1, 6);
            auto paint = [&](auto& canvas) {
                // Cleared so that the dab starts a stroke of its own and does not join up with the
                // blot before.
                canvas.previous_drag_position = Vec2{};
                canvas.PenBrush(at, Color(1, 0, 0, 1), r);
                canvas.ApplyLayer2();
            };
            paint(pair.fast);
            paint(pair.slow);
        }
        int x = rng.Range(0, c.width), y = rng.Range(0, c.height);
        // Rounds 0 and 3 put the needle on the first line pixel in index order; in a mask without
        // one the random point stays.
        if (round % 3 == 0) {
            // The needle on a line.
            for (size_t i = 0; i < mask.pixels.size(); ++i) {
                if (mask.pixels[i] == MASK_COLORS[1]) {
                    x = static_cast<int>(i % static_cast<size_t>(c.width));
                    y = static_cast<int>(i / static_cast<size_t>(c.width));
                    break;
                }
            }
        }
        auto start = [&](auto& canvas) {
            canvas.firstClick = true;
            canvas.CopyLayer1();
            canvas.FloodFillArea(x, y, Color(0, 0, 1, 1), 2);
        };
        start(pair.fast);
        start(pair.slow);
        ASSERT_TRUE(Same(pair)) << "round " << round << ", first pass from " << x << ", " << y;
        // The disc's radius grows by 3 a pass, so a layer 96 wide gets 33 passes and 99 pixels of
        // growth, more than its width.
        for (int pass = 1; pass <= c.width / 3 + 1; ++pass) {
            pair.fast.FloodFillStep();
            pair.slow.FloodFillStep();
            ASSERT_TRUE(Same(pair)) << "round " << round << ", pass " << pass << " from " << x
                                    << ", " << y;
        }
    }
}

// Each case runs six mazes from one seed, from 4 lines on a 48 x 48 layer to 60 on a 70 x 110 one.
INSTANTIATE_TEST_SUITE_P(Mazes, FillMatchesLiteralRules,
                         ::testing::Values(FillCase{96, 80, 12, 11}, FillCase{120, 64, 30, 12},
                                           FillCase{70, 110, 60, 13}, FillCase{48, 48, 4, 14}));

// A full-size layer, so the disc grows to its largest radii: a ring of lines around a shape
// with a one-pixel gap on its right, the needle outside it near a corner. The fill spreads
// around the ring for most of its passes and slips in through the gap late; it matches the
// literal one after every pass.
TEST(FillMatchesLiteralRules, AroundAGappedRingFromACorner) {
    constexpr int side = 512;
    PixelLayer mask(side, side);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const int d2 = (x - 256) * (x - 256) + (y - 256) * (y - 256);
            if (d2 <= 120 * 120) mask.At(x, y) = MASK_COLORS[0];
            if (d2 > 120 * 120 && d2 <= 124 * 124 && y != 256) mask.At(x, y) = MASK_COLORS[1];
        }
    }
    Pair pair(side, side, Color::Clear());
    pair.fast.SetMask(mask);
    pair.slow.maskLayer.SetPixels32(mask.pixels);
    pair.fast.FloodFillArea(40, 40, Color(0, 0, 1, 1), 20);
    pair.slow.FloodFillArea(40, 40, Color(0, 0, 1, 1), 20);
    ASSERT_TRUE(Same(pair)) << "first pass";
    for (int pass = 1; !pair.fast.FloodFillEnded(); ++pass) {
        pair.fast.FloodFillStep();
        pair.slow.FloodFillStep();
        ASSERT_TRUE(Same(pair)) << "pass " << pass;
    }
    // The gap let the fill inside the ring.
    EXPECT_EQ(pair.fast.layer2().At(256, 256), ColourRules::ToByteColour(Color(0, 0, 1, 1)));
}

}  // namespace
}  // namespace Penwork
