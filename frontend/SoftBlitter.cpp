#include "frontend/SoftBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {

namespace {

// x·y / 255, rounded, for bytes.
inline uint32_t Mul255(uint32_t x, uint32_t y) {
    uint32_t t = x * y + 128;
    return (t + (t >> 8)) >> 8;
}

// Two 16-bit lanes of (x·a + y·b) / 255, rounded, where a + b = 255 keeps each lane in range.
inline uint32_t Lanes255(uint32_t x, uint32_t a, uint32_t y, uint32_t b) {
    uint32_t t = x * a + y * b + 0x00800080u;
    return ((t + ((t >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

// Straight alpha of an ARGB8888 source pixel over an ARGB8888 pixel, red-blue and
// alpha-green lanes at once; the source's alpha counts as 255 in the alpha lane.
inline uint32_t Over(uint32_t src, uint32_t dst) {
    uint32_t a = src >> 24, keep = 255 - a;
    uint32_t rb = Lanes255(src & 0x00ff00ffu, a, dst & 0x00ff00ffu, keep);
    uint32_t ag = Lanes255(0x00ff0000u | ((src >> 8) & 0xffu), a, (dst >> 8) & 0x00ff00ffu, keep);
    return ag << 8 | rb;
}

inline uint32_t Modulate(uint32_t p, SDL_Color c) {
    return Mul255(p >> 24, c.a) << 24 | Mul255((p >> 16) & 0xffu, c.r) << 16 |
           Mul255((p >> 8) & 0xffu, c.g) << 8 | Mul255(p & 0xffu, c.b);
}

inline void Put(uint32_t p, uint32_t& dst) {
    uint32_t a = p >> 24;
    if (a == 255)
        dst = p;
    else if (a != 0)
        dst = Over(p, dst);
}

// A constant colour over a row, byte by byte in 16-bit steps, which compilers turn into wide
// vector code. ARGB8888 words are B, G, R, A in memory.
void BlendRow(uint8_t* bytes, int count, SDL_Color c) {
    const uint32_t a = c.a, keep = 255 - a;
    const uint16_t term[4] = {
        static_cast<uint16_t>(c.b * a + 128), static_cast<uint16_t>(c.g * a + 128),
        static_cast<uint16_t>(c.r * a + 128), static_cast<uint16_t>(255 * a + 128)};
    for (int i = 0; i < count * 4; i += 4)
        for (int k = 0; k < 4; ++k) {
            uint16_t t = static_cast<uint16_t>(bytes[i + k] * keep + term[k]);
            bytes[i + k] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
}

inline uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

}  // namespace

SDL_Rect SoftBlitter::Covered(const SDL_FRect& to) {
    int x0 = static_cast<int>(std::lround(to.x)), x1 = static_cast<int>(std::lround(to.x + to.w));
    int y0 = static_cast<int>(std::lround(to.y)), y1 = static_cast<int>(std::lround(to.y + to.h));
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Rect SoftBlitter::Reach(const SDL_Rect& from, const SDL_FRect& to, bool flipX, bool flipY,
                            const SDL_Rect& part) {
    SDL_Rect whole = Covered(to), inside;
    if (from.w <= 0 || from.h <= 0 || !SDL_IntersectRect(&from, &part, &inside)) return {0, 0, 0, 0};
    // The part's texels as offsets into `from` along the destination's direction.
    auto span = [](int start, int count, int p0, int p1, bool flip, int& a, int& b) {
        a = p0 - start;
        b = p1 - start;
        if (flip) {
            int t = count - b;
            b = count - a;
            a = t;
        }
    };
    int u0, u1, v0, v1;
    span(from.x, from.w, inside.x, inside.x + inside.w, flipX, u0, u1);
    span(from.y, from.h, inside.y, inside.y + inside.h, flipY, v0, v1);
    auto scale = [](int offset, int dst, int src) {
        return static_cast<double>(offset) * dst / src;
    };
    int x0 = whole.x + static_cast<int>(std::floor(scale(u0, whole.w, from.w))) - 1;
    int x1 = whole.x + static_cast<int>(std::ceil(scale(u1, whole.w, from.w))) + 1;
    int y0 = whole.y + static_cast<int>(std::floor(scale(v0, whole.h, from.h))) - 1;
    int y1 = whole.y + static_cast<int>(std::ceil(scale(v1, whole.h, from.h))) + 1;
    SDL_Rect reach{x0, y0, x1 - x0, y1 - y0}, out;
    if (!SDL_IntersectRect(&reach, &whole, &out)) return {0, 0, 0, 0};
    return out;
}

bool SoftBlitter::Area(const SDL_FRect& to, SDL_Rect& whole, SDL_Rect& clipped) const {
    whole = Covered(to);
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (clipRect && !SDL_IntersectRect(&bounds, &*clipRect, &bounds)) return false;
    return SDL_IntersectRect(&whole, &bounds, &clipped) == SDL_TRUE;
}

void SoftBlitter::Fill(const SDL_FRect& to, SDL_Color c) {
    SDL_Rect whole, area;
    if (c.a == 0 || !Area(to, whole, area)) return;
    uint32_t color = uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = Row(surface, y) + area.x;
        if (c.a == 255) {
            std::fill_n(row, area.w, color);
            continue;
        }
        BlendRow(reinterpret_cast<uint8_t*>(row), area.w, c);
    }
}

bool SoftBlitter::Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color c,
                       bool flipX, bool flipY, const SDL_Rect* content, bool opaque) {
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect whole, area;
    if (!Area(to, whole, area) || from.w <= 0 || from.h <= 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;

    // The source column of each destination column: nearest to the pixel's centre.
    columns.resize(static_cast<size_t>(area.w));
    for (int i = 0; i < area.w; ++i) {
        double t = (area.x + i - whole.x + 0.5) / whole.w;
        int u = std::clamp(static_cast<int>(t * from.w), 0, from.w - 1);
        columns[static_cast<size_t>(i)] = from.x + (flipX ? from.w - 1 - u : u);
    }
    // Transparent texels change nothing, so only the columns and rows that sample the
    // content are walked. Sampling runs one way along each axis, so the columns are a span.
    int first = 0, last = area.w;
    int top = 0, bottom = th;
    if (content) {
        int left = content->x, right = content->x + content->w;
        auto outside = [&](int i) {
            int u = columns[static_cast<size_t>(i)];
            return u < left || u >= right;
        };
        while (first < last && outside(first)) ++first;
        while (last > first && outside(last - 1)) --last;
        top = content->y;
        bottom = content->y + content->h;
    }
    bool plain = c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255;
    // One texel to a pixel, unturned: the columns run on one by one from the first.
    bool straight = !flipX && whole.w == from.w && first < last &&
                    columns[static_cast<size_t>(last - 1)] - columns[static_cast<size_t>(first)] ==
                        last - 1 - first;
    int low = 0, high = -1, tintedRow = -1;
    if (!plain && first < last) {
        low = std::min(columns[static_cast<size_t>(first)], columns[static_cast<size_t>(last - 1)]);
        high = std::max(columns[static_cast<size_t>(first)], columns[static_cast<size_t>(last - 1)]);
        tinted.resize(static_cast<size_t>(high - low + 1));
    }
    for (int y = area.y; y < area.y + area.h && first < last; ++y) {
        double t = (y - whole.y + 0.5) / whole.h;
        int v = std::clamp(static_cast<int>(t * from.h), 0, from.h - 1);
        int sy = from.y + (flipY ? from.h - 1 - v : v);
        if (sy < top || sy >= bottom) continue;
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + sy * pitch);
        uint32_t* dst = Row(surface, y) + area.x;
        const int* column = columns.data();
        if (plain && straight) {
            const uint32_t* run = src + columns[static_cast<size_t>(first)];
            if (opaque)
                std::copy(run, run + (last - first), dst + first);
            else
                for (int i = 0; i < last - first; ++i) Put(run[i], dst[first + i]);
        } else if (plain && opaque)
            for (int i = first; i < last; ++i) dst[i] = src[column[i]];
        else if (plain)
            for (int i = first; i < last; ++i) Put(src[column[i]], dst[i]);
        else {
            // Each texel of the row is tinted once, however many pixels show it.
            if (sy != tintedRow) {
                for (int u = low; u <= high; ++u)
                    tinted[static_cast<size_t>(u - low)] = Modulate(src[u], c);
                tintedRow = sy;
            }
            const uint32_t* t = tinted.data() - low;
            for (int i = first; i < last; ++i) Put(t[column[i]], dst[i]);
        }
    }
    SDL_UnlockTexture(texture);
    return true;
}

namespace {

// Integer points at half-pixel precision, as SDL's software triangles keep them.
struct HalfPoint {
    int64_t x = 0, y = 0;
};

// (b - a) × (c - a).
int64_t Cross(const HalfPoint& a, const HalfPoint& b, int64_t cx, int64_t cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

// Whether the edge a → b is a top or a left edge, whose pixels the triangle owns.
bool TopLeft(const HalfPoint& a, const HalfPoint& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// n / d rounded toward zero, for n = start + k · step at k = 0, 1, 2, ...: a whole part and a
// remainder moved on by the step's own, so no division is made per value.
class Stepper {
public:
    Stepper(int64_t start, int64_t step, int64_t divisor) : d(divisor) {
        q = start / d;
        r = start % d;
        stepQ = step / d;
        stepR = step % d;
    }
    int Value() const { return static_cast<int>(q); }
    void Next() {
        q += stepQ;
        r += stepR;
        // Back into the remainder's range for the sign of the numerator, as C's division has.
        if (q * d + r >= 0) {
            while (r >= d) r -= d, ++q;
            while (r < 0) r += d, --q;
        } else {
            while (r <= -d) r += d, --q;
            while (r > 0) r -= d, ++q;
        }
    }

private:
    int64_t d, q, r, stepQ, stepR;
};

}  // namespace

void SoftBlitter::Triangle(const uint8_t* pixels, int pitch, const SDL_Vertex* v[3], int tw,
                           int th, SDL_Color tint) {
    HalfPoint d[3];
    int64_t sx[3], sy[3];
    for (int k = 0; k < 3; ++k) {
        d[k] = {int64_t{static_cast<int>(v[k]->position.x)} * 2,
                int64_t{static_cast<int>(v[k]->position.y)} * 2};
        sx[k] = static_cast<int>(v[k]->tex_coord.x * static_cast<float>(tw));
        sy[k] = static_cast<int>(v[k]->tex_coord.y * static_cast<float>(th));
    }
    int64_t area = Cross(d[0], d[1], d[2].x, d[2].y);
    if (area == 0) return;
    // The texture is read from the first texel to the last one inclusive, so the far corner
    // of the texel range steps back onto the last texel.
    const int64_t maxX = std::max({sx[0], sx[1], sx[2]}), minX = std::min({sx[0], sx[1], sx[2]});
    const int64_t maxY = std::max({sy[0], sy[1], sy[2]}), minY = std::min({sy[0], sy[1], sy[2]});
    for (int k = 0; k < 3; ++k) {
        if (maxX > minX && sx[k] == maxX) --sx[k];
        if (maxY > minY && sy[k] == maxY) --sy[k];
    }
    const int64_t x0 = std::min({d[0].x, d[1].x, d[2].x}), x1 = std::max({d[0].x, d[1].x, d[2].x});
    const int64_t y0 = std::min({d[0].y, d[1].y, d[2].y}), y1 = std::max({d[0].y, d[1].y, d[2].y});
    SDL_Rect box{static_cast<int>(x0 >> 1), static_cast<int>(y0 >> 1),
                 static_cast<int>((x1 - x0) >> 1), static_cast<int>((y1 - y0) >> 1)};
    SDL_Rect bounds{0, 0, surface->w, surface->h}, area2;
    if (clipRect && !SDL_IntersectRect(&bounds, &*clipRect, &bounds)) return;
    if (!SDL_IntersectRect(&box, &bounds, &area2)) return;

    const bool clockwise = area > 0;
    const int64_t sign = clockwise ? 1 : -1;
    area = std::abs(area);
    // Each corner's weight, linear in the pixel: its step along x and y, and its value at
    // the first pixel's centre.
    int64_t stepX[3], stepY[3], start[3], bias[3];
    const int pairs[3][2] = {{1, 2}, {2, 0}, {0, 1}};
    const int64_t cx = int64_t{area2.x} * 2 + 1, cy = int64_t{area2.y} * 2 + 1;
    for (int k = 0; k < 3; ++k) {
        const HalfPoint &a = d[pairs[k][0]], &b = d[pairs[k][1]];
        stepX[k] = sign * (a.y - b.y) * 2;
        stepY[k] = sign * (b.x - a.x) * 2;
        start[k] = sign * Cross(a, b, cx, cy);
        bias[k] = TopLeft(a, b, clockwise) ? 0 : -1;
    }
    const int64_t u20 = sx[0] - sx[2], u21 = sx[1] - sx[2], v20 = sy[0] - sy[2], v21 = sy[1] - sy[2];
    const int64_t uBase = sx[2] * area, vBase = sy[2] * area;
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    for (int row = 0; row < area2.h; ++row) {
        int64_t w[3];
        for (int k = 0; k < 3; ++k) w[k] = start[k] + stepY[k] * row;
        // The columns where every weight is in range, from where each crosses its bound.
        int64_t from = 0, to = area2.w;
        for (int k = 0; k < 3; ++k) {
            const int64_t need = -bias[k] - w[k];  // step·i >= need
            if (stepX[k] == 0) {
                if (need > 0) to = -1;
            } else if (stepX[k] > 0) {
                from = std::max(from, need <= 0 ? 0 : (need + stepX[k] - 1) / stepX[k]);
            } else {
                // i <= need / step with a negative step: the floor of -need / -step.
                if (need > 0) to = -1;
                else to = std::min(to, (-need) / (-stepX[k]) + 1);
            }
        }
        if (from >= to) continue;
        uint32_t* dst = Row(surface, area2.y + row) + area2.x;
        // The texel coordinates are (weights · corners) / area, linear along the row: kept
        // as a whole part and a remainder that step on by fixed amounts, the same numbers a
        // division at every pixel gives (inside the triangle they are never negative).
        const int64_t w0 = w[0] + stepX[0] * from, w1 = w[1] + stepX[1] * from;
        Stepper u(w0 * u20 + w1 * u21 + uBase, stepX[0] * u20 + stepX[1] * u21, area);
        Stepper t(w0 * v20 + w1 * v21 + vBase, stepX[0] * v20 + stepX[1] * v21, area);
        for (int64_t i = from; i < to; ++i, u.Next(), t.Next()) {
            const uint32_t texel = reinterpret_cast<const uint32_t*>(
                pixels + std::clamp(t.Value(), 0, th - 1) * pitch)[std::clamp(u.Value(), 0, tw - 1)];
            if ((texel >> 24) == 0) continue;
            Put(plain ? texel : Modulate(texel, tint), dst[i]);
        }
    }
}

bool SoftBlitter::CopyTurned(SDL_Texture* texture, const SDL_Vertex corners[4]) {
    auto sameColor = [](SDL_Color x, SDL_Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    for (int k = 1; k < 4; ++k)
        if (!sameColor(corners[0].color, corners[k].color)) return false;
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || tw <= 0 || th <= 0)
        return false;
    if (corners[0].color.a == 0) return true;
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    // The quad's two triangles, as SDL splits it.
    const SDL_Vertex* first[3] = {&corners[0], &corners[1], &corners[2]};
    const SDL_Vertex* second[3] = {&corners[0], &corners[2], &corners[3]};
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    Triangle(bytes, pitch, first, tw, th, corners[0].color);
    Triangle(bytes, pitch, second, tw, th, corners[0].color);
    SDL_UnlockTexture(texture);
    return true;
}

}  // namespace frontend
