// The checker's rules on tiny pictures: the neighbourhood and its edges, colours and alpha
// thresholds, the two denominators, the scores that are not numbers, refusals, the stepping,
// and checks that overlap. Every score is taken from the game's checker and from the literal
// one, which must agree to the bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/scoring/CompletitionCheck.h"
#include "game/scoring/CompletitionChecker.h"
#include "game/scoring/TattooReference.h"
#include "tests/game/scoring/LiteralChecker.h"
#include "tests/game/scoring/Picture.h"

namespace game {
namespace {

using engine::Color32;
using scoringtest::LiteralChecker;
using scoringtest::Bits;
using scoringtest::Picture;

// These three are exact palette entries (0, 2 and 9), so a pixel in one of them always has a
// palette colour to match.
constexpr Color32 black{0, 0, 0, 255};
constexpr Color32 red{255, 0, 0, 255};
constexpr Color32 orange{253, 130, 0, 255};
constexpr float nan = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();

// Runs the check to its end; a check that does not end within its 33 frames fails the test.
float RunToEnd(CompletitionCheck& check) {
    // Begin counts as frame 1, so at most 32 steps are made and a check that never ends cannot
    // hang the test.
    for (int frame = 1; frame < 33 && !check.Done(); ++frame) check.Step();
    EXPECT_TRUE(check.Done());
    return check.Score();
}

float LiteralScore(const Picture& tattoo, const Picture& drawing, bool checkAll) {
    LiteralChecker literal;
    literal.Begin(tattoo.View(), drawing.View(), checkAll);
    while (!literal.Done()) literal.Step();
    return literal.Score();
}

// Most score tests go through here, so each of their expected values is also a comparison with the
// literal rules.
float ScoreOf(const Picture& tattoo, const Picture& drawing, bool checkAll) {
    CompletitionCheck check;
    check.Begin(tattoo.View(), drawing.View(), checkAll);
    float score = RunToEnd(check);
    float literal = LiteralScore(tattoo, drawing, checkAll);
    EXPECT_EQ(Bits(score), Bits(literal)) << "fast " << score << ", literal " << literal;
    return score;
}

void ExpectScore(float expected, float actual) {
    // NaN is unequal even to itself, so it needs its own branch. Infinities compare as usual.
    if (std::isnan(expected))
        EXPECT_TRUE(std::isnan(actual)) << actual;
    else
        EXPECT_EQ(expected, actual);
}

// Collects the error lines logged during its lifetime, so a fresh one in each block counts only
// that block's errors.
class ErrorLines {
public:
    ErrorLines() {
        id = engine::Log::AddListener([this](engine::LogKind kind, const std::string& text) {
            if (kind == engine::LogKind::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() { engine::Log::RemoveListener(id); }
    // The listener holds this object's address and the destructor removes it by id, so a copy
    // would remove the same listener twice.
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;
    std::vector<std::string> lines;

private:
    int id = 0;
};

TEST(CompletitionChecker, PaletteHoldsTheTwelveTattooColoursInSelectionOrder) {
    const Color32 bytes[12] = {{0, 0, 0, 255},     {0, 90, 255, 255},    {255, 0, 0, 255},
                               {130, 0, 243, 255}, {255, 242, 0, 255},   {174, 174, 174, 255},
                               {1, 242, 0, 255},   {252, 252, 252, 255}, {3, 233, 197, 255},
                               {253, 130, 0, 255}, {255, 78, 189, 255},  {159, 75, 21, 255}};
    // Order matters as well as content, because other tests pick colours by index, such as entry 2
    // for red.
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(CompletitionChecker::availableColors[k], engine::Color::From32(bytes[k]))
            << "entry " << k;
}

TEST(CompletitionChecker, ColourComparisonIsInclusivePerChannelAndIgnoresAlpha) {
    engine::Color a{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_TRUE(CompletitionChecker::IsColorEqual(a, {0.5f, 0.5f, 0.5f, 0.0f}, 0.1f));
    // 0.25 and 0.5 are exact in binary, so the difference equals the tolerance with no rounding
    // and truly tests the inclusive edge.
    EXPECT_TRUE(CompletitionChecker::IsColorEqual(a, {0.5f, 0.25f, 0.5f}, 0.25f));
    EXPECT_FALSE(CompletitionChecker::IsColorEqual(a, {0.5f, 0.5f, 0.75f}, 0.2f));
    EXPECT_FALSE(CompletitionChecker::IsColorEqual(a, {0.2f, 0.5f, 0.5f}, 0.2f));
}

// One red tattoo pixel at (30, 30) and one red drawn pixel at (30 + dx, 30 + dy), scored by
// precision: 100 when the drawn pixel finds the tattoo pixel in its neighbourhood, -50 if not.
struct OffsetCase {
    int dx, dy;
    bool matches;
};

// The offset is the drawn pixel's place relative to the tattoo pixel, so the signs look reversed:
// drawn at x = 33 it looks three to the left and finds x = 30, while drawn at x = 27 it would have
// to look three to the right and misses.
TEST(CompletitionChecker, NeighbourhoodReachesThreeLeftAndDownButTwoRightAndUp) {
    const OffsetCase cases[] = {
        {0, 0, true},   {3, 0, true},    {-2, 0, true},  {-3, 0, false}, {4, 0, false},
        {0, 3, true},   {0, -2, true},   {0, -3, false}, {0, 4, false},  {3, 3, true},
        {-2, -2, true}, {-3, -3, false}, {3, -2, true},  {-2, 3, true},  {3, -3, false},
    };
    for (const OffsetCase& c : cases) {
        Picture tattoo(64, 64), drawing(64, 64);
        tattoo.At(30, 30) = red;
        drawing.At(30 + c.dx, 30 + c.dy) = red;
        // With one drawn pixel the divisor is 1, so a match gives 1 / 1 * 100 and a miss -0.5 / 1
        // * 100.
        EXPECT_EQ(c.matches ? 100.0f : -50.0f, ScoreOf(tattoo, drawing, false))
            << "drawn at offset " << c.dx << ", " << c.dy;
    }
}

// A tattoo pixel at (tx, ty) and a drawn pixel of the same colour at (x, y).
struct EdgeCase {
    int tx, ty, x, y;
    bool matches;
};

// What counts is the row of the drawn pixel, not of the tattoo pixel: a tattoo pixel in row 0 is
// still found by a drawn pixel in row 3, whose reach ends exactly there. The left, right and top
// edges have no such rule, so a pixel at x = 0 or y = 63 matches itself.
TEST(CompletitionChecker, BottomThreeRowsNeverMatchWhileOtherEdgesDo) {
    const EdgeCase cases[] = {
        {10, 0, 10, 0, false},  {10, 1, 10, 1, false}, {10, 2, 10, 2, false},
        {10, 3, 10, 3, true},   {10, 0, 10, 3, true},  {10, 2, 10, 4, true},
        {10, 63, 10, 63, true}, {0, 20, 0, 20, true},  {63, 20, 63, 20, true},
        {63, 63, 62, 61, true}, {0, 3, 2, 3, true},
    };
    for (const EdgeCase& c : cases) {
        Picture tattoo(64, 64), drawing(64, 64);
        tattoo.At(c.tx, c.ty) = black;
        drawing.At(c.x, c.y) = black;
        EXPECT_EQ(c.matches ? 100.0f : -50.0f, ScoreOf(tattoo, drawing, false))
            << "tattoo at " << c.tx << ", " << c.ty << ", drawn at " << c.x << ", " << c.y;
    }
}

// A tattoo pixel and a drawn pixel at (20, 20), scored by precision.
struct ColourCase {
    const char* what;
    Color32 tattoo, drawn;
    float score;
};

// Tattoo and drawing are each held against the palette, not merely against each other. That is why
// an identical off-palette pair scores -50, while two different shades that both lie within 25
// steps of red score 100.
TEST(CompletitionChecker, DrawnPixelMatchesOnlyTheSamePaletteColourWithinTolerance) {
    // The tolerance of 0.1 is 25.5 byte steps, so 25 passes and 26 fails. For alpha the edge falls
    // between 229 and 230.
    const ColourCase cases[] = {
        {"same palette colour", red, red, 100},
        {"red over orange", orange, red, -50},
        {"25 steps off red, inside the tolerance", red, {230, 25, 25, 255}, 100},
        {"26 steps off red, outside the tolerance", red, {229, 0, 0, 255}, -50},
        {"both near red but apart", {230, 0, 0, 255}, {255, 25, 0, 255}, 100},
        {"off the palette, covering it exactly", {128, 60, 200, 255}, {128, 60, 200, 255}, -50},
        {"drawn alpha just above the threshold", red, {255, 0, 0, 230}, 100},
        {"drawn alpha just below: not drawn at all", red, {255, 0, 0, 229}, nan},
        {"tattoo alpha just above the threshold", {255, 0, 0, 230}, red, 100},
        {"tattoo alpha just below: not searched", {255, 0, 0, 229}, red, -50},
    };
    for (const ColourCase& c : cases) {
        Picture tattoo(64, 64), drawing(64, 64);
        tattoo.At(20, 20) = c.tattoo;
        drawing.At(20, 20) = c.drawn;
        // Names the case in any failure, including one raised inside ScoreOf.
        SCOPED_TRACE(c.what);
        ExpectScore(c.score, ScoreOf(tattoo, drawing, false));
    }
}

TEST(CompletitionChecker, WholeTattooDividesByTattooPixelsAndPrecisionByDrawnPixels) {
    // Three tattoo pixels (one of them barely opaque, one not opaque enough to count), one
    // drawn pixel on the tattoo and one far from it: +1 - 0.5.
    Picture tattoo(64, 64), drawing(64, 64);
    tattoo.At(10, 10) = black;
    tattoo.At(20, 10) = {0, 0, 0, 230};
    tattoo.At(30, 10) = black;
    tattoo.At(40, 10) = {0, 0, 0, 229};
    drawing.At(10, 10) = black;
    drawing.At(50, 50) = black;
    // The comparison is exact, so the expected value divides first and then multiplies; 50 / 3
    // could round to a different float. The 3 is the tattoo pixels at alpha 255, 230 and 255,
    // without the one at 229.
    EXPECT_EQ(0.5f / 3.0f * 100.0f, ScoreOf(tattoo, drawing, true));
    EXPECT_EQ(0.5f / 2.0f * 100.0f, ScoreOf(tattoo, drawing, false));
}

TEST(CompletitionChecker, RemainderOutsideTheBlocksIsSearchedButNeverCounted) {
    // 100 x 70 gives one block; the pixels right of column 63 and above row 63 are not
    // scanned, yet a tattoo pixel there still lies in a scanned pixel's neighbourhood.
    Picture tattoo(100, 70), drawing(100, 70);
    tattoo.At(10, 10) = black;
    tattoo.At(65, 20) = black;
    tattoo.At(10, 66) = black;
    // Column 63 is the last one scanned, and its reach of two to the right finds the tattoo pixel
    // at x = 65.
    drawing.At(63, 20) = black;
    // This pixel and the next are wrong in colour but outside the scan; counting either would take
    // off 0.5 and pull both scores below 100.
    drawing.At(80, 30) = red;
    drawing.At(10, 68) = red;
    // Only the tattoo pixel at (10, 10) is in the divisor and only the drawn pixel at (63, 20)
    // scores, so both modes give 1 / 1.
    EXPECT_EQ(100.0f, ScoreOf(tattoo, drawing, true));
    EXPECT_EQ(100.0f, ScoreOf(tattoo, drawing, false));

    CompletitionCheck check;
    check.Begin(tattoo.View(), drawing.View(), true);
    RunToEnd(check);
    EXPECT_EQ(64 * 64, check.PixelCount());
}

struct NothingCountsCase {
    const char* what;
    bool tattooPixel, rightPixel, wrongPixel, checkAll;
    float score;
};

// The division is left to floating point: 0 / 1 is 0, 0 / 0 is NaN and -0.5 / 0 is minus infinity.
// Code that uses a score has to expect all of these.
TEST(CompletitionChecker, ScoresWithNothingToDivideByAreNotNumbersOrInfinite) {
    const NothingCountsCase cases[] = {
        {"empty drawing of a tattoo, whole tattoo", true, false, false, true, 0},
        {"empty drawing, precision", true, false, false, false, nan},
        {"empty drawing of an empty tattoo", false, false, false, true, nan},
        {"a wrong pixel on an empty tattoo", false, false, true, true, -inf},
        {"a wrong pixel, precision", false, false, true, false, -50},
        {"a right pixel, precision", true, true, false, false, 100},
    };
    for (const NothingCountsCase& c : cases) {
        Picture tattoo(64, 64), drawing(64, 64);
        if (c.tattooPixel) tattoo.At(30, 30) = red;
        if (c.rightPixel) drawing.At(30, 30) = red;
        // Black on the red pixel's spot is a palette colour but the wrong one, so it costs 0.5
        // whether or not a tattoo pixel lies there.
        if (c.wrongPixel) drawing.At(30, 30) = black;
        SCOPED_TRACE(c.what);
        ExpectScore(c.score, ScoreOf(tattoo, drawing, c.checkAll));
    }
}

// A width of 63 holds no whole block, however tall the picture is. Such a check is accepted, so
// Begin returns true and Refused stays false, yet its score is NaN just like a refused one; only
// Refused tells them apart.
TEST(CompletitionChecker, TattooSmallerThanOneBlockEndsAtOnceWithNothingCounted) {
    Picture tattoo(63, 200), drawing(63, 200);
    tattoo.Fill(0, 0, 63, 200, red);
    drawing.Fill(0, 0, 63, 200, red);
    CompletitionCheck check;
    EXPECT_TRUE(check.Begin(tattoo.View(), drawing.View(), true));
    EXPECT_TRUE(check.Done());
    EXPECT_FALSE(check.Refused());
    EXPECT_EQ(0, check.PixelCount());
    EXPECT_TRUE(std::isnan(check.Score()));
    EXPECT_TRUE(std::isnan(LiteralScore(tattoo, drawing, true)));
}

TEST(CompletitionChecker, PicturesOfDifferentSizesAreRefusedWithOneLogLine) {
    // One differs by a single row and the other by a whole block, so sizes must be equal and not
    // just hold the same blocks.
    Picture tattoo(64, 64), taller(64, 65), wider(128, 64);
    tattoo.Fill(0, 0, 64, 64, red);
    taller.Fill(0, 0, 64, 65, red);
    for (const Picture* drawing : {&taller, &wider}) {
        ErrorLines errors;
        CompletitionCheck check;
        EXPECT_FALSE(check.Begin(tattoo.View(), drawing->View(), true));
        EXPECT_TRUE(check.Done());
        EXPECT_TRUE(check.Refused());
        EXPECT_TRUE(std::isnan(check.Score()));
        // Stepping a refused check must do nothing, so a caller may go on stepping without looking
        // at Refused.
        check.Step();
        EXPECT_EQ(0, check.PixelCount());
        ASSERT_EQ(1u, errors.lines.size());
        EXPECT_NE(std::string::npos, errors.lines[0].find("differ in size")) << errors.lines[0];
    }
}

TEST(CompletitionChecker, MissingPicturesAreRefusedWithoutReadingThem) {
    Picture drawing(64, 64);
    // A valid reference, so that in the second block the missing drawing is the only cause for
    // refusal.
    auto tattoo = TattooReference::Prepare(drawing.View());
    {
        ErrorLines errors;
        CompletitionCheck check;
        EXPECT_FALSE(check.Begin(nullptr, drawing.View(), true));
        EXPECT_TRUE(check.Refused());
        EXPECT_EQ(1u, errors.lines.size());
    }
    {
        ErrorLines errors;
        CompletitionCheck check;
        EXPECT_FALSE(check.Begin(tattoo, PixelView{64, 64, nullptr}, true));
        EXPECT_TRUE(check.Refused());
        ASSERT_EQ(1u, errors.lines.size());
        EXPECT_NE(std::string::npos, errors.lines[0].find("no pixels")) << errors.lines[0];
    }
    {
        ErrorLines errors;
        // Prepare reports missing pixels by returning null with one log line, and the first block
        // shows that Begin then refuses a null reference.
        EXPECT_EQ(nullptr, TattooReference::Prepare(PixelView{64, 64, nullptr}));
        EXPECT_EQ(1u, errors.lines.size());
    }
}

// A block has 64 columns. Begin visits one, the next 31 steps two each, and the last step the one
// left over: 1 + 62 + 1 = 64, over 33 frames.
TEST(CompletitionChecker, CheckSpansThirtyThreeFramesAdvancingTwoColumnsAFrame) {
    Picture tattoo(128, 192), drawing(128, 192);
    const int blocks = 2 * 3;
    CompletitionCheck check;
    check.Begin(tattoo.View(), drawing.View(), true);
    EXPECT_EQ(blocks * 64, check.PixelCount());
    for (int step = 1; step < 32; ++step) {
        check.Step();
        // With 6 blocks a column is 384 pixels, so the count is 1152 after step 1 and 24192 after
        // step 31, one column short of 24576.
        EXPECT_EQ(blocks * 64 * (2 * step + 1), check.PixelCount());
        EXPECT_FALSE(check.Done()) << "step " << step;
        // No partial score is given out; it stays NaN until the check is done.
        EXPECT_TRUE(std::isnan(check.Score()));
    }
    check.Step();
    EXPECT_TRUE(check.Done());
    EXPECT_EQ(128 * 192, check.PixelCount());
    // A further step after the end must change nothing, which the overlapping checks below rely
    // on.
    check.Step();
    EXPECT_EQ(128 * 192, check.PixelCount());
}

// Three checks at different stages share one prepared tattoo, so any progress kept outside the
// check objects would mix up their scores.
TEST(CompletitionChecker, OverlappingChecksEachScoreTheirOwnPictures) {
    Picture tattoo(128, 128);
    tattoo.Fill(20, 20, 100, 100, red);
    Picture exact = tattoo, half(128, 128), wrong(128, 128);
    half.Fill(20, 20, 100, 60, red);
    wrong.Fill(20, 20, 100, 100, black);
    auto reference = TattooReference::Prepare(tattoo.View());

    // The final check starts while the five-second one and the live one are under way.
    CompletitionCheck fiveSecond =
        CompletitionChecker::CheckCompletition(reference, half.View(), true);
    fiveSecond.Step();
    CompletitionCheck live = CompletitionChecker::CheckCompletition(reference, wrong.View(), false);
    for (int i = 0; i < 10; ++i) {
        fiveSecond.Step();
        live.Step();
    }
    CompletitionCheck final = CompletitionChecker::CheckCompletition(reference, exact.View(), true);
    // The test drops its own handle while all three checks are unfinished, so they must keep what
    // they need of the tattoo themselves. The pictures stay alive to the end of the test.
    reference.reset();
    // Forty steps are more than the 32 that the newest check needs, and the older two finish
    // earlier and idle.
    for (int i = 0; i < 40; ++i) {
        fiveSecond.Step();
        live.Step();
        final.Step();
    }
    // Half covers 40 of the tattoo's 80 rows, so this is 3200 / 6400 * 100 = 50, worked out afresh
    // by a check that runs alone.
    EXPECT_EQ(ScoreOf(tattoo, half, true), fiveSecond.Score());
    // Every drawn pixel is black on red, and in precision mode the divisor is that same number of
    // pixels, so the score is -50 whatever the size.
    EXPECT_EQ(-50.0f, live.Score());
    EXPECT_EQ(100.0f, final.Score());
}

}  // namespace
}  // namespace game
