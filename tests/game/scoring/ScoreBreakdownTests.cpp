// The breakdown classes pixels with the checker's own test, so its counts must give back the
// check's score to the bit, and each class must be the one a player would name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "game/scoring/CompletitionCheck.h"
#include "game/scoring/CompletitionChecker.h"
#include "game/scoring/ScoreBreakdown.h"
#include "game/scoring/TattooReference.h"
#include "tests/game/scoring/Picture.h"

namespace game {
namespace {

using engine::Color32;
using scoringtest::Bits;
using scoringtest::Picture;

Color32 Ink(int index) { return CompletitionChecker::availableColors[index].To32(); }

float CheckScore(const std::shared_ptr<const TattooReference>& reference, const Picture& drawing,
                 bool checkAll) {
    CompletitionCheck check;
    check.Begin(reference, drawing.View(), checkAll);
    while (!check.Done()) check.Step();
    return check.Score();
}

// Matched pixels whose reference pixel is opaque (alpha strictly above 0.9 x 255).
int64_t MatchedOnTattoo(const ScoreBreakdown& breakdown, const Picture& tattoo) {
    int64_t on = 0;
    for (int y = 0; y < tattoo.height; ++y)
        for (int x = 0; x < tattoo.width; ++x)
            on += breakdown.At(x, y) == PixelClass::Matched &&
                  tattoo.pixels[x + y * tattoo.width].a > 229;
    return on;
}

// Blobs of palette inks, some nudged past the tolerance, some off the palette, with alphas
// either side of the threshold, over a shifted copy of the tattoo.
struct Fixtures {
    std::mt19937 random{20261224u};
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }
    Color32 Colour() {
        Color32 c = Ink(Int(0, 11));
        if (Int(0, 3) == 0) c.g = static_cast<uint8_t>(std::min(255, c.g + Int(0, 40)));
        if (Int(0, 9) == 0) c = {static_cast<uint8_t>(Int(0, 255)), 7, 99, 255};
        const uint8_t alphas[] = {255, 255, 230, 229, 0};
        c.a = alphas[Int(0, 4)];
        return c;
    }
    void Blobs(Picture& p, int count, int size) {
        for (int i = 0; i < count; ++i) {
            int x = Int(-4, p.width), y = Int(-4, p.height);
            p.Fill(x, y, x + Int(1, size), y + Int(1, size), Colour());
        }
    }
    Picture Drawing(const Picture& tattoo) {
        Picture p(tattoo.width, tattoo.height);
        int dx = Int(-3, 3), dy = Int(-3, 3);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (x - dx >= 0 && y - dy >= 0 && x - dx < p.width && y - dy < p.height &&
                    Int(0, 9) != 0)
                    p.At(x, y) = tattoo.pixels[(x - dx) + (y - dy) * p.width];
        Blobs(p, 25, 14);
        return p;
    }
};

// The check's score and its breakdown when the check classes the pixels as it goes, as the
// final check does.
float CheckScoreWithBreakdown(const std::shared_ptr<const TattooReference>& reference,
                              const Picture& drawing, bool checkAll, ScoreBreakdown& breakdown) {
    CompletitionCheck check;
    check.Begin(reference, drawing.View(), checkAll, &breakdown);
    while (!check.Done()) check.Step();
    return check.Score();
}

TEST(ScoreBreakdown, CountsGiveBackTheChecksScoreBitForBit) {
    const int sizes[][2] = {{64, 64}, {130, 70}, {192, 128}, {63, 90}, {512, 512}};
    Fixtures fixtures;
    for (const auto& size : sizes) {
        for (int round = 0; round < 3; ++round) {
            Picture tattoo(size[0], size[1]);
            fixtures.Blobs(tattoo, 14, 50);
            Picture drawing = fixtures.Drawing(tattoo);
            auto reference = TattooReference::Prepare(tattoo.View());
            for (bool checkAll : {true, false}) {
                SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]) + " round " +
                             std::to_string(round) + (checkAll ? " whole" : " drawn"));
                ScoreBreakdown breakdown;
                const float score =
                    CheckScoreWithBreakdown(reference, drawing, checkAll, breakdown);
                ASSERT_TRUE(breakdown.Valid());
                EXPECT_EQ(Bits(score), Bits(breakdown.Score()))
                    << "check " << score << ", breakdown " << breakdown.Score();
                // Classing the pixels changes nothing in the score.
                EXPECT_EQ(Bits(score), Bits(CheckScore(reference, drawing, checkAll)));
                EXPECT_EQ(breakdown.TattooPixels(), reference->ScannedOpaque());
                EXPECT_EQ(breakdown.TattooPixels(), breakdown.Count(PixelClass::Bare) +
                                                        breakdown.Count(PixelClass::WrongInk) +
                                                        MatchedOnTattoo(breakdown, tattoo));
                // The check's pass and a pass of its own class every pixel alike.
                ScoreBreakdown alone =
                    ScoreBreakdown::Classify(*reference, drawing.View(), checkAll);
                for (int c = 0; c < ScoreBreakdown::classCount; ++c)
                    EXPECT_EQ(alone.Count(static_cast<PixelClass>(c)),
                              breakdown.Count(static_cast<PixelClass>(c)));
                int differ = 0;
                for (int y = 0; y < size[1]; ++y)
                    for (int x = 0; x < size[0]; ++x)
                        differ += alone.At(x, y) != breakdown.At(x, y);
                EXPECT_EQ(differ, 0);
            }
        }
    }
}

// Past exactCountLimit the check sums floats pixel by pixel; classing the pixels must not
// change that score, and the counts stay exact.
TEST(ScoreBreakdown, OnTheFloatSumPathTheCheckScoresAsWithoutAndTheCountsStayExact) {
    CompletitionCheck::exactCountLimit = 0;
    Fixtures fixtures;
    Picture tattoo(192, 128);
    fixtures.Blobs(tattoo, 14, 50);
    Picture drawing = fixtures.Drawing(tattoo);
    auto reference = TattooReference::Prepare(tattoo.View());
    for (bool checkAll : {true, false}) {
        ScoreBreakdown breakdown;
        const float score = CheckScoreWithBreakdown(reference, drawing, checkAll, breakdown);
        EXPECT_EQ(Bits(score), Bits(CheckScore(reference, drawing, checkAll)));
        ScoreBreakdown alone = ScoreBreakdown::Classify(*reference, drawing.View(), checkAll);
        EXPECT_EQ(Bits(alone.Score()), Bits(breakdown.Score()));
        EXPECT_NEAR(breakdown.Score(), score, 1e-3);
    }
    CompletitionCheck::exactCountLimit = int64_t{1} << 23;
}

// The pass counts a row in shares of a few thousand pixels; a row longer than one share, drawn
// over nearly everywhere, is still counted whole, and the counts agree with the classes.
TEST(ScoreBreakdown, ARowLongerThanOneShareIsCountedWhole) {
    Picture tattoo(4160, 64);
    tattoo.Fill(0, 0, tattoo.width, tattoo.height, Ink(0));
    tattoo.Fill(1000, 10, 3000, 30, Ink(2));
    Picture drawing = tattoo;
    drawing.Fill(2000, 0, 2100, 64, Ink(5));
    drawing.Fill(4000, 40, 4160, 50, Color32{});
    auto reference = TattooReference::Prepare(tattoo.View());
    ScoreBreakdown breakdown;
    const float score = CheckScoreWithBreakdown(reference, drawing, true, breakdown);
    EXPECT_EQ(Bits(score), Bits(breakdown.Score()));
    int64_t tally[ScoreBreakdown::classCount] = {};
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x) ++tally[static_cast<int>(breakdown.At(x, y))];
    for (int c = 0; c < ScoreBreakdown::classCount; ++c)
        EXPECT_EQ(breakdown.Count(static_cast<PixelClass>(c)), tally[c]) << "class " << c;
}

TEST(ScoreBreakdown, EachPixelGetsTheClassAPlayerWouldName) {
    // A red square and an orange one; the picture is 70 wide, so columns 64 on are not scanned.
    Picture tattoo(70, 64);
    tattoo.Fill(10, 10, 20, 20, Ink(2));
    tattoo.Fill(30, 10, 40, 20, Ink(9));
    Picture drawing(70, 64);
    drawing.At(12, 12) = Ink(2);  // the right ink on the tattoo
    drawing.At(22, 12) = Ink(2);  // the right ink just beside it, within the search
    drawing.At(32, 12) = Ink(2);  // red over orange
    drawing.At(50, 50) = Ink(2);  // far from any tattoo
    drawing.At(66, 12) = Ink(2);  // in the unscanned remainder
    Color32 faint = Ink(2);
    faint.a = 229;
    drawing.At(14, 14) = faint;  // not opaque enough to count as drawn
    auto reference = TattooReference::Prepare(tattoo.View());
    ScoreBreakdown breakdown = ScoreBreakdown::Classify(*reference, drawing.View(), true);
    struct Case {
        int x, y;
        PixelClass expected;
    };
    const Case cases[] = {{12, 12, PixelClass::Matched},  {22, 12, PixelClass::Matched},
                          {32, 12, PixelClass::WrongInk}, {50, 50, PixelClass::Outside},
                          {66, 12, PixelClass::None},     {14, 14, PixelClass::Bare},
                          {35, 15, PixelClass::Bare},     {5, 40, PixelClass::None}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(breakdown.At(c.x, c.y)), static_cast<int>(c.expected))
            << "pixel " << c.x << "," << c.y;
    EXPECT_EQ(breakdown.Count(PixelClass::Matched), 2);
    EXPECT_EQ(breakdown.Count(PixelClass::WrongInk), 1);
    EXPECT_EQ(breakdown.Count(PixelClass::Outside), 1);
    EXPECT_EQ(breakdown.Count(PixelClass::Bare), 200 - 2);
    EXPECT_EQ(breakdown.TattooPixels(), 200);
    EXPECT_EQ(Bits(breakdown.Score()), Bits(CheckScore(reference, drawing, true)));
}

TEST(ScoreBreakdown, ADrawingOfAnotherSizeGivesNoBreakdown) {
    Picture tattoo(64, 64);
    tattoo.Fill(10, 10, 20, 20, Ink(0));
    Picture drawing(64, 65);
    auto reference = TattooReference::Prepare(tattoo.View());
    ScoreBreakdown breakdown = ScoreBreakdown::Classify(*reference, drawing.View(), true);
    EXPECT_FALSE(breakdown.Valid());
    EXPECT_EQ(static_cast<int>(breakdown.At(0, 0)), static_cast<int>(PixelClass::None));
    EXPECT_TRUE(std::isnan(breakdown.Score()));
}

TEST(ScoreBreakdown, AnEmptyDrawingScoresZeroOrNotANumberAsTheCheckDoes) {
    Picture tattoo(64, 64);
    tattoo.Fill(10, 10, 20, 20, Ink(0));
    Picture empty(64, 64);
    auto reference = TattooReference::Prepare(tattoo.View());
    EXPECT_EQ(ScoreBreakdown::Classify(*reference, empty.View(), true).Score(), 0.0f);
    EXPECT_TRUE(std::isnan(ScoreBreakdown::Classify(*reference, empty.View(), false).Score()));
    EXPECT_TRUE(std::isnan(CheckScore(reference, empty, false)));
}

}  // namespace
}  // namespace game
