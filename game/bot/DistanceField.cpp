#include "game/bot/DistanceField.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace bot {

namespace {

// Stands for no source found yet and must stay above the squared distances in the grid. With no
// source at all, the results come out near its square root, about 31623.
constexpr float far = 1.0e9f;

// One pass of the squared distance transform along a line of n values (lower envelope of
// parabolas). v and z are scratch of n and n + 1 entries. Plain pointers: the planner runs this
// over every pixel twice per colour, and unoptimised builds pay for every checked access.
void Transform1D(const float* f, float* d, int n, int* v, float* z) {
    int k = 0;
    v[0] = 0;
    z[0] = -far;
    z[1] = far;
    for (int q = 1; q < n; ++q) {
        const float fq = f[q] + static_cast<float>(q * q);
        float s = 0;
        while (true) {
            int p = v[k];
            // Where the parabolas of p and q cross; q is the lower one to the right of it. With
            // zeros at 0 and 3 and no other source, s = (9 - 0) / 6 = 1.5, so pixel 1 goes to 0
            // and pixel 2 to 3.
            s = (fq - (f[p] + static_cast<float>(p * p))) / static_cast<float>(2 * q - 2 * p);
            if (s > z[k] || k == 0) break;
            --k;
        }
        if (s <= z[k]) {
            v[0] = q;
            z[0] = -far;
            z[1] = far;
            k = 0;
            continue;
        }
        ++k;
        v[k] = q;
        z[k] = s;
        z[k + 1] = far;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < static_cast<float>(q)) ++k;
        int p = v[k];
        float dq = static_cast<float>(q - p);
        d[q] = dq * dq + f[p];
    }
}

}  // namespace

const std::vector<float>& DistanceField::To(const std::vector<uint8_t>& source, int w, int h,
                                            bool edgeIsSource, Scratch& scratch) {
    const int pw = w + 2, ph = h + 2;
    std::vector<float>& grid = scratch.grid;
    grid.assign(static_cast<size_t>(pw) * ph, edgeIsSource ? 0.0f : far);
    const uint8_t* src = source.data();
    for (int y = 0; y < h; ++y) {
        float* row = grid.data() + static_cast<size_t>(y + 1) * pw + 1;
        const uint8_t* from = src + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) row[x] = from[x] ? 0.0f : far;
    }
    const size_t longest = static_cast<size_t>(std::max(pw, ph));
    std::vector<float>&f = scratch.f, &d = scratch.d, &z = scratch.z;
    std::vector<int>& v = scratch.v;
    f.resize(longest);
    d.resize(longest);
    z.resize(longest + 1);
    v.resize(longest);
    float* g = grid.data();
    if (edgeIsSource) {
        // Along the columns every value is 0 or `far`, and the edge rows are sources, so the
        // lower envelope is the square of the distance to the nearest source in the column:
        // counted down the rows and back up, all columns at once, which gives the very same
        // values for far fewer reads.
        // The rows since the last source, per column, going down and then going up.
        scratch.last.assign(static_cast<size_t>(pw), 0);
        std::vector<int>& below = scratch.below;
        below.resize(static_cast<size_t>(pw) * ph);
        int* last = scratch.last.data();
        for (int y = 0; y < ph; ++y) {
            const float* row = g + static_cast<size_t>(y) * pw;
            int* to = below.data() + static_cast<size_t>(y) * pw;
            for (int x = 0; x < pw; ++x) to[x] = last[x] = row[x] == 0.0f ? 0 : last[x] + 1;
        }
        for (int y = ph - 1; y >= 0; --y) {
            float* row = g + static_cast<size_t>(y) * pw;
            const int* from = below.data() + static_cast<size_t>(y) * pw;
            for (int x = 0; x < pw; ++x) {
                last[x] = row[x] == 0.0f ? 0 : last[x] + 1;
                const float dq = static_cast<float>(std::min(last[x], from[x]));
                row[x] = dq * dq;
            }
        }
    } else {
        for (int x = 0; x < pw; ++x) {
            for (int y = 0; y < ph; ++y)
                f[static_cast<size_t>(y)] = g[x + static_cast<size_t>(y) * pw];
            Transform1D(f.data(), d.data(), ph, v.data(), z.data());
            for (int y = 0; y < ph; ++y)
                g[x + static_cast<size_t>(y) * pw] = d[static_cast<size_t>(y)];
        }
    }
    for (int y = 0; y < ph; ++y) {
        float* row = g + static_cast<std::ptrdiff_t>(y) * pw;
        std::copy(row, row + pw, f.data());
        Transform1D(f.data(), row, pw, v.data(), z.data());
    }
    std::vector<float>& out = scratch.out;
    out.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const float* row = g + static_cast<size_t>(y + 1) * pw + 1;
        float* to = out.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) to[x] = std::sqrt(row[x]);
    }
    return out;
}

}  // namespace bot
