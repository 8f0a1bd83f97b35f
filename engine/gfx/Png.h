#pragma once
// PNG files to and from textures, through libspng.
//
// Decoding accepts every PNG colour type and bit depth (palette, grey, grey + alpha, RGB,
// 16-bit) and converts to RGBA8, with a tRNS chunk turned into alpha. PNG stores its top row
// first and a texture its bottom row first, so both directions flip the rows.
//
// Every failure (unreadable file, bad signature, bad CRC, truncated data, a side of 0 or more
// than Texture::MaxSide) logs one error line naming the source and gives nothing back.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/gfx/Texture.h"

namespace engine {

// The row filter of the encoder. Adaptive lets the encoder try every filter on each row and
// keep the best, the library's default; a fixed filter is much faster.
enum class PngFilter { None, Sub, Up, Average, Paeth, Adaptive };

struct PngOptions {
    // zlib level 0 (store) .. 9 (smallest); -1 is zlib's default (6).
    int compressionLevel = -1;
    PngFilter filter = PngFilter::Adaptive;

    // Level 1 with the SUB filter: a few milliseconds for a 512 × 512 picture, for pictures
    // written while the game runs.
    static PngOptions Fast() { return {1, PngFilter::Sub}; }
};

// `sourceName` names the bytes in the log line (a file path, "screenshot", ...).
std::optional<Texture> DecodePng(const uint8_t* data, size_t size,
                                 const std::string& sourceName = "PNG data");
std::optional<Texture> DecodePng(const std::vector<uint8_t>& bytes,
                                 const std::string& sourceName = "PNG data");
// The same decode with the failure's line put in `failure` instead of the log, for a caller
// off the frame loop (the log belongs to the game's thread).
std::optional<Texture> DecodePngQuietly(const uint8_t* data, size_t size,
                                        const std::string& sourceName, std::string& failure);
// The texture is named after the file, without directory and extension.
std::optional<Texture> ReadPngFile(const std::filesystem::path& path);

// RGBA8 with alpha. An empty texture, which PNG cannot hold, logs and gives no bytes.
std::vector<uint8_t> EncodePng(const Texture& texture, const PngOptions& options = {});
// The same encode off the frame loop: a failure's line goes to `failure` (and no bytes come
// back), a refused option's to `warning`, instead of the log.
std::vector<uint8_t> EncodePngQuietly(const Texture& texture, const PngOptions& options,
                                      std::string& failure, std::string& warning);
// Writes through a temporary file and renames it, so a failed write never leaves a torn
// picture in place of a good one. Returns false after logging.
bool WritePngFile(const Texture& texture, const std::filesystem::path& path,
                  const PngOptions& options = {});

}  // namespace engine
