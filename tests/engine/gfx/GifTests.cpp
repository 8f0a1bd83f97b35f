// Animated GIFs as giflib reads them back: every frame, every pixel, the delay and the loop.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/gfx/Gif.h"

namespace {

using engine::Color32;
using engine::GifFrame;

// A read position over encoded bytes that it does not own; both must live until giflib has closed
// the file.
struct Source {
    const std::vector<uint8_t>* bytes;
    size_t at = 0;
};

// Giflib calls this for input and expects the number of bytes delivered. A request beyond the end
// is cut to what is left, so asking for 256 with 10 remaining gives 10, and after that 0.
int ReadFrom(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<Source*>(gif->UserData);
    size_t left = source->bytes->size() - source->at;
    size_t n = std::min(left, static_cast<size_t>(length));
    std::memcpy(out, source->bytes->data() + source->at, n);
    source->at += n;
    return static_cast<int>(n);
}

TEST(Gif, EveryFrameAndPixelComesBackWithItsDelayAndTheLoop) {
    const Color32 skin{246, 222, 204, 255}, ink{20, 30, 200, 255}, red{230, 20, 20, 255};
    // 3 x 2 pictures, row 0 at the bottom.
    std::vector<GifFrame> frames(3, GifFrame{std::vector<Color32>(6, skin)});
    frames[1].pixels[0] = ink;   // bottom-left
    frames[2].pixels[0] = ink;
    // Pixel x + y * 3 with x 2 and y 1 is 5. The two marks sit in opposite corners, so a picture
    // flipped either way would fail.
    frames[2].pixels[5] = red;   // top-right
    std::string error;
    auto bytes = engine::EncodeAnimatedGif(frames, 3, 2, 12, error);
    ASSERT_TRUE(bytes) << error;

    Source source{&*bytes};
    int code = 0;
    GifFileType* gif = DGifOpen(&source, ReadFrom, &code);
    ASSERT_NE(gif, nullptr);
    // Reads the whole stream at once and fills SavedImages, which the loop below walks through.
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    ASSERT_EQ(gif->ImageCount, 3);
    EXPECT_EQ(gif->SWidth, 3);
    EXPECT_EQ(gif->SHeight, 2);
    bool loops = false;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        GraphicsControlBlock control{};
        ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &control), GIF_OK);
        EXPECT_EQ(control.DelayTime, 12);
        // The repeat setting is an application extension with the name NETSCAPE2.0, 11 bytes long.
        // Finding it on one of the frames is enough.
        for (int e = 0; e < image.ExtensionBlockCount; ++e)
            if (image.ExtensionBlocks[e].Function == APPLICATION_EXT_FUNC_CODE &&
                image.ExtensionBlocks[e].ByteCount == 11 &&
                std::memcmp(image.ExtensionBlocks[e].Bytes, "NETSCAPE2.0", 11) == 0)
                loops = true;
        // Colours are looked up in the table shared by the whole file, and the raster is read as 3
        // wide, so the test depends on full-size frames without tables of their own.
        const ColorMapObject* map = gif->SColorMap;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // GIF rows go from the top down.
                GifByteType index = image.RasterBits[(1 - y) * 3 + x];
                const GifColorType& c = map->Colors[index];
                // Rows run the other way here: pixel 0, at the bottom left, is compared with
                // raster index 3, the start of the second GIF row.
                const Color32& want = frames[static_cast<size_t>(i)].pixels[static_cast<size_t>(x + y * 3)];
                // The colour table has no alpha, so 255 is filled in to match the opaque source
                // colours.
                EXPECT_EQ((Color32{c.Red, c.Green, c.Blue, 255}), want)
                    << "frame " << i << " pixel " << x << "," << y;
            }
    }
    EXPECT_TRUE(loops);
    DGifCloseFile(gif, &code);
}

TEST(Gif, PicturesItCannotHoldAreRefusedWithAReason) {
    std::vector<GifFrame> many{GifFrame{}};
    // Red wraps round after 255 and green then becomes 1, so 256 gives (0, 1) and not (0, 0)
    // again. That makes 300 different colours.
    for (int i = 0; i < 300; ++i)
        many[0].pixels.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i / 256), 0, 255});
    // Each entry breaks one rule and keeps the others: no frames with a valid size, 3 pixels where
    // 2 x 2 needs 4, and 300 colours in a picture whose pixel count does fit 300 x 1.
    struct Case {
        std::vector<GifFrame> frames;
        int w, h;
        const char* reason;
    } cases[] = {
        {{}, 2, 2, "a GIF needs at least one frame and a size of 1 to 65535 pixels a side"},
        {{GifFrame{std::vector<Color32>(3)}}, 2, 2, "a GIF frame is not 2 x 2"},
        {many, 300, 1, "the pictures use more than 256 colours, more than a GIF holds"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::EncodeAnimatedGif(c.frames, c.w, c.h, 10, error));
        // The whole text is compared, so a change of wording in the encoder has to be made here as
        // well.
        EXPECT_EQ(error, c.reason);
    }
}

}  // namespace
