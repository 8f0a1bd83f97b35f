/*
 * Checks PNG encoding and decoding as a round trip, and also each side against libspng or zlib
 * used directly, since a mistake made the same way in both directions would cancel out in a round
 * trip. Pictures come from Fixture or, for other colour types and sizes, from a RawImage passed
 * through EncodeRaw. The chunk helpers find bytes in an encoded file, change them and repair the
 * CRC, so that a damage case reaches the check it is aimed at. Refusals show as an empty result
 * plus one line in an ErrorLines created before the call. Texture rows run from the bottom up and
 * file rows from the top down.
 */
#include <gtest/gtest.h>
#include <spng.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>

#include "engine/gfx/Png.h"
#include "engine/storage/ErrorLines.h"
#include "engine/storage/TempFolder.h"

namespace engine {
namespace {

using storagetest::ErrorLines;
using storagetest::TempFolder;

// A 4 × 3 picture with every pixel different, transparent, translucent and opaque ones among
// them, so any row swap, channel swap or lost alpha shows.
Texture Fixture() {
    Texture texture(4, 3);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Runs from 0 to 11, so the largest values below are 11 * 20 + 5 = 225 for red and 240
            // for green and blue: nothing wraps in the casts. Alpha is 0 for the first pixel, then
            // falls from 245 to 145.
            auto i = static_cast<uint8_t>(x + y * 4);
            texture.SetPixel32(
                x, y,
                {static_cast<uint8_t>(i * 20 + 5), static_cast<uint8_t>(x * 80),
                 static_cast<uint8_t>(y * 120), static_cast<uint8_t>(i == 0 ? 0 : 255 - i * 10)});
        }
    }
    // Differs from the file name used in the read-back test, so that test shows the name comes
    // from the path.
    texture.SetName("fixture");
    return texture;
}

// The cases below fill this by position, so the order of the fields matters.
struct RawImage {
    uint32_t width = 1, height = 1;
    uint8_t colorType = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    uint8_t bitDepth = 8;
    // Rows in the file's own order and format: top row first, 16-bit samples big-endian.
    std::vector<uint8_t> rows;
    std::vector<spng_plte_entry> palette;
    // Alphas for the first palette entries; it may be shorter than the palette, and the entries
    // past its end are opaque.
    std::vector<uint8_t> paletteAlpha;
    // The one colour to be read as fully transparent, for colour types without a palette.
    std::optional<spng_trns> colorKey;
};

// Writes a PNG with libspng directly, in any colour type, as another program would.
std::vector<uint8_t> EncodeRaw(const RawImage& image) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(SPNG_CTX_ENCODER),
                                                       spng_ctx_free);
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr header{};
    header.width = image.width;
    header.height = image.height;
    header.bit_depth = image.bitDepth;
    header.color_type = image.colorType;
    EXPECT_EQ(spng_set_ihdr(ctx.get(), &header), 0);
    // The palette goes in before the transparency, whose alphas refer to palette entries by index.
    if (!image.palette.empty()) {
        spng_plte plte{};
        plte.n_entries = static_cast<uint32_t>(image.palette.size());
        for (size_t i = 0; i < image.palette.size(); ++i) plte.entries[i] = image.palette[i];
        EXPECT_EQ(spng_set_plte(ctx.get(), &plte), 0);
    }
    // PNG has a single tRNS chunk for both uses: a list of alphas for palette pictures, a key
    // colour for grey and RGB ones. Starting from the key, or from zeros, lets one structure serve
    // either.
    if (!image.paletteAlpha.empty() || image.colorKey) {
        spng_trns trns = image.colorKey.value_or(spng_trns{});
        trns.n_type3_entries = static_cast<uint32_t>(image.paletteAlpha.size());
        for (size_t i = 0; i < image.paletteAlpha.size(); ++i) {
            trns.type3_alpha[i] = image.paletteAlpha[i];
        }
        EXPECT_EQ(spng_set_trns(ctx.get(), &trns), 0);
    }
    std::vector<uint8_t> rows = image.rows;
    EXPECT_EQ(
        spng_encode_image(ctx.get(), rows.data(), rows.size(), SPNG_FMT_RAW, SPNG_ENCODE_FINALIZE),
        0);
    size_t length = 0;
    int error = 0;
    // Available only once the encode has been finalised. The buffer now belongs to the caller, so
    // it is copied and then released with free, not by the context.
    void* buffer = spng_get_png_buffer(ctx.get(), &length, &error);
    std::vector<uint8_t> bytes(static_cast<uint8_t*>(buffer),
                               static_cast<uint8_t*>(buffer) + length);
    std::free(buffer);
    return bytes;
}

// The file's pixels as RGBA8 in the file's order (top row first), read without our decoder.
std::vector<Color32> DecodeRaw(const std::vector<uint8_t>& png) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    // libspng reads from this memory without copying it, so png must outlive the decoding below.
    spng_set_png_buffer(ctx.get(), png.data(), png.size());
    size_t size = 0;
    EXPECT_EQ(spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size), 0);
    // libspng writes straight into the vector, which relies on Color32 being four bytes in red,
    // green, blue, alpha order.
    std::vector<Color32> pixels(size / 4);
    EXPECT_EQ(spng_decode_image(ctx.get(), pixels.data(), size, SPNG_FMT_RGBA8, 0), 0);
    return pixels;
}

// Every chunk's position in the file, to damage them one by one.
size_t ChunkOffset(const std::vector<uint8_t>& png, const char* type) {
    // Starts after the 8-byte signature. A chunk is a 4-byte big-endian length, a 4-byte type, the
    // data and a 4-byte CRC, hence the step of 12 + length: the header chunk at 8 holds 13 bytes,
    // so the next begins at 33. The result points at the length field, not at the type or data,
    // and is npos if no chunk has that type.
    for (size_t i = 8; i + 8 <= png.size();) {
        uint32_t length = (uint32_t{png[i]} << 24) | (uint32_t{png[i + 1]} << 16) |
                          (uint32_t{png[i + 2]} << 8) | png[i + 3];
        if (std::memcmp(&png[i + 4], type, 4) == 0) return i;
        i += 12 + length;
    }
    return std::string::npos;
}

// Overwrites four existing bytes, highest first: 16000 becomes 00 00 3E 80. The vector must
// already reach at + 4.
void PutBigEndian(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int k = 0; k < 4; ++k) bytes[at + k] = static_cast<uint8_t>(value >> (24 - 8 * k));
}

// Rewrites the chunk's CRC after a deliberate change, so only the change itself is wrong.
void FixCrc(std::vector<uint8_t>& png, size_t chunk) {
    uint32_t length = (uint32_t{png[chunk]} << 24) | (uint32_t{png[chunk + 1]} << 16) |
                      (uint32_t{png[chunk + 2]} << 8) | png[chunk + 3];
    // The CRC covers the type and the data but not the length, so it starts 4 bytes into the chunk
    // and spans 4 + length bytes. For the header chunk at 8 it is stored at 8 + 8 + 13 = 29.
    uLong crc = crc32(0L, &png[chunk + 4], 4 + length);
    PutBigEndian(png, chunk + 8 + length, static_cast<uint32_t>(crc));
}

// Returns the filtered rows as they were before compression, each led by its filter byte. Only the
// first IDAT chunk is read, so it must hold the whole stream, and the result must fit in 1 MiB;
// otherwise the Z_OK check fails.
std::vector<uint8_t> Inflated(const std::vector<uint8_t>& png) {
    size_t idat = ChunkOffset(png, "IDAT");
    uint32_t length = (uint32_t{png[idat]} << 24) | (uint32_t{png[idat + 1]} << 16) |
                      (uint32_t{png[idat + 2]} << 8) | png[idat + 3];
    std::vector<uint8_t> out(1 << 20);
    // Goes in as the room available and comes back as the number of bytes written.
    uLongf outLength = out.size();
    EXPECT_EQ(uncompress(out.data(), &outLength, &png[idat + 8], length), Z_OK);
    out.resize(outLength);
    return out;
}

TEST(Png, EncodeThenDecodeGivesTheSamePixelsWithEveryOption) {
    const PngOptions options[] = {
        {},
        PngOptions::Fast(),
        {0, PngFilter::None},
        {9, PngFilter::Paeth},
        {6, PngFilter::Up},
        {3, PngFilter::Average},
    };
    Texture original = Fixture();
    for (const PngOptions& option : options) {
        std::optional<Texture> decoded = DecodePng(EncodePng(original, option));
        ASSERT_TRUE(decoded) << option.compressionLevel;
        EXPECT_EQ(decoded->width(), 4);
        EXPECT_EQ(decoded->height(), 3);
        EXPECT_EQ(decoded->GetPixels32(), original.GetPixels32()) << option.compressionLevel;
    }
}

TEST(Png, TheFileStartsWithTheTexturesTopRow) {
    Texture texture(2, 2);
    texture.SetPixel32(0, 0, {255, 0, 0, 255});  // bottom left
    texture.SetPixel32(1, 1, {0, 0, 255, 255});  // top right
    // Read with DecodeRaw because DecodePng would turn the rows back and hide a missing flip. In
    // file order, index 1 is the top right pixel and index 2 the bottom left one.
    std::vector<Color32> fileOrder = DecodeRaw(EncodePng(texture));
    ASSERT_EQ(fileOrder.size(), 4u);
    EXPECT_EQ(fileOrder[1], (Color32{0, 0, 255, 255}));
    EXPECT_EQ(fileOrder[2], (Color32{255, 0, 0, 255}));
}

TEST(Png, EncoderWritesTheChosenFilterOnEveryRow) {
    struct Case {
        PngFilter filter;
        // The filter number PNG puts in front of each row.
        uint8_t rowByte;
    };
    const Case cases[] = {{PngFilter::None, 0},
                          {PngFilter::Sub, 1},
                          {PngFilter::Up, 2},
                          {PngFilter::Average, 3},
                          {PngFilter::Paeth, 4}};
    Texture texture = Fixture();
    for (const Case& c : cases) {
        std::vector<uint8_t> raw = Inflated(EncodePng(texture, {1, c.filter}));
        // Three rows of one filter byte plus 4 pixels of 4 bytes, 51 in all. Row starts are
        // therefore 17 apart: 0, 17 and 34.
        ASSERT_EQ(raw.size(), 3u * (1 + 4 * 4));
        for (int row = 0; row < 3; ++row) {
            EXPECT_EQ(raw[row * 17], c.rowByte) << "row " << row;
        }
    }
}

TEST(Png, HigherCompressionLevelGivesSmallerFiles) {
    Texture texture(64, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Vertical bands 8 pixels wide, with red from 0 to 210 and all rows alike, so there is
            // plenty to compress.
            texture.SetPixel32(x, y, {static_cast<uint8_t>((x / 8) * 30), 0, 0, 255});
        }
    }
    size_t stored = EncodePng(texture, {0, PngFilter::None}).size();
    size_t fast = EncodePng(texture, PngOptions::Fast()).size();
    size_t best = EncodePng(texture, {9, PngFilter::Adaptive}).size();
    // Level 0 stores the data as it is, so the 16384 bytes of pixels plus filter bytes and chunk
    // overhead must exceed the pixels alone.
    EXPECT_GT(stored, 64u * 64u * 4u);
    EXPECT_LT(fast, stored / 4);
    // Equality is allowed: on a picture this simple the slower setting need not gain anything.
    EXPECT_LE(best, fast);
}

TEST(Png, DecodesEveryColourTypeToRGBA8WithRowZeroAtTheBottom) {
    struct Case {
        const char* what;
        RawImage image;
        // Expected pixels in file order: top row first.
        std::vector<Color32> topFirst;
    };
    // All zeros, so the key colour is black.
    spng_trns blackIsClear{};
    // Samples under 8 bits are packed from the high bit and each row starts on a new byte: 0x40 is
    // 0 then 1, black then white, and 0x1B is the palette indexes 0, 1, 2, 3. 16-bit samples keep
    // their high byte, so 0x00FF gives 0 where rounding would give 1. Palette alpha comes from the
    // separate list, not from the fourth number of an entry: with {0, 128}, entry 2 has no alpha
    // listed and decodes as 255.
    const Case cases[] = {
        {"grey 8-bit",
         {2, 2, SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 255, 128, 64}, {}, {}, {}},
         {{0, 0, 0, 255}, {255, 255, 255, 255}, {128, 128, 128, 255}, {64, 64, 64, 255}}},
        {"grey 1-bit",
         {2, 2, SPNG_COLOR_TYPE_GRAYSCALE, 1, {0x40, 0x80}, {}, {}, {}},
         {{0, 0, 0, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}, {0, 0, 0, 255}}},
        {"grey 16-bit",
         {1, 2, SPNG_COLOR_TYPE_GRAYSCALE, 16, {0xAB, 0xCD, 0x00, 0xFF}, {}, {}, {}},
         {{0xAB, 0xAB, 0xAB, 255}, {0, 0, 0, 255}}},
        {"grey with alpha",
         {1, 2, SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 8, {200, 100, 50, 0}, {}, {}, {}},
         {{200, 200, 200, 100}, {50, 50, 50, 0}}},
        {"RGB",
         {1, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, {1, 2, 3, 4, 5, 6}, {}, {}, {}},
         {{1, 2, 3, 255}, {4, 5, 6, 255}}},
        {"RGB with a transparent key colour",
         {1, 2, SPNG_COLOR_TYPE_TRUECOLOR, 8, {0, 0, 0, 9, 9, 9}, {}, {}, blackIsClear},
         {{0, 0, 0, 0}, {9, 9, 9, 255}}},
        {"RGBA 16-bit",
         {1,
          1,
          SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
          16,
          {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0x00},
          {},
          {},
          {}},
         {{0x12, 0x56, 0x9A, 0xFF}}},
        {"palette with alpha",
         {3,
          1,
          SPNG_COLOR_TYPE_INDEXED,
          8,
          {2, 0, 1},
          {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}},
          {0, 128},
          {}},
         {{70, 80, 90, 255}, {10, 20, 30, 0}, {40, 50, 60, 128}}},
        {"palette 2-bit",
         {4,
          1,
          SPNG_COLOR_TYPE_INDEXED,
          2,
          {0x1B},
          {{1, 1, 1, 0}, {2, 2, 2, 0}, {3, 3, 3, 0}, {4, 4, 4, 0}},
          {},
          {}},
         {{1, 1, 1, 255}, {2, 2, 2, 255}, {3, 3, 3, 255}, {4, 4, 4, 255}}},
    };
    for (const Case& c : cases) {
        std::optional<Texture> texture = DecodePng(EncodeRaw(c.image), c.what);
        ASSERT_TRUE(texture) << c.what;
        int w = static_cast<int>(c.image.width), h = static_cast<int>(c.image.height);
        ASSERT_EQ(texture->width(), w) << c.what;
        ASSERT_EQ(texture->height(), h) << c.what;
        for (int row = 0; row < h; ++row) {
            for (int x = 0; x < w; ++x) {
                // File row 0 is the texture's row h - 1, so the row is turned over before the
                // lookup.
                EXPECT_EQ(texture->GetPixel32(x, h - 1 - row), c.topFirst[x + row * w])
                    << c.what << " at file row " << row << ", column " << x;
            }
        }
    }
}

TEST(Png, DamagedBytesLogOneLineNamingTheSourceAndGiveNothing) {
    const std::vector<uint8_t> good = EncodePng(Fixture());
    // The undamaged bytes must decode, or the refusals below would prove nothing about the damage.
    ASSERT_TRUE(DecodePng(good));
    // Each case changes its own copy, so good stays intact and can still be searched for chunk
    // positions.
    auto damaged = [&](auto change) {
        std::vector<uint8_t> bytes = good;
        change(bytes);
        return bytes;
    };
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const std::string text = "not a picture at all";
    // Fixed offsets follow from the layout: the header chunk starts at 8, its width is at 16 and
    // its height at 20. Cutting at 20 keeps the width and loses the height; flipping a bit at 18
    // turns width 4 into 260 under a stale CRC. The cut at IDAT + 12 leaves four bytes of data.
    const Case cases[] = {
        {"no bytes", {}},
        {"text", std::vector<uint8_t>(text.begin(), text.end())},
        {"signature only", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
        {"cut in the header", std::vector<uint8_t>(good.begin(), good.begin() + 20)},
        {"cut in the data",
         std::vector<uint8_t>(good.begin(), good.begin() + ChunkOffset(good, "IDAT") + 12)},
        {"header CRC wrong", damaged([&](std::vector<uint8_t>& b) { b[18] ^= 0x01; })},
        {"data CRC wrong",
         damaged([&](std::vector<uint8_t>& b) { b[ChunkOffset(good, "IDAT") + 10] ^= 0x55; })},
        {"deflate stream broken, CRC right", damaged([&](std::vector<uint8_t>& b) {
             size_t idat = ChunkOffset(good, "IDAT");
             // The low four bits must be 8 for deflate; 0xFF has 15 there.
             b[idat + 8] = 0xFF;  // the zlib header's method byte
             FixCrc(b, idat);
         })},
        {"zero width", damaged([&](std::vector<uint8_t>& b) {
             PutBigEndian(b, 16, 0);
             FixCrc(b, 8);
         })},
        {"header promises far more than the file holds", damaged([&](std::vector<uint8_t>& b) {
             // 16000 is below the 16384 checked in the side limit test, so the side limit is not
             // what refuses this. The pixels would need 16000 * 16000 * 4 bytes, about 1 GB,
             // against a file of a few dozen pixels' data.
             PutBigEndian(b, 16, 16000);
             PutBigEndian(b, 20, 16000);
             FixCrc(b, 8);
         })},
    };
    for (const Case& c : cases) {
        // A new one for each case, so the count of one line belongs to that case alone.
        ErrorLines errors;
        EXPECT_FALSE(DecodePng(c.bytes, "damaged.png")) << c.what;
        ASSERT_EQ(errors.lines.size(), 1u) << c.what;
        EXPECT_NE(errors.lines[0].find("damaged.png"), std::string::npos) << errors.lines[0];
    }
}

TEST(Png, RefusesSidesBeyondTheLimitAndAcceptsTheLimit) {
    struct Case {
        uint32_t width, height;
        bool accepted;
    };
    // Width and height are tried separately, with the other side at 1 to keep the pictures small.
    const Case cases[] = {{Texture::MaxSide + 1, 1, false},
                          {1, Texture::MaxSide + 1, false},
                          {Texture::MaxSide, 1, true}};
    for (const Case& c : cases) {
        RawImage image{c.width, c.height, SPNG_COLOR_TYPE_GRAYSCALE, 8, {}, {}, {}, {}};
        // 8-bit grey takes one byte a pixel. Widening to size_t first keeps the product out of
        // 32-bit arithmetic.
        image.rows.assign(size_t{c.width} * c.height, 7);
        std::vector<uint8_t> png = EncodeRaw(image);
        ErrorLines errors;
        std::optional<Texture> texture = DecodePng(png, "wide.png");
        EXPECT_EQ(texture.has_value(), c.accepted) << c.width << " x " << c.height;
        EXPECT_EQ(errors.lines.size(), c.accepted ? 0u : 1u);
        if (!c.accepted && !errors.lines.empty()) {
            EXPECT_NE(errors.lines[0].find("16384"), std::string::npos) << errors.lines[0];
        }
    }
}

// Flat pictures compress very well; the truncation check must not mistake one for a cut file.
TEST(Png, DecodesAHighlyCompressedLargeFlatPicture) {
    // About 4 MiB of pixels, which deflate, reaching roughly 1000 to 1, can pack into a few
    // kilobytes.
    Texture flat(1024, 1024);
    std::vector<uint8_t> png = EncodePng(flat, {9, PngFilter::Adaptive});
    ErrorLines errors;
    std::optional<Texture> decoded = DecodePng(png);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 1024);
    EXPECT_TRUE(errors.lines.empty());
}

TEST(Png, EmptyTextureCannotBeEncoded) {
    ErrorLines errors;
    EXPECT_TRUE(EncodePng(Texture()).empty());
    EXPECT_EQ(errors.lines.size(), 1u);
}

TEST(Png, FileWrittenIsReadBackAndNamedAfterTheFile) {
    TempFolder folder;
    std::filesystem::path file = folder.Path() / "rose_02.png";
    ASSERT_TRUE(WritePngFile(Fixture(), file, PngOptions::Fast()));
    std::optional<Texture> read = ReadPngFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name(), "rose_02");
    EXPECT_EQ(read->GetPixels32(), Fixture().GetPixels32());
}

TEST(Png, FileFailuresLogOneLineNamingThePath) {
    TempFolder folder;
    std::filesystem::path corrupt = folder.Path() / "corrupt.png";
    // A valid signature followed by rubbish, so the failure comes after the signature check. The
    // temporary stream closes at the end of this statement, which puts the bytes on disk before
    // the read.
    std::ofstream(corrupt, std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    struct Case {
        const char* what;
        // Held as a function so that it runs inside the loop, after that case's ErrorLines exists.
        std::function<bool()> attempt;
        std::filesystem::path path;
    };
    const std::filesystem::path missing = folder.Path() / "missing.png";
    const std::filesystem::path noFolder = folder.Path() / "no" / "such" / "out.png";
    const std::filesystem::path empty = folder.Path() / "empty.png";
    const Case cases[] = {
        {"missing file", [&] { return ReadPngFile(missing).has_value(); }, missing},
        {"corrupt file", [&] { return ReadPngFile(corrupt).has_value(); }, corrupt},
        {"write into a missing folder", [&] { return WritePngFile(Fixture(), noFolder); },
         noFolder},
        {"write an empty texture", [&] { return WritePngFile(Texture(), empty); }, empty},
    };
    for (const Case& c : cases) {
        ErrorLines errors;
        EXPECT_FALSE(c.attempt()) << c.what;
        ASSERT_EQ(errors.lines.size(), 1u) << c.what;
        EXPECT_NE(errors.lines[0].find(c.path.filename().string()), std::string::npos)
            << errors.lines[0];
    }
    // The refused write must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(empty));
}

}  // namespace
}  // namespace engine
