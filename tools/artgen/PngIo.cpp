/*
 * Moves RgbaImage pictures to and from PNG files through libspng. Both directions open the file,
 * hand it to a codec context and transfer all pixels in one call, turning the library's error
 * codes into text.
 */
#include "tools/artgen/PngIo.h"

#include <spng.h>

#include <cstdio>
#include <memory>

namespace artgen {

namespace {

struct FileCloser {
    // unique_ptr does not call its deleter on null, so fclose runs only for a file that was
    // opened.
    void operator()(FILE* f) const { std::fclose(f); }
};
struct CtxFree {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

}  // namespace

std::string WritePng(const std::string& path, const RgbaImage& image) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) return "cannot open for writing";
    // Declared after the file so that it is destroyed first: the context holds the FILE pointer
    // and must not outlive it.
    std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) return "out of memory";
    spng_set_png_file(ctx.get(), file.get());
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(image.width);
    ihdr.height = static_cast<uint32_t>(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    spng_set_ihdr(ctx.get(), &ihdr);
    // SPNG_FMT_PNG takes the pixels in the layout the header declares, here four bytes per pixel,
    // so the buffer must hold exactly width * height * 4 bytes. FINALIZE also writes the closing
    // chunk.
    int rc = spng_encode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_PNG,
                               SPNG_ENCODE_FINALIZE);
    if (rc != 0) return spng_strerror(rc);
    return {};
}

std::optional<RgbaImage> ReadPng(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<RgbaImage> {
        if (error) *error = why;
        return std::nullopt;
    };
    std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) return fail("cannot open");
    std::unique_ptr<spng_ctx, CtxFree> ctx(spng_ctx_new(0));
    if (!ctx) return fail("out of memory");
    spng_set_png_file(ctx.get(), file.get());
    spng_ihdr ihdr{};
    int rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc != 0) return fail(spng_strerror(rc));
    // Guards against absurd headers before allocating.
    if (ihdr.width == 0 || ihdr.height == 0 || ihdr.width > 16384 || ihdr.height > 16384) {
        return fail("unreasonable size");
    }
    RgbaImage image(static_cast<int>(ihdr.width), static_cast<int>(ihdr.height));
    rc = spng_decode_image(ctx.get(), image.pixels.data(), image.pixels.size(), SPNG_FMT_RGBA8, 0);
    if (rc != 0) return fail(spng_strerror(rc));
    return image;
}

}  // namespace artgen
