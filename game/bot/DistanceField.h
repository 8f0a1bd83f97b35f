#pragma once
// Exact Euclidean distance fields on a pixel grid (row 0 at the bottom, index x + y * width),
// by the lower envelope of parabolas, one pass along the columns and one along the rows.
#include <cstdint>
#include <vector>

namespace bot {

class DistanceField {
public:
    // The working arrays and the result, kept by a caller that asks for many fields so that
    // they are not allocated for each.
    struct Scratch {
        std::vector<float> grid, f, d, z, out;
        std::vector<int> v, last, below;
    };
    // The distance from every pixel to the nearest pixel where `source` is set; everything
    // beyond the picture's edge counts as a source when `edgeIsSource`. The field is
    // `scratch.out`, which it returns; valid until the next call.
    static const std::vector<float>& To(const std::vector<uint8_t>& source, int w, int h,
                                        bool edgeIsSource, Scratch& scratch);
};

}  // namespace bot
