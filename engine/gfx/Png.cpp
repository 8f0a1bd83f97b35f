/*
 * Decodes PNG data into RGBA textures and encodes textures back, through libspng. The two Quiet
 * functions do the work and report through strings without logging here; DecodePng and EncodePng
 * wrap them and log those strings, and the file functions add reading and writing on top. Row
 * order is reversed in place after decoding, and by walking the texture from its last row when
 * encoding. The encoder carries one error code from step to step, and later steps are skipped once
 * it is set.
 */
#include "engine/gfx/Png.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

// Ancillary chunks are never needed here; a file that claims a huge one is damaged or hostile.
constexpr size_t ChunkSizeLimit = 64u << 20;
// Bounds what the decoder keeps of such chunks in total, where ChunkSizeLimit bounds a single one.
constexpr size_t ChunkCacheLimit = 64u << 20;

struct ContextDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using Context = std::unique_ptr<spng_ctx, ContextDeleter>;

// libspng allocates the encoded picture with malloc and passes it to the caller, so it must go
// back through free, not delete.
struct BufferDeleter {
    void operator()(void* buffer) const { std::free(buffer); }
};

std::string FailureLine(const std::string& what, const std::string& source, int error) {
    return "PNG " + what + " failed for '" + source + "': " + spng_strerror(error);
}

int FilterChoice(PngFilter filter) {
    switch (filter) {
        case PngFilter::None:
            return SPNG_FILTER_CHOICE_NONE;
        case PngFilter::Sub:
            return SPNG_FILTER_CHOICE_SUB;
        case PngFilter::Up:
            return SPNG_FILTER_CHOICE_UP;
        case PngFilter::Average:
            return SPNG_FILTER_CHOICE_AVG;
        case PngFilter::Paeth:
            return SPNG_FILTER_CHOICE_PAETH;
        case PngFilter::Adaptive:
            return SPNG_FILTER_CHOICE_ALL;
    }
    return SPNG_FILTER_CHOICE_ALL;
}

// PNG lists rows top first, textures bottom first.
void FlipRows(Texture& texture) {
    size_t rowBytes = static_cast<size_t>(texture.width()) * sizeof(Color32);
    std::vector<Color32> row(static_cast<size_t>(texture.width()));
    Color32* pixels = texture.MutableData32();
    // The two indices meet in the middle; with an odd height the middle row stays where it is.
    for (int top = 0, bottom = texture.height() - 1; top < bottom; ++top, --bottom) {
        Color32* a = pixels + static_cast<size_t>(top) * texture.width();
        Color32* b = pixels + static_cast<size_t>(bottom) * texture.width();
        std::memcpy(row.data(), a, rowBytes);
        std::memcpy(a, b, rowBytes);
        std::memcpy(b, row.data(), rowBytes);
    }
}

// Deflate cannot shrink data more than about 1032 to 1, so a file much smaller than its
// header's picture divided by that is truncated. Checking first keeps a damaged header from
// costing a huge allocation before the decoder finds the data missing.
bool PlausibleSize(const spng_ihdr& header, size_t fileSize) {
    int channels = 1;
    switch (header.color_type) {
        case SPNG_COLOR_TYPE_TRUECOLOR:
            channels = 3;
            break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA:
            channels = 2;
            break;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA:
            channels = 4;
            break;
        // Greyscale and palette pictures hold one sample per pixel.
        default:
            channels = 1;
            break;
    }
    // The 2 covers the filter byte and a partly filled last byte. An 8-bit RGBA picture of 1000 x
    // 1000 has 32000 bits a row, so 4002 bytes a row and 4002000 in all; at 1100 to 1, a file
    // under 3639 bytes is refused.
    uint64_t rowBits = uint64_t{header.width} * channels * header.bit_depth;
    uint64_t rawBytes = (rowBits / 8 + 2) * header.height;
    return uint64_t{fileSize} * 1100 >= rawBytes;
}

std::string StemOf(const std::filesystem::path& path) { return path.stem().string(); }

}  // namespace

// Sets failure only when it returns nullopt. The header is checked before the texture is made, so
// a refused picture costs no pixel memory.
std::optional<Texture> DecodePngQuietly(const uint8_t* data, size_t size,
                                        const std::string& sourceName, std::string& failure) {
    if (data == nullptr || size == 0) {
        failure = "PNG decode failed for '" + sourceName + "': no data";
        return std::nullopt;
    }
    Context ctx(spng_ctx_new(0));
    if (!ctx) {
        failure = "PNG decode failed for '" + sourceName + "': no decoder context";
        return std::nullopt;
    }
    // The limits go in before the header is read, since spng_get_ihdr is where an oversized width
    // or height is turned down.
    spng_set_image_limits(ctx.get(), Texture::MaxSide, Texture::MaxSide);
    spng_set_chunk_limits(ctx.get(), ChunkSizeLimit, ChunkCacheLimit);
    // libspng reads the data in place and makes no copy, so it must stay valid until decoding
    // ends.
    int error = spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr header{};
    if (error == 0) error = spng_get_ihdr(ctx.get(), &header);
    if (error == SPNG_EUSER_WIDTH || error == SPNG_EUSER_HEIGHT) {
        failure = "PNG decode failed for '" + sourceName + "': picture larger than " +
                     std::to_string(Texture::MaxSide) + " pixels a side";
        return std::nullopt;
    }
    if (error != 0) {
        failure = FailureLine("decode", sourceName, error);
        return std::nullopt;
    }
    if (!PlausibleSize(header, size)) {
        failure = "PNG decode failed for '" + sourceName + "': " + std::to_string(size) +
                   " bytes cannot hold a " + std::to_string(header.width) + " x " +
                     std::to_string(header.height) + " picture (truncated file)";
        return std::nullopt;
    }
    size_t decodedSize = 0;
    error = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &decodedSize);
    if (error != 0) {
        failure = FailureLine("decode", sourceName, error);
        return std::nullopt;
    }
    Texture texture(static_cast<int>(header.width), static_cast<int>(header.height));
    // The decoder fills the texture's own memory with tightly packed rows, so both sides must
    // count the same number of bytes.
    if (texture.Empty() ||
        decodedSize != static_cast<size_t>(texture.width()) * texture.height() * sizeof(Color32)) {
        failure = "PNG decode failed for '" + sourceName + "': unusable size " +
                     std::to_string(header.width) + " x " + std::to_string(header.height);
        return std::nullopt;
    }
    // SPNG_FMT_RGBA8 has palette, grey and 16-bit pictures converted to four bytes a pixel;
    // SPNG_DECODE_TRNS applies the transparency of a tRNS chunk to alpha.
    error = spng_decode_image(ctx.get(), texture.MutableData32(), decodedSize, SPNG_FMT_RGBA8,
                              SPNG_DECODE_TRNS);
    if (error != 0) {
        failure = FailureLine("decode", sourceName, error);
        return std::nullopt;
    }
    FlipRows(texture);
    return texture;
}

std::optional<Texture> DecodePng(const uint8_t* data, size_t size, const std::string& sourceName) {
    std::string failure;
    std::optional<Texture> texture = DecodePngQuietly(data, size, sourceName, failure);
    if (!texture) Log::Error(failure);
    return texture;
}

std::optional<Texture> DecodePng(const std::vector<uint8_t>& bytes, const std::string& sourceName) {
    return DecodePng(bytes.data(), bytes.size(), sourceName);
}

std::optional<Texture> ReadPngFile(const std::filesystem::path& path) {
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored)) {
        Log::Error("PNG read failed for '" + path.string() + "': no such file");
        return std::nullopt;
    }
    // Files::ReadBytes logs its own line when an existing file cannot be read.
    std::optional<std::vector<uint8_t>> bytes = Files::ReadBytes(path);
    if (!bytes) return std::nullopt;
    std::optional<Texture> texture = DecodePng(*bytes, path.string());
    // DecodePng uses the path only as a label for messages, so the name is set here:
    // "art/heart.png" gives "heart".
    if (texture) texture->SetName(StemOf(path));
    return texture;
}

// An empty result means failure, with the reason in failure; warning can be set on a call that
// succeeds.
std::vector<uint8_t> EncodePngQuietly(const Texture& texture, const PngOptions& options,
                                      std::string& failure, std::string& warning) {
    const std::string source = texture.name().empty() ? "texture" : texture.name();
    if (texture.Empty()) {
        failure = "PNG encode failed for '" + source + "': the texture is empty";
        return {};
    }
    Context ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        failure = "PNG encode failed for '" + source + "': no encoder context";
        return {};
    }
    spng_ihdr header{};
    header.width = static_cast<uint32_t>(texture.width());
    header.height = static_cast<uint32_t>(texture.height());
    header.bit_depth = 8;
    header.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Has libspng collect the output in a buffer of its own, the one spng_get_png_buffer hands
    // over at the end.
    int error = spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    if (error == 0) error = spng_set_ihdr(ctx.get(), &header);
    // -1 leaves the library's own level in place. A level outside 0..9 does the same, but sets the
    // warning and carries on.
    if (error == 0 && options.compressionLevel != -1) {
        if (options.compressionLevel < 0 || options.compressionLevel > 9) {
            warning = "PNG encode of '" + source + "': compression level " +
                      std::to_string(options.compressionLevel) + " is not 0..9; using the default";
        } else {
            error =
                spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, options.compressionLevel);
        }
    }
    if (error == 0) {
        error = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, FilterChoice(options.filter));
    }
    if (error == 0) {
        // With SPNG_ENCODE_PROGRESSIVE this call only begins the image, so no pixels are passed;
        // SPNG_ENCODE_FINALIZE has the end of the file written after the last row.
        error = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                                  SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    }
    // Rows go out top first, straight from the texture, so no flipped copy is made.
    size_t rowBytes = static_cast<size_t>(texture.width()) * sizeof(Color32);
    for (int y = texture.height() - 1; error == 0 && y >= 0; --y) {
        error = spng_encode_row(
            ctx.get(), texture.Data32() + static_cast<size_t>(y) * texture.width(), rowBytes);
    }
    // spng_encode_row returns SPNG_EOI, not 0, for the last row, so that code marks success here.
    // An error from any earlier step also lands in this branch.
    if (error != SPNG_EOI) {
        failure = FailureLine("encode", source, error);
        return {};
    }
    size_t length = 0;
    std::unique_ptr<void, BufferDeleter> buffer(spng_get_png_buffer(ctx.get(), &length, &error));
    if (!buffer || error != 0) {
        failure = FailureLine("encode", source, error);
        return {};
    }
    const auto* bytes = static_cast<const uint8_t*>(buffer.get());
    // Copied because a vector cannot take over memory from malloc; the original is freed on
    // return.
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The two strings are logged independently, as a rejected level and a library failure can occur in
// one call.
std::vector<uint8_t> EncodePng(const Texture& texture, const PngOptions& options) {
    std::string failure;
    std::string warning;
    std::vector<uint8_t> bytes = EncodePngQuietly(texture, options, failure, warning);
    if (!warning.empty()) Log::Warning(warning);
    if (!failure.empty()) Log::Error(failure);
    return bytes;
}

bool WritePngFile(const Texture& texture, const std::filesystem::path& path,
                  const PngOptions& options) {
    // Tested here so that the message names the destination, which EncodePng does not know.
    if (texture.Empty()) {
        Log::Error("PNG write failed for '" + path.string() + "': the texture is empty");
        return false;
    }
    // EncodePng logs its own line if the library fails.
    std::vector<uint8_t> bytes = EncodePng(texture, options);
    if (bytes.empty()) return false;
    return Files::WriteAtomically(path, bytes);
}

}  // namespace engine
