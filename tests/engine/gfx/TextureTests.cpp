/*
 * Checks a texture's pixel order and bounds, its float to byte conversion, its whole-buffer reads
 * and writes, the sizes it refuses and its record of what needs uploading. NumberedTexture
 * supplies a picture in which a misplaced pixel shows up as a wrong value. The change tests follow
 * one path: MarkChanged collects regions, Apply publishes their union and raises the version, and
 * TakeChangedRegion hands the result over and clears it. A new texture starts with its whole area
 * pending, so tests that look at marks alone take that region first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/gfx/Texture.h"
#include "engine/storage/ErrorLines.h"

namespace engine {
namespace {

using storagetest::ErrorLines;

// A 4 × 3 texture whose every pixel is different: pixel i holds (i, 10 + i, 20 + i, 255 - i).
Texture NumberedTexture() {
    Texture texture(4, 3);
    // Exactly 4 × 3 values: SetPixels32 refuses a vector of the wrong length and would leave the
    // texture transparent black.
    std::vector<Color32> values(12);
    for (int i = 0; i < 12; ++i) {
        auto b = static_cast<uint8_t>(i);
        // The offsets also keep the channels of one pixel apart, so swapped channels fail a
        // comparison too: pixel 5 is (5, 15, 25, 250).
        values[i] = {b, static_cast<uint8_t>(10 + b), static_cast<uint8_t>(20 + b),
                     static_cast<uint8_t>(255 - b)};
    }
    texture.SetPixels32(values);
    return texture;
}

TEST(Texture, NewTextureIsTransparentBlackOfItsSize) {
    Texture texture(4, 3);
    EXPECT_EQ(texture.width(), 4);
    EXPECT_EQ(texture.height(), 3);
    EXPECT_EQ(texture.GetPixels32(), std::vector<Color32>(12, Color32{0, 0, 0, 0}));
}

TEST(Texture, PixelXYSitsAtIndexXPlusYTimesWidth) {
    Texture texture = NumberedTexture();
    std::vector<Color32> all = texture.GetPixels32();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(texture.GetPixel32(x, y), all[x + y * 4]) << x << "," << y;
            EXPECT_EQ(texture.Data32()[x + y * 4], all[x + y * 4]);
        }
    }
    // The last column of the second row is index 3 + 1 * 4 = 7. Using the height as the row stride
    // would give 6 instead.
    texture.SetPixel32(3, 1, {9, 9, 9, 9});
    EXPECT_EQ(texture.GetPixels32()[3 + 1 * 4], (Color32{9, 9, 9, 9}));
}

TEST(Texture, PixelsOutsideReadClearAndIgnoreWrites) {
    struct Case {
        int x, y;
    };
    // Both axes need their own check. (4, 0) would compute index 4, which is inside the buffer but
    // belongs to pixel (0, 1), so a test of the index alone would let it through.
    const Case outside[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {4, 3}, {-1, -1}};
    for (const Case& c : outside) {
        Texture texture = NumberedTexture();
        std::vector<Color32> before = texture.GetPixels32();
        texture.SetPixel32(c.x, c.y, {1, 2, 3, 4});
        texture.SetPixel(c.x, c.y, Color::White());
        EXPECT_EQ(texture.GetPixels32(), before) << c.x << "," << c.y;
        EXPECT_EQ(texture.GetPixel32(c.x, c.y), Color32{}) << c.x << "," << c.y;
    }
}

TEST(Texture, FloatWritesClampScaleAndDropTheFraction) {
    struct Case {
        float in;
        uint8_t out;
    };
    // The byte is the clamped value times 255 with the fraction cut off, not rounded: 0.5 gives
    // 127.5 and stores 127, 0.999 gives 254.745 and stores 254. NaN of either sign stores 0.
    // Converting NaN or an out-of-range float to an integer is undefined in C++, so those inputs
    // have to be dealt with before the cast.
    const Case cases[] = {
        {0.0f, 0},
        {1.0f, 255},
        {0.5f, 127},
        {0.999f, 254},
        {60.0f / 255, 60},
        {-0.25f, 0},
        {1.5f, 255},
        {std::nanf(""), 0},
        {-0.0f, 0},
        {-std::nanf(""), 0},
        {1e-30f, 0},
        {std::numeric_limits<float>::infinity(), 255},
        {-std::numeric_limits<float>::infinity(), 0},
    };
    for (const Case& c : cases) {
        Texture texture(1, 1);
        texture.SetPixels({Color(c.in, c.in, c.in, c.in)});
        Color32 stored = texture.GetPixel32(0, 0);
        EXPECT_EQ(stored, (Color32{c.out, c.out, c.out, c.out})) << c.in;
    }
}

TEST(Texture, EveryByteSurvivesAFloatRoundTrip) {
    Texture texture(256, 1);
    std::vector<Color32> bytes(256);
    for (int v = 0; v < 256; ++v) {
        auto b = static_cast<uint8_t>(v);
        // Alpha runs backwards, so it also passes through all 256 values while differing from the
        // colour channels in each pixel.
        bytes[v] = {b, b, b, static_cast<uint8_t>(255 - v)};
    }
    texture.SetPixels32(bytes);
    std::vector<Color> floats = texture.GetPixels();
    // 51 / 255 is 0.2, which pins the divisor at 255 rather than 256.
    EXPECT_FLOAT_EQ(floats[51].r, 0.2f);
    EXPECT_FLOAT_EQ(floats[255].r, 1.0f);
    // Float writes drop the fraction, so a quotient that scaled back to just under its byte would
    // come out one too low. Trying all 256 values catches that.
    texture.SetPixels(floats);
    EXPECT_EQ(texture.GetPixels32(), bytes);
}

TEST(Texture, WrongSizeWholeWritesLogAndChangeNothing) {
    Texture texture = NumberedTexture();
    std::vector<Color32> before = texture.GetPixels32();
    ErrorLines errors;
    // The texture needs 12 values; one too few, one too many and none at all are each refused with
    // one log line and no partial write.
    EXPECT_FALSE(texture.SetPixels32(std::vector<Color32>(11, Color32{1, 1, 1, 1})));
    EXPECT_FALSE(texture.SetPixels(std::vector<Color>(13, Color::White())));
    EXPECT_FALSE(texture.SetPixels32({}));
    EXPECT_EQ(texture.GetPixels32(), before);
    ASSERT_EQ(errors.lines.size(), 3u);
    EXPECT_NE(errors.lines[0].find("11"), std::string::npos) << errors.lines[0];
}

TEST(Texture, ReadsIntoACallerBufferOfAnySize) {
    Texture texture = NumberedTexture();
    // The buffer starts longer than the 12 pixels here and shorter below. The read has to resize
    // it both ways, since the vector comparison covers the length as well as the values.
    std::vector<Color32> bytes(500, Color32{7, 7, 7, 7});
    texture.GetPixels32(bytes);
    EXPECT_EQ(bytes, texture.GetPixels32());
    std::vector<Color> floats(2);
    texture.GetPixels(floats);
    ASSERT_EQ(floats.size(), 12u);
    // Pixel (1, 1) is index 1 + 1 * 4 = 5.
    EXPECT_EQ(floats[5], Color::From32(texture.GetPixel32(1, 1)));
}

TEST(Texture, RefusesNegativeOrAbsurdSidesWithALogLine) {
    struct Case {
        int width, height;
    };
    // Each side is checked by itself, so one bad side leaves the texture 0 x 0 even when the other
    // is fine.
    const Case cases[] = {{-1, 3}, {4, -2}, {Texture::MaxSide + 1, 1}, {1, 1 << 30}};
    for (const Case& c : cases) {
        ErrorLines errors;
        Texture texture(c.width, c.height);
        EXPECT_TRUE(texture.Empty());
        EXPECT_EQ(texture.width(), 0);
        EXPECT_EQ(texture.height(), 0);
        EXPECT_EQ(errors.lines.size(), 1u) << c.width << " x " << c.height;
    }
    ErrorLines errors;
    // A zero side is a valid way to ask for an empty texture, so unlike a negative one it logs
    // nothing.
    EXPECT_TRUE(Texture(0, 5).Empty());
    EXPECT_TRUE(errors.lines.empty());
}

TEST(Texture, NewTextureNeedsAWholeUpload) {
    Texture texture(4, 3);
    EXPECT_EQ(texture.ChangedRegion(), (RectInt{0, 0, 4, 3}));
    // ChangedRegion only looks; TakeChangedRegion also clears, so the second take finds nothing.
    EXPECT_EQ(texture.TakeChangedRegion(), (RectInt{0, 0, 4, 3}));
    EXPECT_TRUE(texture.TakeChangedRegion().Empty());
    EXPECT_EQ(texture.version(), 0u);
}

TEST(Texture, ApplyRecordsTheUnionOfMarkedRegionsClippedToTheTexture) {
    struct Case {
        const char* what;
        // One inner list for each Apply call, holding the marks made just before it.
        std::vector<std::vector<RectInt>> marksPerApply;
        RectInt expected;
    };
    // The union is the smallest rectangle around the marks, not their exact shape: {0, 0, 1, 1}
    // and {2, 1, 1, 2} together reach 3 in x and y, giving {0, 0, 3, 3}. Clipping cuts {-2, -1, 3,
    // 3}, which spans x -2..1 and y -1..2, down to {0, 0, 1, 2}.
    const Case cases[] = {
        {"nothing marked means everything", {{}}, {0, 0, 4, 3}},
        {"one mark", {{{1, 1, 1, 1}}}, {1, 1, 1, 1}},
        {"two marks in one apply", {{{0, 0, 1, 1}, {2, 1, 1, 2}}}, {0, 0, 3, 3}},
        {"marks of two applies", {{{0, 0, 1, 1}}, {{3, 2, 1, 1}}}, {0, 0, 4, 3}},
        {"overhanging mark is clipped", {{{-2, -1, 3, 3}}}, {0, 0, 1, 2}},
        {"mark wholly outside adds nothing", {{{10, 10, 2, 2}}}, {}},
        {"outside mark still counts as a mark", {{{10, 10, 2, 2}, {1, 2, 1, 1}}}, {1, 2, 1, 1}},
        {"empty mark then nothing", {{{1, 1, 0, 5}}}, {}},
    };
    for (const Case& c : cases) {
        Texture texture(4, 3);
        // Drops the whole-texture region a new texture starts with; otherwise it would swallow the
        // region under test.
        texture.TakeChangedRegion();
        for (const auto& marks : c.marksPerApply) {
            for (const RectInt& mark : marks) texture.MarkChanged(mark);
            texture.Apply();
        }
        // The version counts Apply calls, even those that publish an empty region.
        EXPECT_EQ(texture.version(), c.marksPerApply.size()) << c.what;
        EXPECT_EQ(texture.TakeChangedRegion(), c.expected) << c.what;
        EXPECT_TRUE(texture.ChangedRegion().Empty()) << c.what;
    }
}

TEST(Texture, MarksWaitForApplyAndDoNotLeakIntoTheNextOne) {
    Texture texture(4, 3);
    texture.TakeChangedRegion();
    texture.MarkChanged({1, 1, 1, 1});
    // A mark alone publishes nothing and leaves the version as it was.
    EXPECT_TRUE(texture.ChangedRegion().Empty());
    EXPECT_EQ(texture.version(), 0u);
    texture.Apply();
    EXPECT_EQ(texture.TakeChangedRegion(), (RectInt{1, 1, 1, 1}));
    // The next Apply has no mark of its own, so it stands for the whole texture again.
    texture.Apply();
    EXPECT_EQ(texture.TakeChangedRegion(), (RectInt{0, 0, 4, 3}));
    EXPECT_EQ(texture.version(), 2u);
}

TEST(Texture, CopiesAreIndependentValues) {
    Texture original = NumberedTexture();
    Texture copy = original;
    copy.SetPixel32(0, 0, {200, 200, 200, 200});
    EXPECT_EQ(original.GetPixel32(0, 0), (Color32{0, 10, 20, 255}));
}

}  // namespace
}  // namespace engine
