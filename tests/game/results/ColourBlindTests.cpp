// The twelve inks and the breakdown's four classes must stay apart for players with the three
// full dichromacies: under each simulation every pair differs in its symbol (or pattern) or
// in lightness.
//
// The simulation is Machado, Oliveira and Fernandes (2009), "A Physiologically-based Model for
// Simulation of Color Vision Deficiency", at severity 1.0, applied to linear sRGB; lightness
// is CIE L* of the simulated colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/drawing/InkSymbols.h"
#include "game/results/BreakdownLooks.h"
#include "game/scoring/CompletitionChecker.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

struct Deficiency {
    const char* name;
    Matrix matrix;
};

const Deficiency deficiencies[] = {
    {"protanopia",
     {{{0.152286, 1.052583, -0.204868},
       {0.114503, 0.786281, 0.099216},
       {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia",
     {{{0.367322, 0.860646, -0.227968},
       {0.280085, 0.672501, 0.047413},
       {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia",
     {{{1.255528, -0.076749, -0.178779},
       {-0.078411, 0.930809, 0.147602},
       {0.004733, 0.691367, 0.303900}}}},
};

// Lightness that a pair must differ by when its symbols are alike: about the step between
// neighbouring greys that reads as different at a glance.
constexpr double lightnessStep = 10;

double Linear(uint8_t c) {
    const double s = c / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

double Lightness(engine::Color32 c, const Matrix& m) {
    const double rgb[3] = {Linear(c.r), Linear(c.g), Linear(c.b)};
    double sim[3];
    for (int i = 0; i < 3; ++i)
        sim[i] = std::clamp(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2], 0.0, 1.0);
    const double y = 0.2126 * sim[0] + 0.7152 * sim[1] + 0.0722 * sim[2];
    return y > 216.0 / 24389 ? 116 * std::cbrt(y) - 16 : y * 24389.0 / 27;
}

// A look as a grid of on and off cells, so that two looks can be told apart by shape.
using Shape = std::vector<bool>;

// Share of the cells where two shapes differ.
double Difference(const Shape& a, const Shape& b) {
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i) differ += a[i] != b[i];
    return static_cast<double>(differ) / static_cast<double>(a.size());
}

Shape SymbolShape(int ink) {
    constexpr int side = 32;
    Shape shape;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            shape.push_back(
                InkSymbols::Covers(ink, (x + 0.5f) / side * 2 - 1, (y + 0.5f) / side * 2 - 1));
    return shape;
}

Shape PatternShape(game::BreakdownPattern pattern) {
    // Forty pixels square holds a whole period of every pattern.
    Shape shape;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) shape.push_back(game::PatternOn(pattern, x, y));
    return shape;
}

struct Look {
    std::string name;
    engine::Color32 colour;
    Shape shape;
};

// Two looks are apart when their shapes differ in a tenth of their cells or more, or when
// their simulated lightnesses differ by lightnessStep or more.
void ExpectEveryPairApart(const std::vector<Look>& looks) {
    for (const Deficiency& d : deficiencies)
        for (std::size_t i = 0; i < looks.size(); ++i)
            for (std::size_t j = i + 1; j < looks.size(); ++j) {
                const double shapes = Difference(looks[i].shape, looks[j].shape);
                const double lightness = std::fabs(Lightness(looks[i].colour, d.matrix) -
                                                   Lightness(looks[j].colour, d.matrix));
                EXPECT_TRUE(shapes >= 0.1 || lightness >= lightnessStep)
                    << looks[i].name << " and " << looks[j].name << " under " << d.name
                    << ": shapes differ in " << shapes * 100 << " % of cells, lightness by "
                    << lightness;
            }
}

TEST(ColourBlindPlay, EveryPairOfInksDiffersInSymbolOrLightness) {
    std::vector<Look> inks;
    for (int k = 0; k < InkSymbols::count; ++k)
        inks.push_back({"ink " + std::to_string(k),
                        game::CompletitionChecker::availableColors[k].To32(), SymbolShape(k)});
    ExpectEveryPairApart(inks);
}

TEST(ColourBlindPlay, EveryPairOfBreakdownClassesDiffersInPatternOrLightness) {
    std::vector<Look> classes;
    for (const game::BreakdownLook& look : game::BreakdownLooks())
        classes.push_back({look.name, look.colour, PatternShape(look.pattern)});
    ASSERT_EQ(classes.size(), 4u);
    ExpectEveryPairApart(classes);
}

// Lightness alone does not keep every pair of inks apart under any of the simulations: the
// symbols carry the pairs it leaves together, so the test above would fail without them.
TEST(ColourBlindPlay, LightnessAloneLeavesSomeInksTogether) {
    const auto& palette = game::CompletitionChecker::availableColors;
    for (const Deficiency& d : deficiencies) {
        int together = 0;
        for (int i = 0; i < InkSymbols::count; ++i)
            for (int j = i + 1; j < InkSymbols::count; ++j)
                together += std::fabs(Lightness(palette[i].To32(), d.matrix) -
                                      Lightness(palette[j].To32(), d.matrix)) < lightnessStep;
        EXPECT_GT(together, 0) << d.name;
    }
}

}  // namespace
