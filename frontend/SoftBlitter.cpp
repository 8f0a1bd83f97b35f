#include "frontend/SoftBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// On x86-64 the blending loops also come in 32-byte vectors, taken when the processor has them.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__EMSCRIPTEN__)
#define VR_BLIT_AVX2 1
#include <immintrin.h>
#endif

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

#if defined(VR_BLIT_AVX2)
// The vector loops below in 32-byte steps: each returns how many pixels it did, a multiple of
// eight, and leaves the rest to the 16-byte and one-pixel loops.
bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

// Four 16-bit terms (B, G, R, A) in every pixel's lanes, as the unpacked bytes lie.
__attribute__((target("avx2"))) inline __m256i TermLanes(const uint16_t term[4]) {
    return _mm256_set1_epi64x(static_cast<int64_t>(
        uint64_t{term[0]} | uint64_t{term[1]} << 16 | uint64_t{term[2]} << 32 |
        uint64_t{term[3]} << 48));
}

// One blend of 16-bit lanes: lane·keep + term (which holds the colour and the rounding), over
// 255 as the high half of its product with 257, which rounds as Mul255 does.
__attribute__((target("avx2"))) inline __m256i BlendLanes(__m256i lanes, __m256i keeps,
                                                          __m256i terms) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(lanes, keeps), terms),
                              _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) int BlendRowAvx2(uint8_t* bytes, int count, const uint16_t term[4],
                                                  uint32_t keep) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keeps = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i terms = TermLanes(term);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i * 4);
        __m256i d = _mm256_loadu_si256(at);
        __m256i lo = BlendLanes(_mm256_unpacklo_epi8(d, zero), keeps, terms);
        __m256i hi = BlendLanes(_mm256_unpackhi_epi8(d, zero), keeps, terms);
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Two colours in turn, as BlendRowAvx2 twice: the first blend's 16-bit lanes go straight into
// the second, so each pixel is loaded, unpacked, packed and stored once.
__attribute__((target("avx2"))) int BlendRowTwiceAvx2(uint8_t* bytes, int count,
                                                       const uint16_t firstTerm[4],
                                                       uint32_t firstKeep,
                                                       const uint16_t secondTerm[4],
                                                       uint32_t secondKeep) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep1 = _mm256_set1_epi16(static_cast<short>(firstKeep));
    const __m256i keep2 = _mm256_set1_epi16(static_cast<short>(secondKeep));
    const __m256i terms1 = TermLanes(firstTerm);
    const __m256i terms2 = TermLanes(secondTerm);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        auto* at = reinterpret_cast<__m256i*>(bytes + i * 4);
        __m256i d = _mm256_loadu_si256(at);
        __m256i lo = BlendLanes(_mm256_unpacklo_epi8(d, zero), keep1, terms1);
        __m256i hi = BlendLanes(_mm256_unpackhi_epi8(d, zero), keep1, terms1);
        lo = BlendLanes(lo, keep2, terms2);
        hi = BlendLanes(hi, keep2, terms2);
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Two pixels a 128-bit lane: source · a + destination · (255 - a), rounded over 255.
__attribute__((target("avx2"))) inline __m256i OverLanes(__m256i s, __m256i sa, __m256i d) {
    const __m256i all = _mm256_set1_epi16(255);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i m257 = _mm256_set1_epi16(257);
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(sa, 0xff), 0xff);
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(s, a),
                                 _mm256_mullo_epi16(d, _mm256_sub_epi16(all, a)));
    return _mm256_mulhi_epu16(_mm256_add_epi16(t, half), m257);
}

__attribute__((target("avx2"))) int PutRunAvx2(const uint32_t* src, uint32_t* dst, int count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alpha = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Eight clear texels leave the pixels alone; eight opaque ones replace them. One test
        // of the alpha bytes each: no alpha bit set, or every alpha bit set.
        if (_mm256_testz_si256(s, alpha)) continue;
        auto* at = reinterpret_cast<__m256i*>(dst + i);
        if (_mm256_testc_si256(s, alpha)) {
            _mm256_storeu_si256(at, s);
            continue;
        }
        __m256i d = _mm256_loadu_si256(at);
        __m256i full = _mm256_or_si256(s, alpha);
        __m256i lo = OverLanes(_mm256_unpacklo_epi8(full, zero), _mm256_unpacklo_epi8(s, zero),
                               _mm256_unpacklo_epi8(d, zero));
        __m256i hi = OverLanes(_mm256_unpackhi_epi8(full, zero), _mm256_unpackhi_epi8(s, zero),
                               _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(at, _mm256_packus_epi16(lo, hi));
    }
    return i;
}

__attribute__((target("avx2"))) int TintRunAvx2(const uint32_t* src, uint32_t* dst, int count,
                                                 SDL_Color c) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_setr_epi16(c.b, c.g, c.r, c.a, c.b, c.g, c.r, c.a, c.b, c.g, c.r,
                                           c.a, c.b, c.g, c.r, c.a);
    const __m256i half = _mm256_set1_epi16(128);
    const __m256i m257 = _mm256_set1_epi16(257);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), tint), half);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), tint), half);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_packus_epi16(_mm256_mulhi_epu16(lo, m257),
                                                _mm256_mulhi_epu16(hi, m257)));
    }
    return i;
}
#endif

// A constant colour over a row, byte by byte in 16-bit steps. ARGB8888 words are B, G, R, A
// in memory. (t + (t >> 8)) >> 8 and the high half of t · 257 are the same number for every
// 16-bit t, which lets vector code round as Mul255 does with one multiply.
// What BlendRow adds to each byte of B, G, R, A before rounding: the colour times its alpha,
// and a half.
struct BlendTerms {
    uint32_t keep = 0;
    uint16_t term[4] = {};
    explicit BlendTerms(SDL_Color c) : keep(255u - c.a) {
        const uint32_t a = c.a;
        term[0] = static_cast<uint16_t>(c.b * a + 128);
        term[1] = static_cast<uint16_t>(c.g * a + 128);
        term[2] = static_cast<uint16_t>(c.r * a + 128);
        term[3] = static_cast<uint16_t>(255 * a + 128);
    }
};

void BlendRow(uint8_t* bytes, int count, SDL_Color c) {
    const BlendTerms blend(c);
    const uint32_t keep = blend.keep;
    const uint16_t* term = blend.term;
    int i = 0;
#if defined(VR_BLIT_AVX2)
    if (HasAvx2()) i = BlendRowAvx2(bytes, count, term, keep) * 4;
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i keeps = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i terms = _mm_setr_epi16(
        static_cast<short>(term[0]), static_cast<short>(term[1]), static_cast<short>(term[2]),
        static_cast<short>(term[3]), static_cast<short>(term[0]), static_cast<short>(term[1]),
        static_cast<short>(term[2]), static_cast<short>(term[3]));
    const __m128i m257 = _mm_set1_epi16(257);
    for (; i + 16 <= count * 4; i += 16) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keeps), terms);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keeps), terms);
        lo = _mm_mulhi_epu16(lo, m257);
        hi = _mm_mulhi_epu16(hi, m257);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count * 4; i += 4)
        for (int k = 0; k < 4; ++k) {
            uint16_t t = static_cast<uint16_t>(bytes[i + k] * keep + term[k]);
            bytes[i + k] = static_cast<uint8_t>((t + (t >> 8)) >> 8);
        }
}

// BlendRow with one colour and then with another, in one pass where the machine has the
// 32-byte vectors.
void BlendRowTwice(uint8_t* bytes, int count, SDL_Color first, SDL_Color second) {
    int i = 0;
#if defined(VR_BLIT_AVX2)
    if (HasAvx2()) {
        const BlendTerms a(first), b(second);
        i = BlendRowTwiceAvx2(bytes, count, a.term, a.keep, b.term, b.keep);
    }
#endif
    BlendRow(bytes + i * 4, count - i, first);
    BlendRow(bytes + i * 4, count - i, second);
}

// Put over a run of pixels, four at a time where the machine has vectors: all four fully
// transparent leave the destination, all four opaque replace it, and the rest blend with
// Over's own rounding (which gives the source or the destination back at alpha 255 or 0).
void PutRun(const uint32_t* src, uint32_t* dst, int count) {
    int i = 0;
#if defined(VR_BLIT_AVX2)
    if (HasAvx2()) i = PutRunAvx2(src, dst, count);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i all = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    // Two pixels' lanes: source · a + destination · (255 - a), rounded over 255.
    auto blend = [&](__m128i s, __m128i sa, __m128i d) {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sa, 0xff), 0xff);
        __m128i t = _mm_add_epi16(_mm_mullo_epi16(s, a),
                                  _mm_mullo_epi16(d, _mm_sub_epi16(all, a)));
        return _mm_mulhi_epu16(_mm_add_epi16(t, half), m257);
    };
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i a = _mm_and_si128(s, alpha);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // In the alpha lane the source counts as 255.
        __m128i full = _mm_or_si128(s, alpha);
        __m128i lo = blend(_mm_unpacklo_epi8(full, zero), _mm_unpacklo_epi8(s, zero),
                           _mm_unpacklo_epi8(d, zero));
        __m128i hi = blend(_mm_unpackhi_epi8(full, zero), _mm_unpackhi_epi8(s, zero),
                           _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) Put(src[i], dst[i]);
}

// Modulate over a run of pixels.
void TintRun(const uint32_t* src, uint32_t* dst, int count, SDL_Color c) {
    int i = 0;
#if defined(VR_BLIT_AVX2)
    if (HasAvx2()) i = TintRunAvx2(src, dst, count, c);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_setr_epi16(c.b, c.g, c.r, c.a, c.b, c.g, c.r, c.a);
    const __m128i half = _mm_set1_epi16(128);
    const __m128i m257 = _mm_set1_epi16(257);
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint), half);
        __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint), half);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_packus_epi16(_mm_mulhi_epu16(lo, m257), _mm_mulhi_epu16(hi, m257)));
    }
#endif
    for (; i < count; ++i) dst[i] = Modulate(src[i], c);
}

inline uint32_t* Row(SDL_Surface* s, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
}

// The texel of a `span` texels wide source that pixel `i` of the `n` pixels a copy covers
// samples: the one nearest to the pixel's centre, counted from the far end when flipped. Every
// copy and every cache of a copy samples through this, so they all pick the same texels.
inline int Nearest(int i, int n, int span, bool flip) {
    double t = (i + 0.5) / n;
    int u = std::clamp(static_cast<int>(t * span), 0, span - 1);
    return flip ? span - 1 - u : u;
}

// A colour as an ARGB8888 word.
inline uint32_t Word(SDL_Color c) {
    return uint32_t{c.a} << 24 | uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b;
}

// A tint that leaves every texel as it is.
inline bool IsWhite(SDL_Color c) { return c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255; }

// Scratch rows grow to the longest they have been asked for and stay there, so rows of each
// length in turn are not cleared again on every copy.
template <class T>
void AtLeast(std::vector<T>& scratch, int size) {
    if (scratch.size() < static_cast<size_t>(size)) scratch.resize(static_cast<size_t>(size));
}

// Drops the cached pictures no frame has used for more than `idleFrames` frames.
template <class Cache>
void DropIdle(Cache& cache, int idleFrames) {
    for (auto it = cache.begin(); it != cache.end();)
        it = ++it->second.idle > idleFrames ? cache.erase(it) : std::next(it);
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
    uint32_t color = Word(c);
    for (int y = area.y; y < area.y + area.h; ++y) {
        uint32_t* row = Row(surface, y) + area.x;
        if (c.a == 255) {
            std::fill_n(row, area.w, color);
            continue;
        }
        BlendRow(reinterpret_cast<uint8_t*>(row), area.w, c);
    }
}

void SoftBlitter::BlendFills(const SDL_Rect& area, SDL_Color first, const SDL_Color* second) {
    SDL_Rect bounds{0, 0, surface->w, surface->h}, in;
    if (!SDL_IntersectRect(&area, &bounds, &in)) return;
    for (int y = in.y; y < in.y + in.h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(Row(surface, y) + in.x);
        if (second)
            BlendRowTwice(row, in.w, first, *second);
        else
            BlendRow(row, in.w, first);
    }
}

bool SoftBlitter::ScaledKey::operator==(const ScaledKey& o) const {
    return texture == o.texture && stamp == o.stamp && color == o.color &&
           std::memcmp(numbers, o.numbers, sizeof(numbers)) == 0;
}

size_t SoftBlitter::ScaledHash::operator()(const ScaledKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    mix(reinterpret_cast<uintptr_t>(k.texture));
    mix(k.stamp);
    mix(k.color);
    for (int n : k.numbers) mix(static_cast<uint32_t>(n));
    return static_cast<size_t>(h);
}

bool SoftBlitter::Copy(SDL_Texture* texture, const SDL_Rect& from, const SDL_FRect& to, SDL_Color c,
                       bool flipX, bool flipY, const SDL_Rect* content, bool opaque,
                       uint64_t stamp) {
    Uint32 format = 0;
    int tw = 0, th = 0;
    if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888)
        return false;
    SDL_Rect whole, area;
    if (!Area(to, whole, area) || from.w <= 0 || from.h <= 0) return true;
    // Shown at another size, no more than a third larger than its texels: worth scaling
    // once, tint and all, when it is drawn the same way again. Shown larger, its rows alone
    // are kept scaled across (and tinted) while that stays small, and sampled down the
    // screen as the texture's rows are.
    const int64_t shown = int64_t{whole.w} * whole.h, texels = int64_t{from.w} * from.h;
    const int64_t acrossOnly = int64_t{whole.w} * from.h;
    constexpr int64_t SmallAcross = 256 * 1024;
    const bool resized = whole.w != from.w || whole.h != from.h;
    const bool both = shown * 3 <= texels * 4;
    Scaled* scaled = nullptr;
    if (stamp != 0 && resized &&
        (both || acrossOnly * 3 <= texels * 4 || acrossOnly <= SmallAcross)) {
        ScaledKey key{texture, stamp, {from.x, from.y, from.w, from.h, whole.w,
                                       both ? whole.h : -1, flipX ? 1 : 0, flipY ? 1 : 0},
                      Word(c)};
        auto [found, fresh] = scaledPictures.try_emplace(key);
        found->second.idle = 0;
        if (!fresh) scaled = &found->second;
    }
    // The kept picture is tinted already; opaque as drawn only if the tint keeps it so.
    const int rows = both ? whole.h : from.h;
    const SDL_Color white{255, 255, 255, 255};
    const bool keptOpaque = opaque && c.a == 255;
    std::optional<SDL_Rect> keptContent;
    if (!both && content) keptContent = SDL_Rect{0, content->y - from.y, whole.w, content->h};
    auto copyKept = [&] {
        CopyPixels(reinterpret_cast<const uint8_t*>(scaled->pixels.data()), whole.w * 4, rows,
                   {0, 0, whole.w, rows}, to, white, false, !both && flipY,
                   keptContent ? &*keptContent : nullptr, keptOpaque);
    };
    if (scaled && scaled->built) {
        copyKept();
        return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    if (scaled) {
        // Each pixel the texel the copy samples there, as CopyPixels picks it, tinted.
        scaled->pixels.resize(static_cast<size_t>(whole.w) * static_cast<size_t>(rows));
        AtLeast(columns, whole.w);
        for (int i = 0; i < whole.w; ++i)
            columns[static_cast<size_t>(i)] = from.x + Nearest(i, whole.w, from.w, flipX);
        for (int y = 0; y < rows; ++y) {
            int sy = from.y + (both ? Nearest(y, whole.h, from.h, flipY) : y);
            const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) +
                                                                static_cast<size_t>(sy) * pitch);
            uint32_t* out = scaled->pixels.data() + static_cast<size_t>(y) * whole.w;
            for (int i = 0; i < whole.w; ++i) out[i] = src[columns[static_cast<size_t>(i)]];
            if (!IsWhite(c)) TintRun(out, out, whole.w, c);
        }
        scaled->built = true;
        SDL_UnlockTexture(texture);
        copyKept();
        return true;
    }
    CopyPixels(static_cast<const uint8_t*>(pixels), pitch, th, from, to, c, flipX, flipY,
               content, opaque);
    SDL_UnlockTexture(texture);
    return true;
}

void SoftBlitter::CopyPixels(const uint8_t* pixels, int pitch, int th,
                             const SDL_Rect& from, const SDL_FRect& to, SDL_Color c, bool flipX,
                             bool flipY, const SDL_Rect* content, bool opaque) {
    SDL_Rect whole, area;
    if (!Area(to, whole, area) || from.w <= 0 || from.h <= 0) return;
    // The source column of each destination column: nearest to the pixel's centre, which
    // for a picture copied one texel to a pixel, unturned, is the texel under it.
    AtLeast(columns, area.w);
    if (!flipX && whole.w == from.w) {
        const int offset = from.x + area.x - whole.x;
        for (int i = 0; i < area.w; ++i) columns[static_cast<size_t>(i)] = offset + i;
    } else {
        for (int i = 0; i < area.w; ++i)
            columns[static_cast<size_t>(i)] =
                from.x + Nearest(area.x + i - whole.x, whole.w, from.w, flipX);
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
    bool plain = IsWhite(c);
    // One texel to a pixel, unturned: the columns run on one by one from the first.
    bool straight = !flipX && whole.w == from.w && first < last &&
                    columns[static_cast<size_t>(last - 1)] - columns[static_cast<size_t>(first)] ==
                        last - 1 - first;
    // What an opaque picture writes does not depend on what was under it, so a row that
    // samples the same source row as the one above is a copy of it.
    const bool overwrites = opaque && c.a == 255;
    const int count = last - first;
    int low = 0, high = -1;
    if (!plain && first < last) {
        low = std::min(columns[static_cast<size_t>(first)], columns[static_cast<size_t>(last - 1)]);
        high = std::max(columns[static_cast<size_t>(first)], columns[static_cast<size_t>(last - 1)]);
        AtLeast(tinted, high - low + 1);
    }
    if (!straight && count > 0) AtLeast(rowPixels, count);
    // The source row whose pixels rowPixels holds, and the last row written with its source.
    int gatheredRow = -1, writtenY = -1, writtenRow = -1;
    for (int y = area.y; y < area.y + area.h && first < last; ++y) {
        int sy = from.y + Nearest(y - whole.y, whole.h, from.h, flipY);
        if (sy < top || sy >= bottom) continue;
        uint32_t* dst = Row(surface, y) + area.x + first;
        if (overwrites && writtenRow == sy && writtenY == y - 1) {
            std::memcpy(dst, Row(surface, y - 1) + area.x + first, sizeof(uint32_t) * count);
            writtenY = y;
            continue;
        }
        const auto* src =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pixels) + sy * pitch);
        const uint32_t* run = src + columns[static_cast<size_t>(first)];
        if (!(plain && straight)) {
            // Each texel of the row is tinted and gathered once, however many rows show it;
            // one texel to a pixel, the tinted texels are the row as it goes out.
            if (sy != gatheredRow) {
                const uint32_t* texels = src;
                if (!plain) {
                    TintRun(src + low, tinted.data(), high - low + 1, c);
                    texels = tinted.data() - low;
                }
                const int* column = columns.data() + first;
                for (int i = 0; !straight && i < count; ++i)
                    rowPixels[static_cast<size_t>(i)] = texels[column[i]];
                gatheredRow = sy;
            }
            run = straight ? tinted.data() : rowPixels.data();
        }
        if (overwrites)
            std::copy(run, run + count, dst);
        else
            PutRun(run, dst, count);
        writtenY = y;
        writtenRow = sy;
    }
}

bool SoftBlitter::LayersKey::operator==(const LayersKey& o) const {
    return textures == o.textures && colors == o.colors && from.x == o.from.x &&
           from.y == o.from.y && from.w == o.from.w && from.h == o.from.h;
}

size_t SoftBlitter::LayersHash::operator()(const LayersKey& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    for (const void* t : k.textures) mix(reinterpret_cast<uintptr_t>(t));
    for (uint32_t c : k.colors) mix(c);
    mix(static_cast<uint64_t>(k.from.x) << 32 | static_cast<uint32_t>(k.from.y));
    mix(static_cast<uint64_t>(k.from.w) << 32 | static_cast<uint32_t>(k.from.h));
    return static_cast<size_t>(h);
}

bool SoftBlitter::CopyLayers(const Layer* layers, int count, const SDL_Rect& from,
                             const SDL_FRect& to, bool flipX, bool flipY) {
    if (count < 1 || from.w <= 0 || from.h <= 0) return true;
    struct Locked {
        const uint8_t* pixels = nullptr;
        int pitch = 0;
    };
    std::vector<Locked> locked(static_cast<size_t>(count));
    auto unlock = [&](int n) {
        for (int i = 0; i < n; ++i) SDL_UnlockTexture(layers[i].texture);
    };
    LayersKey key;
    key.from = from;
    for (int i = 0; i < count; ++i) {
        const Layer& l = layers[i];
        Uint32 format = 0;
        int tw = 0, th = 0;
        void* p = nullptr;
        if (SDL_QueryTexture(l.texture, &format, nullptr, &tw, &th) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || from.x < 0 || from.y < 0 ||
            from.x + from.w > tw || from.y + from.h > th ||
            SDL_LockTexture(l.texture, nullptr, &p, &locked[static_cast<size_t>(i)].pitch) != 0) {
            unlock(i);
            return false;
        }
        locked[static_cast<size_t>(i)].pixels = static_cast<const uint8_t*>(p);
        key.textures.push_back(l.texture);
        key.colors.push_back(Word(l.color));
    }
    Composite& composite = composites[key];
    composite.idle = 0;
    // What to composite again: everything for a new picture or a layer whose changes are not
    // all known, else what changed in the layers since it was made.
    SDL_Rect redo{0, 0, 0, 0};
    const SDL_Rect all{0, 0, from.w, from.h};
    bool everything = composite.stamps.size() != static_cast<size_t>(count);
    for (int i = 0; i < count && !everything; ++i) {
        const Layer& l = layers[i];
        const uint64_t kept = composite.stamps[static_cast<size_t>(i)];
        if (l.stamp == kept) continue;
        if (l.before != kept || l.changed.w <= 0 || l.changed.h <= 0) {
            everything = true;
            break;
        }
        SDL_Rect part{l.changed.x - from.x, l.changed.y - from.y, l.changed.w, l.changed.h};
        if (!SDL_IntersectRect(&part, &all, &part)) continue;
        if (redo.w <= 0 || redo.h <= 0)
            redo = part;
        else
            SDL_UnionRect(&redo, &part, &redo);
    }
    if (everything) {
        redo = all;
        composite.pixels.assign(static_cast<size_t>(from.w) * static_cast<size_t>(from.h), 0);
    }
    composite.stamps.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) composite.stamps[static_cast<size_t>(i)] = layers[i].stamp;
    // Each texel as the copies in turn leave it: the first layer's, tinted, then each other
    // layer's tinted texel over it.
    rowPixels.resize(static_cast<size_t>(std::max(redo.w, 0)));
    for (int y = redo.y; y < redo.y + redo.h; ++y) {
        uint32_t* out = composite.pixels.data() + static_cast<size_t>(y) * from.w + redo.x;
        for (int i = 0; i < count; ++i) {
            const Layer& l = layers[i];
            const auto* src = reinterpret_cast<const uint32_t*>(
                                  locked[static_cast<size_t>(i)].pixels +
                                  static_cast<size_t>(from.y + y) *
                                      static_cast<size_t>(locked[static_cast<size_t>(i)].pitch)) +
                              from.x + redo.x;
            const bool plain = IsWhite(l.color);
            const uint32_t* run = src;
            if (!plain) {
                TintRun(src, rowPixels.data(), redo.w, l.color);
                run = rowPixels.data();
            }
            if (i == 0)
                std::copy(run, run + redo.w, out);
            else
                PutRun(run, out, redo.w);
        }
    }
    unlock(count);
    // Scaled across once: the columns of the screen the copy covers, each the texel the copy
    // samples there, as CopyPixels picks it.
    const SDL_Rect whole = Covered(to);
    const int first = std::max(0, -whole.x), last = std::min(whole.w, surface->w - whole.x);
    if (whole.w <= 0 || first >= last) return true;
    const int shown = last - first;
    const bool rescale = everything || composite.width != whole.w || composite.first != first ||
                         composite.shown != shown || composite.flipX != flipX;
    if (rescale) {
        composite.width = whole.w;
        composite.first = first;
        composite.shown = shown;
        composite.flipX = flipX;
        composite.scaled.resize(static_cast<size_t>(shown) * static_cast<size_t>(from.h));
        redo = all;
    }
    columns.resize(static_cast<size_t>(shown));
    for (int i = 0; i < shown; ++i)
        columns[static_cast<size_t>(i)] = Nearest(first + i, whole.w, from.w, flipX);
    for (int y = redo.y; y < redo.y + redo.h; ++y) {
        const uint32_t* row = composite.pixels.data() + static_cast<size_t>(y) * from.w;
        uint32_t* out = composite.scaled.data() + static_cast<size_t>(y) * shown;
        for (int i = 0; i < shown; ++i) out[i] = row[columns[static_cast<size_t>(i)]];
    }
    // One texel to a pixel across now; the rows are sampled as before.
    const SDL_Rect across{-first, 0, whole.w, from.h};
    CopyPixels(reinterpret_cast<const uint8_t*>(composite.scaled.data()), shown * 4, from.h,
               across, to, {255, 255, 255, 255}, false, flipY, nullptr, true);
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
                           int th, SDL_Color tint, const Target& target) {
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
    SDL_Rect area2;
    if (!SDL_IntersectRect(&box, &target.bounds, &area2)) return;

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
    const bool plain = IsWhite(tint);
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
        uint32_t* dst = target.base + static_cast<ptrdiff_t>(area2.y + row - target.y0) * target.pitch +
                        (area2.x - target.x0);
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
            const uint32_t tintedTexel = plain ? texel : Modulate(texel, tint);
            if (target.store)
                dst[i] = tintedTexel;
            else
                Put(tintedTexel, dst[i]);
        }
    }
}

bool SoftBlitter::TurnedKey::operator==(const TurnedKey& o) const {
    return texture == o.texture && stamp == o.stamp && color == o.color &&
           std::memcmp(numbers, o.numbers, sizeof(numbers)) == 0;
}

size_t SoftBlitter::TurnedHash::operator()(const TurnedKey& k) const {
    // FNV-1a over the key's bytes.
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* data, size_t size) {
        const auto* b = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&k.texture, sizeof(k.texture));
    mix(&k.stamp, sizeof(k.stamp));
    mix(k.numbers, sizeof(k.numbers));
    mix(&k.color, sizeof(k.color));
    return static_cast<size_t>(h);
}

SDL_Rect SoftBlitter::TurnedBox(const SDL_Vertex corners[4]) {
    // As Triangle bounds each of the two triangles, which share corners 0 and 2.
    int x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    for (int k = 0; k < 4; ++k) {
        int x = static_cast<int>(corners[k].position.x) * 2;
        int y = static_cast<int>(corners[k].position.y) * 2;
        if (k == 0 || x < x0) x0 = x;
        if (k == 0 || x > x1) x1 = x;
        if (k == 0 || y < y0) y0 = y;
        if (k == 0 || y > y1) y1 = y;
    }
    return {x0 >> 1, y0 >> 1, (x1 - x0) >> 1, (y1 - y0) >> 1};
}

void SoftBlitter::Build(Turned& turned, const uint8_t* pixels, int pitch, int tw, int th,
                        const SDL_Vertex corners[4]) {
    SDL_Rect screen{0, 0, surface->w, surface->h}, box = TurnedBox(corners);
    if (!SDL_IntersectRect(&box, &screen, &turned.box)) turned.box = {0, 0, 0, 0};
    const SDL_Rect& b = turned.box;
    turned.pixels.assign(static_cast<size_t>(b.w) * static_cast<size_t>(b.h), 0);
    Target target{turned.pixels.data(), b.w, b.x, b.y, b, true};
    const SDL_Vertex* first[3] = {&corners[0], &corners[1], &corners[2]};
    const SDL_Vertex* second[3] = {&corners[0], &corners[2], &corners[3]};
    if (b.w > 0 && b.h > 0) {
        Triangle(pixels, pitch, first, tw, th, corners[0].color, target);
        Triangle(pixels, pitch, second, tw, th, corners[0].color, target);
    }
    turned.spans.assign(static_cast<size_t>(b.h), {0, 0});
    for (int y = 0; y < b.h; ++y) {
        const uint32_t* row = turned.pixels.data() + static_cast<size_t>(y) * b.w;
        int l = 0, r = b.w;
        while (l < r && (row[l] >> 24) == 0) ++l;
        while (r > l && (row[r - 1] >> 24) == 0) --r;
        turned.spans[static_cast<size_t>(y)] = {l, r};
    }
    turned.built = true;
}

void SoftBlitter::DrawTurned(const Turned& turned) {
    SDL_Rect bounds{0, 0, surface->w, surface->h}, area;
    if (clipRect && !SDL_IntersectRect(&bounds, &*clipRect, &bounds)) return;
    if (!SDL_IntersectRect(&turned.box, &bounds, &area)) return;
    const SDL_Rect& b = turned.box;
    for (int y = area.y; y < area.y + area.h; ++y) {
        auto [l, r] = turned.spans[static_cast<size_t>(y - b.y)];
        l = std::max(l + b.x, area.x);
        r = std::min(r + b.x, area.x + area.w);
        if (l >= r) continue;
        PutRun(turned.pixels.data() + static_cast<size_t>(y - b.y) * b.w + (l - b.x),
               Row(surface, y) + l, r - l);
    }
}

bool SoftBlitter::CopyTurned(SDL_Texture* texture, uint64_t stamp, const SDL_Vertex corners[4]) {
    auto sameColor = [](SDL_Color x, SDL_Color y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    };
    for (int k = 1; k < 4; ++k)
        if (!sameColor(corners[0].color, corners[k].color)) return false;
    // A fill is a picture of one white texel, tinted.
    static const uint32_t white = 0xffffffffu;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&white);
    int tw = 1, th = 1, pitch = 4;
    if (texture) {
        Uint32 format = 0;
        if (SDL_QueryTexture(texture, &format, nullptr, &tw, &th) != 0 ||
            format != SDL_PIXELFORMAT_ARGB8888 || tw <= 0 || th <= 0)
            return false;
    }
    const SDL_Color c = corners[0].color;
    if (c.a == 0) return true;

    TurnedKey key;
    key.texture = texture;
    key.stamp = texture ? stamp : 0;
    for (int k = 0; k < 4; ++k) {
        key.numbers[k * 4] = corners[k].position.x;
        key.numbers[k * 4 + 1] = corners[k].position.y;
        key.numbers[k * 4 + 2] = texture ? corners[k].tex_coord.x : 0;
        key.numbers[k * 4 + 3] = texture ? corners[k].tex_coord.y : 0;
    }
    key.color = Word(c);
    // A quad seen for the first time is drawn straight; one drawn the same way again is
    // worth its own picture. A text picture's stamp is 0 when it is not known: never kept.
    Turned* kept = nullptr;
    if (!texture || stamp != 0) {
        auto [found, fresh] = turnedPictures.try_emplace(key);
        found->second.idle = 0;
        if (!fresh) kept = &found->second;
    }
    if (kept && kept->built) {
        DrawTurned(*kept);
        return true;
    }

    void* locked = nullptr;
    if (texture) {
        if (SDL_LockTexture(texture, nullptr, &locked, &pitch) != 0) return false;
        bytes = static_cast<const uint8_t*>(locked);
    }
    if (kept) {
        Build(*kept, bytes, pitch, tw, th, corners);
        DrawTurned(*kept);
    } else {
        Target target{static_cast<uint32_t*>(surface->pixels), surface->pitch / 4, 0, 0,
                      {0, 0, surface->w, surface->h}, false};
        if (clipRect && !SDL_IntersectRect(&target.bounds, &*clipRect, &target.bounds)) {
            if (texture) SDL_UnlockTexture(texture);
            return true;
        }
        // The quad's two triangles, as SDL splits it.
        const SDL_Vertex* first[3] = {&corners[0], &corners[1], &corners[2]};
        const SDL_Vertex* second[3] = {&corners[0], &corners[2], &corners[3]};
        Triangle(bytes, pitch, first, tw, th, c, target);
        Triangle(bytes, pitch, second, tw, th, c, target);
    }
    if (texture) SDL_UnlockTexture(texture);
    return true;
}

void SoftBlitter::EndFrame() {
    // Frames that redraw only what changed skip quads away from the change; a few frames'
    // grace keeps their pictures.
    constexpr int IdleFrames = 8;
    DropIdle(turnedPictures, IdleFrames);
    DropIdle(composites, IdleFrames);
    DropIdle(scaledPictures, IdleFrames);
}

}  // namespace frontend
