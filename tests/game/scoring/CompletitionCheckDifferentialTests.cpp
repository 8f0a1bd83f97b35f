// The game's checker against the literal one on random tattoos and drawings: the scores must
// be the same float to the bit, and the visited-pixel count the same after every frame.
// The pictures lean on the rules' edges on purpose: alphas either side of the threshold,
// colours either side of the tolerance, off-palette colours, shifted copies, picture sizes
// with unscanned remainders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <random>
#include <string>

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

// Makes random pictures from one seeded generator. Each call moves the generator on, so adding or
// reordering calls changes every picture that follows.
class Painter {
public:
    explicit Painter(uint32_t seed) : random(seed) {}

    // Both ends are included. The standard does not fix the distribution's algorithm, so a seed
    // repeats its pictures only with the same library.
    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); }

    uint8_t Alpha() {
        // 230 and 229 sit on either side of the opacity threshold, and 255 is listed three times
        // so that most pixels count.
        const uint8_t alphas[] = {255, 255, 255, 230, 229, 128, 0};
        return alphas[Int(0, 6)];
    }

    // Mostly palette colours, some nudged by up to 30 steps a channel (the tolerance is 25.5),
    // some anything at all.
    Color32 Colour() {
        // Kinds 0 to 5 keep the palette colour, 6 to 8 nudge it, and 9 takes random channels,
        // which gives shares of 60, 30 and 10 percent.
        int kind = Int(0, 9);
        if (kind == 9)
            return {static_cast<uint8_t>(Int(0, 255)), static_cast<uint8_t>(Int(0, 255)),
                    static_cast<uint8_t>(Int(0, 255)), Alpha()};
        Color32 c = CompletitionChecker::availableColors[Int(0, 11)].To32();
        if (kind >= 6) {
            auto nudge = [&](uint8_t v) {
                // Clamped before the cast, since 250 + 30 would otherwise wrap round to 24 and
                // land far from the palette colour.
                return static_cast<uint8_t>(std::clamp(v + Int(-30, 30), 0, 255));
            };
            c = {nudge(c.r), nudge(c.g), nudge(c.b), 255};
        }
        c.a = Alpha();
        return c;
    }

    void Blobs(Picture& p, int count, int maxSize) {
        for (int i = 0; i < count; ++i) {
            // Starts run from -4 up to the width or height itself, so some rectangles hang over an
            // edge and some lie wholly outside.
            int x = Int(-4, p.width), y = Int(-4, p.height);
            p.Fill(x, y, x + Int(1, maxSize), y + Int(1, maxSize), Colour());
        }
    }

    Picture Tattoo(int w, int h) {
        Picture p(w, h);
        // Large patches come first and specks of at most 3 pixels on top, which gives both solid
        // areas and many tiny neighbourhood cases.
        Blobs(p, 12, 40);
        Blobs(p, 60, 3);
        return p;
    }

    // A shifted copy of the tattoo, partly recoloured, with holes and stray strokes.
    Picture Drawing(const Picture& tattoo) {
        Picture p(tattoo.width, tattoo.height);
        // Shifts of up to 4 pixels go just past the default reach of 3, so some copies still match
        // and others miss. With dx = 4, the pixel at x = 10 comes from x = 6 of the tattoo.
        int dx = Int(-4, 4), dy = Int(-4, 4);
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (x - dx >= 0 && y - dy >= 0 && x - dx < p.width && y - dy < p.height)
                    p.At(x, y) = tattoo.pixels[(x - dx) + (y - dy) * p.width];
        Blobs(p, 20, 12);
        for (int i = 0; i < 8; ++i) {
            int x = Int(0, p.width), y = Int(0, p.height);
            // A default colour is fully transparent, so this erases what was drawn.
            p.Fill(x, y, x + Int(1, 16), y + Int(1, 16), {});
        }
        return p;
    }

private:
    std::mt19937 random;
};

// Steps both checkers in lockstep. An ASSERT leaves only this function, so the caller goes on to
// its next picture.
void ExpectSameAsLiteral(const Picture& tattoo, const Picture& drawing, bool checkAll,
                         const std::string& what) {
    SCOPED_TRACE(what + (checkAll ? ", whole tattoo" : ", precision"));
    LiteralChecker literal;
    literal.Begin(tattoo.View(), drawing.View(), checkAll);
    CompletitionCheck check;
    ASSERT_TRUE(check.Begin(tattoo.View(), drawing.View(), checkAll));
    // Begin already does the first frame's work, so the count starts at 1.
    int frames = 1;
    while (!literal.Done()) {
        ASSERT_EQ(literal.PixelCount, check.PixelCount()) << "frame " << frames;
        // Together with the check after the loop this pins the last frame: the fast checker may
        // finish neither earlier nor later than the literal one.
        ASSERT_FALSE(check.Done()) << "frame " << frames;
        literal.Step();
        check.Step();
        ++frames;
    }
    EXPECT_TRUE(check.Done());
    EXPECT_EQ(literal.PixelCount, check.PixelCount());
    // Comparing bits lets two equal NaN scores pass, which == would reject, and tells 0 from -0.
    EXPECT_EQ(Bits(literal.Score()), Bits(check.Score()))
        << "literal " << literal.Score() << ", fast " << check.Score();
}

struct Variant {
    const char* name;
    int range;
    // The usual limit is 2^23, below which a float still holds every multiple of 0.5, the smallest
    // step a score moves by. A limit of 0 forces the float-sum path.
    int64_t exactCountLimit;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class CompletitionCheckDifferential : public ::testing::TestWithParam<Variant> {
protected:
    // Both settings are static and shared by every check in the process, so they are set before a
    // check begins and put back afterwards.
    void SetUp() override {
        CompletitionChecker::detectionRange = GetParam().range;
        CompletitionCheck::exactCountLimit = GetParam().exactCountLimit;
    }
    void TearDown() override {
        CompletitionChecker::detectionRange = 3;
        CompletitionCheck::exactCountLimit = int64_t{1} << 23;
    }
};

TEST_P(CompletitionCheckDifferential, RandomDrawingsScoreTheSameFloatAsTheLiteralRules) {
    // In blocks of 64, 130x70 leaves 2 columns and 6 rows unscanned, 192x128 divides evenly, and
    // 63x90 holds no whole block at all.
    const int sizes[][2] = {{64, 64}, {130, 70}, {192, 128}, {70, 200}, {63, 90}};
    // Seeding by range gives DefaultRange and FloatSums, both of range 3, the same pictures, so
    // they differ only in how they sum.
    Painter painter(20240611u + static_cast<uint32_t>(GetParam().range));
    for (const auto& size : sizes) {
        for (int round = 0; round < 4; ++round) {
            Picture tattoo = painter.Tattoo(size[0], size[1]);
            Picture drawing = painter.Drawing(tattoo);
            std::string what = std::to_string(size[0]) + "x" + std::to_string(size[1]) + " round " +
                               std::to_string(round);
            ExpectSameAsLiteral(tattoo, drawing, true, what);
            ExpectSameAsLiteral(tattoo, drawing, false, what);
        }
    }
}

TEST_P(CompletitionCheckDifferential, SeamsAndExtremesScoreTheSameFloatAsTheLiteralRules) {
    // A tattoo clear of the bottom rows, so an exact copy matches everywhere.
    Picture tattoo(128, 128);
    tattoo.Fill(20, 20, 60, 90, CompletitionChecker::availableColors[2].To32());
    tattoo.Fill(60, 40, 100, 70, CompletitionChecker::availableColors[8].To32());
    Picture exact = tattoo;
    Picture seam = tattoo;
    // The upper bounds are exclusive, so this is the single row y = 19 from x = 19 to 60. The next
    // call adds row 90, just above the first rectangle.
    seam.Fill(19, 19, 61, 20, CompletitionChecker::availableColors[2].To32());
    seam.Fill(19, 90, 61, 91, CompletitionChecker::availableColors[2].To32());
    Picture wrong(128, 128);
    // Palette entry 0 is in neither rectangle, so every drawn pixel counts as wrong.
    wrong.Fill(20, 20, 100, 90, CompletitionChecker::availableColors[0].To32());
    Picture empty(128, 128);
    for (bool checkAll : {true, false}) {
        ExpectSameAsLiteral(tattoo, exact, checkAll, "exact cover");
        ExpectSameAsLiteral(tattoo, seam, checkAll, "seam around it");
        ExpectSameAsLiteral(tattoo, wrong, checkAll, "all wrong");
        ExpectSameAsLiteral(tattoo, empty, checkAll, "empty drawing");
        // There are no tattoo pixels to divide by here, so the whole-tattoo score is not finite
        // and the bit comparison matters.
        ExpectSameAsLiteral(empty, wrong, checkAll, "empty tattoo");
    }
}

// The default range keeps the named scores of the rules; other ranges and the float-sum path
// must still agree with the literal rules.
INSTANTIATE_TEST_SUITE_P(Variants, CompletitionCheckDifferential,
                         ::testing::Values(Variant{"DefaultRange", 3, int64_t{1} << 23},
                                           Variant{"RangeOne", 1, int64_t{1} << 23},
                                           Variant{"RangeFive", 5, int64_t{1} << 23},
                                           Variant{"FloatSums", 3, 0}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(CompletitionCheck, ExactCoverScoresOneHundredAndASeamScoresAbove) {
    Picture tattoo(128, 128);
    const Color32 red = CompletitionChecker::availableColors[2].To32();
    tattoo.Fill(20, 20, 60, 90, red);
    Picture seam = tattoo;
    seam.Fill(19, 19, 61, 91, red);
    seam.Fill(20, 20, 60, 90, red);
    CompletitionCheck exact, wider;
    exact.Begin(tattoo.View(), tattoo.View(), true);
    wider.Begin(tattoo.View(), seam.View(), true);
    while (!exact.Done()) exact.Step();
    while (!wider.Done()) wider.Step();
    EXPECT_EQ(100.0f, exact.Score());
    // The tattoo has 40 * 70 = 2800 pixels and the drawing 42 * 72 = 3024, all within reach of it,
    // so the score is about 108.
    EXPECT_GT(wider.Score(), 100.0f);
}

}  // namespace
}  // namespace game
