/*
 * Loads an SVG through librsvg, either to find its pixel size or to draw it on a cairo surface and
 * convert the result to straight RGBA. The two entry points are independent: each opens the file
 * anew, and no state is kept between calls. Failures come back as an empty optional, with the
 * reason in the error string if the caller passed one.
 */
#include "tools/artgen/SvgRenderer.h"

#include <librsvg/rsvg.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "tools/artgen/CairoOwners.h"

namespace artgen {

namespace {

struct GObjectUnref {
    void operator()(RsvgHandle* h) const { g_object_unref(h); }
};

using Handle = std::unique_ptr<RsvgHandle, GObjectUnref>;

Handle Open(const std::string& path, std::string* error) {
    GError* gerror = nullptr;
    Handle handle(rsvg_handle_new_from_file(path.c_str(), &gerror));
    if (!handle) {
        // The message is copied before the GError that owns it is freed.
        if (error) *error = gerror ? gerror->message : "cannot load";
        if (gerror) g_error_free(gerror);
    }
    return handle;
}

}  // namespace

std::optional<SvgSize> SvgRenderer::IntrinsicSize(const std::string& path, std::string* error) {
    Handle handle = Open(path, error);
    if (!handle) return std::nullopt;
    gdouble w = 0, h = 0;
    // This fails when the document's own dimensions cannot be turned into pixels. A viewBox of "0
    // 0 24 24" then gives 24 × 24.
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) {
        // Without width/height the viewBox gives the size.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        rsvg_handle_get_intrinsic_dimensions(handle.get(), &hasW, &lw, &hasH, &lh, &hasViewBox,
                                             &viewBox);
        if (!hasViewBox) {
            if (error) *error = "no width, height or viewBox";
            return std::nullopt;
        }
        w = viewBox.width;
        h = viewBox.height;
    }
    SvgSize size{static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    // Checked after rounding, so a width of 0.4 becomes 0 and is refused. Exactly 8192 is still
    // accepted.
    if (size.width <= 0 || size.height <= 0 || size.width > 8192 || size.height > 8192) {
        if (error) *error = "unreasonable size";
        return std::nullopt;
    }
    return size;
}

std::optional<RgbaImage> SvgRenderer::Render(const std::string& path, int width, int height,
                                             const std::string& stylesheet, std::string* error) {
    Handle handle = Open(path, error);
    if (!handle) return std::nullopt;
    GError* gerror = nullptr;
    // The stylesheet has to be in place before the document is rendered; an empty one leaves the
    // document's own styles alone.
    if (!stylesheet.empty() && !rsvg_handle_set_stylesheet(
                                   handle.get(), reinterpret_cast<const guint8*>(stylesheet.data()),
                                   stylesheet.size(), &gerror)) {
        if (error) *error = gerror ? gerror->message : "bad stylesheet";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
        if (error) *error = "cannot make a surface";
        return std::nullopt;
    }
    CairoContext cr(cairo_create(surface.get()));
    RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    if (!rsvg_handle_render_document(handle.get(), cr.get(), &viewport, &gerror)) {
        if (error) *error = gerror ? gerror->message : "cannot render";
        if (gerror) g_error_free(gerror);
        return std::nullopt;
    }
    // Pending drawing must reach memory before the pixels are read directly.
    cairo_surface_flush(surface.get());

    // Cairo keeps premultiplied native-endian ARGB; PNG wants straight RGBA.
    RgbaImage image(width, height);
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    int stride = cairo_image_surface_get_stride(surface.get());
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint32_t p;
            // Reading the pixel as one native 32-bit value makes the shifts below independent of
            // byte order. Rows are stepped by the stride, which cairo chooses and which need not
            // equal width * 4.
            std::memcpy(&p, data + static_cast<size_t>(y) * stride + x * 4, 4);
            uint32_t a = p >> 24;
            uint8_t* out = image.At(x, y);
            // Skipping avoids dividing by zero alpha, and the pixel stays transparent black
            // because the image starts zeroed.
            if (a == 0) continue;
            auto unpremultiply = [a](uint32_t c) {
                // Adding half of the alpha rounds to nearest: c = 64 at a = 128 gives (16320 + 64)
                // / 128 = 128. A premultiplied channel does not exceed its alpha, so the result
                // fits in a byte; c = a gives 255.
                return static_cast<uint8_t>((c * 255 + a / 2) / a);
            };
            out[0] = unpremultiply((p >> 16) & 0xff);
            out[1] = unpremultiply((p >> 8) & 0xff);
            out[2] = unpremultiply(p & 0xff);
            out[3] = static_cast<uint8_t>(a);
        }
    }
    return image;
}

}  // namespace artgen
