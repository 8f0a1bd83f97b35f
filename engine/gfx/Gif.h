#pragma once
// Animated pictures in the GIF format, encoded by giflib. The frames are whole opaque pictures
// of one size, row 0 at the bottom as textures hold them, each shown for `delayCentiseconds`,
// looping for ever. GIF holds at most 256 colours: the frames together may use no more, and a
// picture with more is refused with a reason (the caller reduces its colours first), never
// quantised here behind its back.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GifFrame {
    std::vector<Color32> pixels;  // width x height, row 0 at the bottom; alpha is ignored
};

std::optional<std::vector<uint8_t>> EncodeAnimatedGif(const std::vector<GifFrame>& frames,
                                                      int width, int height,
                                                      int delayCentiseconds, std::string& error);

}  // namespace engine
