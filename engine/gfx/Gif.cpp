/*
 * Encodes whole frames into an animated GIF in memory through giflib. A first pass over the pixels
 * checks the frame sizes and gives each distinct colour an index; that table becomes the one
 * global colour map and, in a second pass, turns pixels into indices. giflib hands its output to
 * WriteToVector, which appends it to the result. Failures return nullopt with a reason, so no
 * partial file reaches the caller.
 */
#include "engine/gfx/Gif.h"

#include <gif_lib.h>

#include <map>
#include <memory>

namespace engine {

namespace {

// Packs red, green and blue into the low 24 bits and leaves alpha out, so pixels that differ only
// in alpha share one palette entry.
uint32_t ColourKey(const Color32& c) {
    return static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
}

int WriteToVector(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

// Closes the encoder on the early returns. The close code is dropped because the failure that
// caused the return has already been put into words.
struct Closer {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        if (gif) EGifCloseFile(gif, &ignored);
    }
};

std::string Reason(const char* step, int code) {
    const char* text = GifErrorString(code);
    return std::string("GIF ") + step + " failed: " + (text ? text : "unknown error");
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodeAnimatedGif(const std::vector<GifFrame>& frames,
                                                      int width, int height,
                                                      int delayCentiseconds, std::string& error) {
    if (frames.empty() || width <= 0 || height <= 0 || width > 65535 || height > 65535) {
        error = "a GIF needs at least one frame and a size of 1 to 65535 pixels a side";
        return std::nullopt;
    }
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::map<uint32_t, int> index;
    for (const GifFrame& frame : frames) {
        if (frame.pixels.size() != count) {
            error = "a GIF frame is not " + std::to_string(width) + " x " + std::to_string(height);
            return std::nullopt;
        }
        for (const Color32& c : frame.pixels) {
            // A known colour passes even when the table is full; only a 257th distinct one is
            // refused.
            if (index.count(ColourKey(c))) continue;
            if (index.size() == 256) {
                error = "the pictures use more than 256 colours, more than a GIF holds";
                return std::nullopt;
            }
            // The size is read before the insertion, so indices run 0, 1, 2 in order of first
            // appearance.
            index.emplace(ColourKey(c), static_cast<int>(index.size()));
        }
    }
    // giflib takes colour maps only in powers of two: five colours step the size through 2 and 4
    // to 8, and the three spare entries stay black.
    int mapSize = 2;
    while (mapSize < static_cast<int>(index.size())) mapSize *= 2;
    std::vector<GifColorType> colours(static_cast<size_t>(mapSize), GifColorType{0, 0, 0});
    for (const auto& [key, i] : index)
        colours[static_cast<size_t>(i)] = {static_cast<GifByteType>(key >> 16),
                                           static_cast<GifByteType>(key >> 8),
                                           static_cast<GifByteType>(key)};
    std::unique_ptr<ColorMapObject, void (*)(ColorMapObject*)> map(
        GifMakeMapObject(mapSize, colours.data()), GifFreeMapObject);
    if (!map) {
        error = "GIF colour map could not be made";
        return std::nullopt;
    }

    // Declared ahead of the encoder so that it is destroyed after it: closing the encoder on an
    // early return can still write here.
    std::vector<uint8_t> out;
    int code = 0;
    std::unique_ptr<GifFileType, Closer> gif(EGifOpen(&out, WriteToVector, &code));
    if (!gif) {
        error = Reason("open", code);
        return std::nullopt;
    }
    EGifSetGifVersion(gif.get(), true);
    if (EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()) == GIF_ERROR) {
        error = Reason("screen", gif->Error);
        return std::nullopt;
    }
    // Loop for ever (the NETSCAPE2.0 application block, repeat count 0).
    static const GifByteType loopName[] = "NETSCAPE2.0";
    static const GifByteType loopForever[] = {1, 0, 0};
    if (EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 11, loopName) == GIF_ERROR ||
        EGifPutExtensionBlock(gif.get(), 3, loopForever) == GIF_ERROR ||
        EGifPutExtensionTrailer(gif.get()) == GIF_ERROR) {
        error = Reason("loop block", gif->Error);
        return std::nullopt;
    }
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    std::vector<GifPixelType> line(static_cast<size_t>(width));
    for (const GifFrame& frame : frames) {
        // A graphics control block applies to the image that follows it, so the same four bytes
        // are written again ahead of every frame.
        if (EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_ERROR ||
            EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr) == GIF_ERROR) {
            error = Reason("frame", gif->Error);
            return std::nullopt;
        }
        // GIF rows go from the top down.
        for (int y = height - 1; y >= 0; --y) {
            const Color32* row = frame.pixels.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                line[static_cast<size_t>(x)] = static_cast<GifPixelType>(index[ColourKey(row[x])]);
            if (EGifPutLine(gif.get(), line.data(), width) == GIF_ERROR) {
                error = Reason("row", gif->Error);
                return std::nullopt;
            }
        }
    }
    // Ownership is given up first, since EGifCloseFile disposes of the struct and Closer must not
    // close it again. This close is checked because it writes the end of the file.
    GifFileType* done = gif.release();
    if (EGifCloseFile(done, &code) == GIF_ERROR) {
        error = Reason("close", code);
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
