#include "game/bot/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bot {

namespace {

constexpr float far = 1.0e9f;

// One pass of the squared distance transform along a line (lower envelope of parabolas).
void Transform1D(const std::vector<float>& f, std::vector<float>& d, std::vector<int>& v,
                 std::vector<float>& z) {
    const int n = static_cast<int>(f.size());
    v.assign(static_cast<size_t>(n), 0);
    z.assign(static_cast<size_t>(n) + 1, 0);
    d.assign(static_cast<size_t>(n), 0);
    int k = 0;
    z[0] = -far;
    z[1] = far;
    for (int q = 1; q < n; ++q) {
        float s = 0;
        while (true) {
            int p = v[static_cast<size_t>(k)];
            s = ((f[static_cast<size_t>(q)] + static_cast<float>(q * q)) -
                 (f[static_cast<size_t>(p)] + static_cast<float>(p * p))) /
                static_cast<float>(2 * q - 2 * p);
            if (s > z[static_cast<size_t>(k)] || k == 0) break;
            --k;
        }
        if (s <= z[static_cast<size_t>(k)]) {
            v[0] = q;
            z[0] = -far;
            z[1] = far;
            k = 0;
            continue;
        }
        ++k;
        v[static_cast<size_t>(k)] = q;
        z[static_cast<size_t>(k)] = s;
        z[static_cast<size_t>(k) + 1] = far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[static_cast<size_t>(k) + 1] < static_cast<float>(q)) ++k;
        int p = v[static_cast<size_t>(k)];
        float dq = static_cast<float>(q - p);
        d[static_cast<size_t>(q)] = dq * dq + f[static_cast<size_t>(p)];
    }
}

}  // namespace

std::vector<float> DistanceField::To(const std::vector<uint8_t>& source, int w, int h,
                                     bool edgeIsSource) {
    const int pw = w + 2, ph = h + 2;
    std::vector<float> grid(static_cast<size_t>(pw) * ph, far);
    for (int y = 0; y < ph; ++y) {
        for (int x = 0; x < pw; ++x) {
            bool edge = x == 0 || y == 0 || x == pw - 1 || y == ph - 1;
            bool set = edge ? edgeIsSource
                            : source[static_cast<size_t>(x - 1) + static_cast<size_t>(y - 1) * w];
            if (set) grid[static_cast<size_t>(x) + static_cast<size_t>(y) * pw] = 0;
        }
    }
    std::vector<float> f, d, z;
    std::vector<int> v;
    for (int x = 0; x < pw; ++x) {
        f.resize(static_cast<size_t>(ph));
        for (int y = 0; y < ph; ++y)
            f[static_cast<size_t>(y)] = grid[x + static_cast<size_t>(y) * pw];
        Transform1D(f, d, v, z);
        for (int y = 0; y < ph; ++y)
            grid[x + static_cast<size_t>(y) * pw] = d[static_cast<size_t>(y)];
    }
    for (int y = 0; y < ph; ++y) {
        f.assign(grid.begin() + static_cast<std::ptrdiff_t>(y) * pw,
                 grid.begin() + static_cast<std::ptrdiff_t>(y + 1) * pw);
        Transform1D(f, d, v, z);
        std::copy(d.begin(), d.end(), grid.begin() + static_cast<std::ptrdiff_t>(y) * pw);
    }
    std::vector<float> out(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out[static_cast<size_t>(x) + static_cast<size_t>(y) * w] =
                std::sqrt(grid[static_cast<size_t>(x + 1) + static_cast<size_t>(y + 1) * pw]);
    return out;
}

}  // namespace bot
