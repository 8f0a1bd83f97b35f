#include <gtest/gtest.h>

#include "tools/artgen/TattooBaker.h"

namespace artgen {
namespace {

// Fills the factor × factor samples of output pixel (px, py): `count` of them (in row order)
// get `colour`, the rest stay transparent.
void PaintSamples(RgbaImage& image, int factor, int px, int py, int count, Rgb colour) {
    for (int i = 0; i < count; ++i) {
        uint8_t* s = image.At(px * factor + i % factor, py * factor + i / factor);
        s[0] = colour.r, s[1] = colour.g, s[2] = colour.b, s[3] = 255;
    }
}

bool Is(const uint8_t* p, Rgb c, uint8_t a = 255) {
    return p[0] == c.r && p[1] == c.g && p[2] == c.b && p[3] == a;
}

constexpr Rgb kBlack = kPalette[0];
constexpr Rgb kRed = kPalette[2];
constexpr Rgb kYellow = kPalette[4];

TEST(TattooBaker, PixelIsOpaqueOnlyWhenHalfItsSamplesAre) {
    RgbaImage full(4, 2), lines(4, 2);
    PaintSamples(full, 2, 0, 0, 2, kRed);  // half: opaque
    PaintSamples(full, 2, 1, 0, 1, kRed);  // a quarter: transparent
    BakedTattoo baked = BakeTattoo(full, lines, 2, 0);
    ASSERT_EQ(baked.reference.width, 2);
    EXPECT_TRUE(Is(baked.reference.At(0, 0), kRed));
    EXPECT_EQ(baked.reference.At(1, 0)[3], 0);
    EXPECT_EQ(baked.mask.At(1, 0)[3], 0);
    EXPECT_EQ(baked.colourPixels[2], 1);
}

TEST(TattooBaker, MostCommonColourWinsAndTiesGoToTheEarlierInk) {
    RgbaImage full(4, 2), lines(4, 2);
    PaintSamples(full, 2, 0, 0, 3, kYellow);
    PaintSamples(full, 2, 0, 0, 1, kRed);  // one red over the first yellow sample
    PaintSamples(full, 2, 1, 0, 2, kYellow);
    PaintSamples(full, 2, 1, 0, 2, kBlack);
    // Overwrites both yellow samples of pixel 1 with black, then paint two yellow after them.
    uint8_t* s = full.At(2, 1);
    s[0] = kYellow.r, s[1] = kYellow.g, s[2] = kYellow.b, s[3] = 255;
    s = full.At(3, 1);
    s[0] = kYellow.r, s[1] = kYellow.g, s[2] = kYellow.b, s[3] = 255;
    BakedTattoo baked = BakeTattoo(full, lines, 2, 0);
    EXPECT_TRUE(Is(baked.reference.At(0, 0), kYellow));
    EXPECT_TRUE(Is(baked.reference.At(1, 0), kBlack));  // two black, two yellow
}

TEST(TattooBaker, NearlyInkColoursSnapAndOthersAreReported) {
    RgbaImage full(2, 2), lines(2, 2);
    PaintSamples(full, 2, 0, 0, 4, {254, 1, 1});
    BakedTattoo near = BakeTattoo(full, lines, 2, 0);
    EXPECT_TRUE(Is(near.reference.At(0, 0), kRed));
    EXPECT_EQ(near.offPaletteSamples, 0);

    PaintSamples(full, 2, 0, 0, 4, {200, 100, 60});
    BakedTattoo off = BakeTattoo(full, lines, 2, 0);
    EXPECT_EQ(off.offPaletteSamples, 4);
    EXPECT_EQ(off.firstOffPalette.r, 200);
}

TEST(TattooBaker, MaskMarksLinesOnlyWhereTheLineIsVisible) {
    RgbaImage full(6, 2), lines(6, 2);
    // Pixel 0: a black line. Pixel 1: a red fill. Pixel 2: a line hidden under a red fill.
    PaintSamples(full, 2, 0, 0, 4, kBlack);
    PaintSamples(lines, 2, 0, 0, 4, kBlack);
    PaintSamples(full, 2, 1, 0, 4, kRed);
    PaintSamples(full, 2, 2, 0, 4, kRed);
    PaintSamples(lines, 2, 2, 0, 4, kBlack);
    BakedTattoo baked = BakeTattoo(full, lines, 2, 0);
    EXPECT_TRUE(Is(baked.mask.At(0, 0), kMaskColors[1]));
    EXPECT_TRUE(Is(baked.mask.At(1, 0), kMaskColors[0]));
    EXPECT_TRUE(Is(baked.mask.At(2, 0), kMaskColors[0]));
}

TEST(TattooBaker, OutlineIsBlackWithTheLinesOpacity) {
    RgbaImage render(3, 1);
    uint8_t* p = render.At(0, 0);  // a solid black line
    p[0] = p[1] = p[2] = 0, p[3] = 255;
    p = render.At(1, 0);  // a fill, rendered white
    p[0] = p[1] = p[2] = 255, p[3] = 255;
    p = render.At(2, 0);  // the anti-aliased edge of a line
    p[0] = p[1] = p[2] = 0, p[3] = 100;
    RgbaImage outline = OutlineFromRender(render);
    EXPECT_TRUE(Is(outline.At(0, 0), kBlack, 255));
    EXPECT_EQ(outline.At(1, 0)[3], 0);
    EXPECT_TRUE(Is(outline.At(2, 0), kBlack, 100));
}

TEST(TattooBaker, NearestInkIsMeasuredByTheLargestChannelDifference) {
    int distance = 0;
    EXPECT_EQ(NearestPaletteIndex(250, 250, 250, &distance), 7);  // white
    EXPECT_EQ(distance, 2);
    EXPECT_EQ(NearestPaletteIndex(254, 223, 0, &distance), 4);  // the pen's yellow
    EXPECT_EQ(distance, 19);
}

}  // namespace
}  // namespace artgen

namespace artgen {
namespace {

TEST(TattooBaker, LoosePixelsTakeTheirSurroundingsAndRealAreasStay) {
    // A black 8 × 8 square holding one red pixel and a red 4 × 4 area, on transparency.
    RgbaImage reference(12, 12), mask(12, 12);
    auto set = [&](int x, int y, Rgb c, Rgb m) {
        uint8_t* p = reference.At(x, y);
        p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
        uint8_t* q = mask.At(x, y);
        q[0] = m.r, q[1] = m.g, q[2] = m.b, q[3] = 255;
    };
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) set(x, y, kPalette[0], kMaskColors[1]);
    }
    set(1, 1, kPalette[2], kMaskColors[0]);
    for (int y = 3; y < 7; ++y) {
        for (int x = 3; x < 7; ++x) set(x, y, kPalette[2], kMaskColors[0]);
    }
    set(10, 10, kPalette[0], kMaskColors[1]);  // a loose black pixel on transparency
    AbsorbSpecks(reference, mask, 16);
    EXPECT_EQ(reference.At(1, 1)[0], 0);
    EXPECT_EQ(mask.At(1, 1)[0], kMaskColors[1].r);
    EXPECT_EQ(reference.At(4, 4)[0], 255);  // 16 pixels: kept
    EXPECT_EQ(reference.At(10, 10)[3], 0);
    EXPECT_EQ(mask.At(10, 10)[3], 0);
}

}  // namespace
}  // namespace artgen
