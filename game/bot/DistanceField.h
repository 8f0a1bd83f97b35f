#pragma once
// Exact Euclidean distance fields on a pixel grid (row 0 at the bottom, index x + y * width),
// by the lower envelope of parabolas, one pass along the columns and one along the rows.
#include <cstdint>
#include <vector>

namespace bot {

class DistanceField {
public:
    // The distance from every pixel to the nearest pixel where `source` is set; everything
    // beyond the picture's edge counts as a source when `edgeIsSource`.
    static std::vector<float> To(const std::vector<uint8_t>& source, int w, int h,
                                 bool edgeIsSource);
};

}  // namespace bot
