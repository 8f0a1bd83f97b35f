// Fuzzes the PNG decoder with the bytes as given, and again with every chunk's CRC made right,
// so that mutations of the header and the image data reach the decoder instead of stopping at
// the checksum. A picture that decodes must survive our own encoder and decode to the same
// pixels.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <zlib.h>

#include "engine/core/Log.h"
#include "engine/gfx/Png.h"

namespace {

constexpr size_t SignatureSize = 8;
// Pictures above this are only decoded, not re-encoded: the round trip is for the decoder's
// colour conversions, which small pictures show as well as large ones.
constexpr int RoundTripMaxPixels = 256 * 256;

uint32_t ReadBigEndian(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

void WriteBigEndian(uint8_t* p, uint32_t value) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// Walks the chunks after the signature and rewrites each CRC; stops at the first chunk whose
// length runs past the end, which the decoder must then refuse on its own.
std::vector<uint8_t> WithFixedCrcs(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    size_t at = SignatureSize;
    while (at + 12 <= bytes.size()) {
        uint32_t length = ReadBigEndian(&bytes[at]);
        if (length > bytes.size() - at - 12) break;
        uLong crc = crc32(0L, &bytes[at + 4], static_cast<uInt>(length + 4));
        WriteBigEndian(&bytes[at + 8 + length], static_cast<uint32_t>(crc));
        at += 12 + length;
    }
    return bytes;
}

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_png: %s\n", what);
    std::abort();
}

void CheckRoundTrip(const engine::Texture& texture) {
    if (texture.width() < 1 || texture.height() < 1 ||
        texture.width() > engine::Texture::MaxSide || texture.height() > engine::Texture::MaxSide)
        Fail("a decoded picture has a side out of range");
    if (texture.width() * texture.height() > RoundTripMaxPixels) return;
    std::vector<uint8_t> encoded = engine::EncodePng(texture, engine::PngOptions::Fast());
    if (encoded.empty()) Fail("a decoded picture did not encode");
    std::optional<engine::Texture> again = engine::DecodePng(encoded, "round trip");
    if (!again) Fail("our own encoding did not decode");
    if (again->width() != texture.width() || again->height() != texture.height())
        Fail("the round trip changed the size");
    if (again->GetPixels32() != texture.GetPixels32()) Fail("the round trip changed pixels");
}

void Decode(const uint8_t* data, size_t size) {
    std::optional<engine::Texture> texture = engine::DecodePng(data, size, "fuzz");
    if (texture) CheckRoundTrip(*texture);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Decode(data, size);
    if (size > SignatureSize) {
        std::vector<uint8_t> fixed = WithFixedCrcs(data, size);
        if (fixed != std::vector<uint8_t>(data, data + size)) Decode(fixed.data(), fixed.size());
    }
    return 0;
}
