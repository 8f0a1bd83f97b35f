// The stroke log: a drawing's committed layer, change by change, replayed pixel for pixel,
// bounded in size, and refused when its bytes are damaged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/StrokeLog.h"
#include "game/drawing/TestColours.h"

namespace Penwork {
namespace {

using testcolours::Black;
const Color Red(1, 0, 0, 1);
using testcolours::Eraser;

// Strokes, an erase and a fill through the canvas, logged at every commit as the scene logs
// them.
struct Drawing {
    Canvas canvas{64, 48};
    StrokeLog log;
    std::vector<PixelLayer> afterEach;
    Drawing() {
        canvas.firstClick = false;
        canvas.startedPenwork = true;
        // The log needs the starting picture before the first change, because Replay(0) has to
        // give it back.
        log.Begin(canvas.layer1());
    }
    // Joins the regions changed by the pen and by the commit, logs the committed part, and keeps a
    // full copy of the layer, so afterEach[i] is the picture that Replay(i + 1) must return.
    void Commit(LayerChanges changes) {
        changes.Add(canvas.ApplyLayer2());
        log.Record(canvas.layer1(), changes.committed);
        afterEach.push_back(canvas.layer1());
    }
    void Line(engine::Vec2 from, engine::Vec2 to, int width, Color colour) {
        LayerChanges changes = canvas.PenBrush(from, colour, width);
        changes.Add(canvas.PenBrush(to, colour, width));
        // Without this the next Line would be joined to the end of this one.
        canvas.previous_drag_position = {};
        Commit(changes);
    }
};

TEST(StrokeLog, ReplayGivesBackEveryStageOfTheDrawingPixelForPixel) {
    Drawing d;
    d.Line({5, 5}, {50, 10}, 3, Black);
    d.Line({10, 40}, {10, 5}, 2, Red);
    d.Line({5, 8}, {30, 8}, 4, Eraser);
    // A fill of a closed box, grown past the layer's width and kept as a lift keeps it.
    d.Line({30, 20}, {50, 20}, 1, Black);
    d.Line({50, 20}, {50, 40}, 1, Black);
    d.Line({50, 40}, {30, 40}, 1, Black);
    d.Line({30, 40}, {30, 20}, 1, Black);
    // Copies the committed lines into the stroke layer first, so the box can bound the fill and
    // CommitFill keeps the lines.
    LayerChanges fill = d.canvas.CopyLayer1();
    fill.Add(d.canvas.FloodFillArea(40, 30, Red, 20));
    // Going by LiteralCanvas's steps, the radius reaches 5 + 3 * 25 = 80, more than the width of
    // 64, so the fill runs to its end.
    for (int pass = 0; pass < 25; ++pass) fill.Add(d.canvas.FloodFillStep());
    fill.Add(d.canvas.CommitFill());
    // Recorded by hand because CommitFill, not ApplyLayer2, puts a fill on the committed layer.
    d.log.Record(d.canvas.layer1(), fill.committed);
    d.afterEach.push_back(d.canvas.layer1());

    // Seven lines and one fill must give eight entries; otherwise the index pairs below would not
    // match.
    ASSERT_EQ(d.log.Entries(), static_cast<int>(d.afterEach.size()));
    for (int i = 0; i < d.log.Entries(); ++i)
        EXPECT_TRUE(d.log.Replay(i + 1).pixels == d.afterEach[static_cast<size_t>(i)].pixels)
            << "after change " << i + 1;
    EXPECT_TRUE(d.log.Replay(0).pixels == PixelLayer(64, 48).pixels);

    // The file form gives back the same history.
    std::string error;
    std::optional<StrokeLog> read = StrokeLog::Decode(d.log.Encode(), error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->Entries(), d.log.Entries());
    EXPECT_TRUE(read->Replay().pixels == d.canvas.layer1().pixels);
    // Eight raw pictures of 64 by 48 at four bytes a pixel would take 98304 bytes, so the log must
    // hold far less than whole pictures.
    EXPECT_LT(d.log.Bytes(), 4000u);
}

TEST(StrokeLog, ALongDrawingStaysInBoundAndStillEndsOnTheFinalPicture) {
    // The fixed seed keeps the strokes the same on each run, so a failure can be repeated.
    engine::Random rng(5);
    Canvas canvas(512, 512);
    canvas.firstClick = false;
    canvas.startedPenwork = true;
    StrokeLog log;
    log.Begin(canvas.layer1());
    const Color inks[] = {Black, Red, Color(0, 0.4f, 1, 1), Eraser};
    for (int stroke = 0; stroke < 3000; ++stroke) {
        LayerChanges changes;
        // The upper end of Range has to be exclusive here, as there are four inks.
        Color ink = inks[rng.Range(0, 4)];
        for (int dab = 0; dab < 4; ++dab)
            changes.Add(canvas.PenBrush({static_cast<float>(rng.Range(0, 512)),
                                         static_cast<float>(rng.Range(0, 512))},
                                        ink, rng.Range(1, 6)));
        // Cleared after the fourth dab, so the four are joined into one stroke and the next one
        // starts apart.
        canvas.previous_drag_position = {};
        changes.Add(canvas.ApplyLayer2());
        log.Record(canvas.layer1(), changes.committed);
        // Checked after every stroke, because the limit must hold during the drawing and not just
        // at its end.
        ASSERT_LE(log.Bytes(), StrokeLog::MaxBytes) << "stroke " << stroke;
    }
    ASSERT_FALSE(log.Overflowed());
    EXPECT_GT(log.Entries(), 0);
    // Fewer entries than strokes shows that the log gave up separate entries to stay within its
    // limit, while the final replay must still match exactly.
    EXPECT_LT(log.Entries(), 3000);
    EXPECT_TRUE(log.Replay().pixels == canvas.layer1().pixels);
    // The oldest strokes were folded into the first picture.
    EXPECT_FALSE(log.Replay(0).pixels == PixelLayer(512, 512).pixels);
}

// A canvas that keeps the history tells it of every change as the frame procedure makes them:
// strokes drawn over earlier ones (which the release dab writes back into the stroke layer),
// an erase, a fill, a cleared drawing, a new one. The history replays to the committed layer
// after each call, and a merge that changes nothing adds no entry.
TEST(StrokeLog, ACanvasKeepingTheHistoryRecordsEachChangeAsItMakesIt) {
    Canvas canvas(64, 48);
    StrokeLog log;
    canvas.KeepHistory(&log);
    log.Begin(canvas.layer1());
    int calls = 0;
    auto check = [&](const char* what) {
        ++calls;
        EXPECT_TRUE(log.Replay().pixels == canvas.layer1().pixels)
            << what << " (call " << calls << ")";
    };
    // A stroke from its first dab to its release, as the driver calls them.
    auto stroke = [&](std::vector<engine::Vec2> points, int width, Color colour) {
        canvas.firstClick = true;
        canvas.previous_drag_position = {};
        for (engine::Vec2 p : points) canvas.PenBrush(p, colour, width);
        canvas.ApplyLayer2();
        check("merge");
        canvas.MarkDab(points.back(), width + 1, colour);
        canvas.firstClick = true;
        canvas.previous_drag_position = {};
    };
    stroke({{5, 5}, {50, 10}}, 3, Black);
    stroke({{10, 40}, {10, 5}}, 2, Red);
    // The same stroke again commits the wider release dab of the last one; once more, the
    // pixels are as they were, and so is the history.
    stroke({{10, 40}, {10, 5}}, 2, Red);
    const int entries = log.Entries();
    stroke({{10, 40}, {10, 5}}, 2, Red);
    EXPECT_EQ(log.Entries(), entries);
    // Over the earlier ones, and across them with the eraser.
    stroke({{5, 5}, {20, 30}, {40, 30}}, 4, Red);
    stroke({{5, 8}, {30, 8}}, 4, Eraser);
    // The release step running again commits the last dab.
    canvas.ApplyLayer2();
    check("the release dab");
    // A fill, stopped and merged, then one kept as a lift keeps it.
    canvas.MarkDab({40, 30}, 6, Color::From32(canvas.CurCorner()));
    canvas.CopyLayer1();
    canvas.FloodFillArea(40, 30, Black, 5);
    canvas.FloodFillStep();
    canvas.StopFloodFill();
    canvas.ApplyLayer2();
    check("a stopped fill");
    stroke({{30, 20}, {50, 20}, {50, 40}, {30, 40}, {30, 20}}, 1, Black);
    canvas.CopyLayer1();
    canvas.FloodFillArea(40, 30, Red, 20);
    for (int pass = 0; pass < 25; ++pass) canvas.FloodFillStep();
    canvas.CommitFill();
    check("a fill");
    stroke({{20, 20}, {25, 44}}, 2, Black);
    // The fill lesson's retry clears the drawing; the stroke layer keeps the strokes, which
    // the next merge commits again.
    canvas.ClearLayer1();
    check("a cleared drawing");
    stroke({{2, 2}, {3, 3}}, 1, Black);
    PixelLayer saved(64, 48, Color32{1, 2, 3, 255});
    canvas.SetLayer1(saved);
    check("a new drawing");
    stroke({{8, 8}, {30, 30}}, 3, Red);
    canvas.ResetCanvas();
    check("a reset");
    stroke({{8, 8}, {30, 30}}, 3, Red);
    EXPECT_FALSE(log.Overflowed());
}

// Stretches of rows that are not listed upward, one each, are a fault of the caller: the
// history stops, with one line, rather than go on to another picture.
TEST(StrokeLog, StretchesOutOfOrderStopTheHistory) {
    Canvas canvas(16, 16);
    StrokeLog log;
    log.Begin(canvas.layer1());
    std::vector<std::string> errors;
    int listener = engine::Log::AddListener([&](engine::LogKind kind, const std::string& text) {
        if (kind == engine::LogKind::Error) errors.push_back(text);
    });
    log.Record(canvas.layer1(), std::vector<StrokeLog::RowSpan>{{5, 0, 4}, {3, 0, 4}});
    engine::Log::RemoveListener(listener);
    EXPECT_TRUE(log.Overflowed());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(log.Encode().empty());
}

TEST(StrokeLog, DamagedBytesAreRefusedWithOneReason) {
    Drawing d;
    d.Line({5, 5}, {50, 10}, 3, Black);
    d.Line({10, 40}, {10, 5}, 2, Red);
    const std::vector<uint8_t> good = d.log.Encode();
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    // Three missing bytes cut into the last of the two entries, so the reason names entry 2.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> badMagic = good;
    badMagic[0] = 'X';
    std::vector<uint8_t> future = good;
    // The byte at index 4 holds the format number, and the reason quotes the 9 put there.
    future[4] = 9;
    std::vector<uint8_t> trailing = good;
    trailing.push_back(0);
    // The width shrunk to 2: the runs leave the picture.
    std::vector<uint8_t> narrow = good;
    // The first entry already reaches beyond a width of 2, so decoding stops there and names entry
    // 1.
    narrow[5] = 2;
    const Case cases[] = {
        {"empty", {}, "not a stroke log"},
        {"bad magic", badMagic, "not a stroke log"},
        {"future format", future, "stroke log format 9 is not known"},
        {"truncated", truncated, "the stroke log's entry 2 is damaged"},
        {"trailing", trailing, "the stroke log has bytes after its last entry"},
        {"narrow", narrow, "the stroke log's entry 1 is damaged"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(StrokeLog::Decode(c.bytes, error)) << c.what;
        // The whole text is compared, so a reworded reason in Decode must be changed here too.
        EXPECT_EQ(error, c.reason) << c.what;
    }
}

}  // namespace
}  // namespace Penwork
