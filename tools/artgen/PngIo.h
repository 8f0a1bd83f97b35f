#pragma once
#include <optional>
#include <string>

#include "tools/artgen/RgbaImage.h"

namespace artgen {

// Writes an 8-bit RGBA PNG. Returns an empty string on success, else the reason.
std::string WritePng(const std::string& path, const RgbaImage& image);

// Reads any PNG as 8-bit RGBA; nothing when the file is missing or damaged (reason in `error`).
std::optional<RgbaImage> ReadPng(const std::string& path, std::string* error = nullptr);

}  // namespace artgen
