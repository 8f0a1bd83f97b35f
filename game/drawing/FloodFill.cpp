#include "game/drawing/FloodFill.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace Penwork {

using engine::RectInt;

void FloodFill::Start(int x, int y, Color aFillColor, const PixelLayer& stroke, const MaskMap& mask,
                      bool stopAtLines) {
    aX = x;
    aY = y;
    w = stroke.width;
    h = stroke.height;
    curW = startRadius;
    now.clear();
    later.clear();
    // Points are 16-bit, so a layer beyond that has no region rather than wrapped coordinates.
    hasRegion = stroke.Contains(x, y) && w < INT16_MAX && h < INT16_MAX;
    if (!hasRegion) return;
    const Color32 refCol = stroke.At(x, y);
    // Filling with the colour already under the needle changes nothing: every pixel of the
    // region fails the "differs from the fill colour" test.
    if (ColourRules::SameColour(Color::From32(refCol), aFillColor)) hasRegion = false;
    if (!hasRegion) return;
    refWord = PixelWord(refCol);
    fillByte = ColourRules::ToByteColour(aFillColor);
    const size_t cells = static_cast<size_t>(w + 2) * static_cast<size_t>(h + 2);
    if (state.size() != cells || stride != w + 2) {
        stride = w + 2;
        ResetState(cells);
    } else {
        for (int row = knownY0; row <= knownY1; ++row)
            std::fill_n(state.begin() + static_cast<std::ptrdiff_t>(Cell(knownX0, row)),
                        knownX1 - knownX0 + 1, uint8_t{0});
    }
    knownX0 = w;
    knownY0 = h;
    knownX1 = knownY1 = -1;
    halfChord.assign(static_cast<size_t>(h), -1);
    stopFlag = stopAtLines ? MaskMap::StopsFill : 0;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();

    wholeDisc = true;
    discFilled = false;
    discHalf.assign(static_cast<size_t>(h), -1);

    // A search from the first pass on starts at the needle; when a line covers the needle's own
    // pixel, only the run to its left can start.
    Touch(x - 1, y, x, y);
    const Row row = RowAt(y);
    if (!(row.Look(x) & Open)) --x;
    if (x >= 0 && (row.Look(x) & Open)) Search::Queue(later, row, x, y);
}

void FloodFill::ResetState(size_t cells) {
    state.assign(cells, 0);
    // The border reads as known and of another colour.
    const size_t rowBytes = static_cast<size_t>(stride);
    std::fill_n(state.begin(), rowBytes, Known);
    std::fill_n(state.end() - static_cast<std::ptrdiff_t>(rowBytes), rowBytes, Known);
    for (int y = 0; y < h; ++y) {
        state[Cell(-1, y)] = Known;
        state[Cell(w, y)] = Known;
    }
}

void FloodFill::Touch(int x0, int y0, int x1, int y1) {
    knownX0 = std::min(knownX0, std::max(x0, 0));
    knownY0 = std::min(knownY0, std::max(y0, 0));
    knownX1 = std::max(knownX1, std::min(x1, w - 1));
    knownY1 = std::max(knownY1, std::min(y1, h - 1));
}

void FloodFill::Settle(const PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return;
    source = stroke.pixels.data();
    maskFlags = mask.AllFlags().data();
    for (int y = 0; y < h; ++y) {
        const Row row = RowAt(y);
        for (int x = 0; x < w; ++x) row.Look(x);
    }
    Touch(0, 0, w - 1, h - 1);
}

void FloodFill::FindChords() {
    // Every row the disc covers, in one loop before the spans ask, so no span waits on a root.
    // The rows as far above the needle as below share a chord. The members are read into
    // locals first: the stores into the table could otherwise alias them.
    const int centre = aY, rr = r2;
    const int y0 = std::max(0, centre - curW), y1 = std::min(h - 1, centre + curW);
    const int farthest = std::max(centre - y0, y1 - centre);
    int* const half = halfChord.data();
    auto put = [&](int dy, int root) {
        if (centre + dy <= y1) half[centre + dy] = root;
        if (centre - dy >= y0) half[centre - dy] = root;
    };
    // H(d), the largest h with h² <= r² - d², falls by at most one a row while H(d) > d: then
    // (H(d) - 1)² <= r² - (d + 1)². So from a row with H >= d + 7 the next four rows lie within
    // four of it (each step starts from a root still above its row), and each is H less the
    // number of H, H - 1, H - 2, H - 3 whose squares exceed that row's r² - d². The comparisons
    // do not wait on each other: four rows cost about what one square root did, whose
    // throughput bounded this loop. From the needle's row H(0) = r.
    int dy = 0, root = curW;
    put(0, root);
    while (dy + 4 <= farthest && root >= dy + 7) {
        int squares[4], next[4];
        for (int k = 0; k < 4; ++k) squares[k] = (root - k) * (root - k);
        for (int j = 0; j < 4; ++j) {
            const int d = dy + 1 + j, rest = rr - d * d;
            int fewer = 0;
            for (int k = 0; k < 4; ++k) fewer += squares[k] > rest;
            next[j] = root - fewer;
        }
        for (int j = 0; j < 4; ++j) put(dy + 1 + j, next[j]);
        dy += 4;
        root = next[3];
    }
    // Beyond, where the chord falls fast, each row's root: a float holds it to well under one
    // (rest < 2^30), so one step either way mends it.
    for (++dy; dy <= farthest; ++dy) {
        const int rest = rr - dy * dy;
        root = static_cast<int>(std::sqrt(static_cast<float>(rest)));
        root -= root * root > rest;
        root += (root + 1) * (root + 1) <= rest;
        put(dy, root);
    }
}

[[gnu::always_inline]] inline void FloodFill::Search::FillRun(int y, int x0, int x1) const {
    uint8_t* const cell = cells + static_cast<size_t>(y) * stride + static_cast<size_t>(x0);
    Color32* const pixel =
        pixels + static_cast<size_t>(x0) + static_cast<size_t>(y) * static_cast<size_t>(w);
    const int count = x1 - x0 + 1;
    // Every pixel of a run is known and open; whether it was queued no longer matters. Most
    // runs are a few pixels of the ring, and a loop over them spent more on its set-up and its
    // last round than on the stores: such a run goes in groups of four, the last group ending
    // at the run's end (over some pixels a second time), or for fewer than four as its first,
    // middle and last pixel. A long run is one loop the compiler makes wide.
    constexpr uint8_t done = Known | Open | Filled;
    if (count > 16) {
        for (int i = 0; i < count; ++i) {
            cell[i] = done;
            std::memcpy(static_cast<void*>(pixel + i), &paint, sizeof paint);
        }
    } else if (count >= 4) {
        constexpr uint32_t cellWord = 0x01010101u * done;
        const uint32_t colours[4] = {paint, paint, paint, paint};
        auto group = [&](int i) {
            std::memcpy(cell + i, &cellWord, sizeof cellWord);
            std::memcpy(static_cast<void*>(pixel + i), colours, sizeof colours);
        };
        for (int i = 0; i < count - 4; i += 4) group(i);
        group(count - 4);
    } else {
        for (const int i : {0, count / 2, count - 1}) {
            cell[i] = done;
            std::memcpy(static_cast<void*>(pixel + i), &paint, sizeof paint);
        }
    }
}

bool FloodFill::DiscPass(Box& filled) {
    const int y0 = std::max(0, aY - curW), y1 = std::min(h - 1, aY + curW);
    Touch(std::max(0, aX - curW), y0, std::min(w - 1, aX + curW), y1);
    const Search search = Searcher();
    // The ring's columns on a row: left of what the row already has, and right of it.
    auto ring = [&](int y, auto each) {
        const int half = search.HalfChord(y), old = discHalf[static_cast<size_t>(y)];
        const int left = std::max(0, aX - half), right = std::min(w - 1, aX + half);
        if (old < 0) return each(left, right);
        return each(left, std::min(right, aX - old - 1)) &&
               each(std::max(left, aX + old + 1), right);
    };
    // The ring is filled pixel by pixel as it is checked, in one sweep over it. The first pixel
    // that is not open ends the sweep, and what it filled is put back: every pixel it filled
    // was open, so it had the colour under the needle, and it lies outside the disc filled so
    // far, so it was not filled before.
    Box box = filled;
    int y = y0;
    for (; y <= y1; ++y) {
        const Row row = search.RowAt(y);
        const bool open = ring(y, [&](int x0, int x1) {
            if (x0 > x1) return true;
            Color32* const pixel = pixels + static_cast<size_t>(y) * static_cast<size_t>(w);
            const uint32_t paint = search.paint;
            for (int x = x0; x <= x1; ++x) {
                if (!(row.Look(x) & Open)) return false;
                row.cells[x] = Known | Open | Filled;
                std::memcpy(static_cast<void*>(pixel + x), &paint, sizeof paint);
            }
            box.Add(y, x0, x1);
            return true;
        });
        if (!open) break;
    }
    if (y <= y1) {
        for (int back = y0; back <= y; ++back) {
            const Row row = search.RowAt(back);
            Color32* const pixel = pixels + static_cast<size_t>(back) * static_cast<size_t>(w);
            ring(back, [&](int x0, int x1) {
                for (int x = x0; x <= x1; ++x) {
                    if (!(row.cells[x] & Filled)) continue;
                    row.cells[x] = Known | Open;
                    std::memcpy(static_cast<void*>(pixel + x), &refWord, sizeof refWord);
                }
                return true;
            });
        }
        // The needle's starting point, waiting until a pass has filled the disc, stays marked.
        if (!discFilled)
            for (const Point p : later) state[Cell(p.x, p.y)] |= Queued;
        return false;
    }
    for (int row = y0; row <= y1; ++row)
        discHalf[static_cast<size_t>(row)] = search.HalfChord(row);
    filled = box;
    discFilled = true;
    return true;
}

void FloodFill::StartAroundDisc() {
    Search search = Searcher();
    for (int y = 0; y < h; ++y) {
        const int old = discHalf[static_cast<size_t>(y)];
        if (old < 0) continue;
        const int left = std::max(0, aX - old), right = std::min(w - 1, aX + old);
        const Row row = search.RowAt(y);
        if (left > 0) search.Reach(row, left - 1, y, search.HalfChord(y));
        if (right < w - 1) search.Reach(row, right + 1, y, search.HalfChord(y));
        // Along the rows beside it, only the columns those rows have not filled.
        for (const int next : {y + 1, y - 1}) {
            if (next < 0 || next >= h) continue;
            const int half = discHalf[static_cast<size_t>(next)];
            const int nextLeft = half < 0 ? right + 1 : std::max(0, aX - half);
            const int nextRight = half < 0 ? right : std::min(w - 1, aX + half);
            if (left < nextLeft) search.Scan(next, left, std::min(right, nextLeft - 1));
            if (right > nextRight) search.Scan(next, std::max(left, nextRight + 1), right);
        }
    }
}

// Inlined into Span, which calls it twice a span: the call itself cost as much as a short scan.
[[gnu::always_inline]] inline void FloodFill::Search::Scan(int y, int x0, int x1) {
    const Row row = RowAt(y);
    // Most spans the growing fill adds are a few pixels of its ring, and the row on the inner
    // side of one is filled already: its state bytes, read as one word, say so at once.
    if constexpr (std::endian::native == std::endian::little) {
        const int n = x1 - x0 + 1;
        if (n <= 8 && x0 + 8 <= w + 1) {
            uint64_t word;
            std::memcpy(&word, row.cells + x0, sizeof word);
            const uint64_t filled = uint64_t{0x0808080808080808} >> (8 * (8 - n));
            static_assert(Filled == 8);
            if ((word & filled) == filled) return;
        }
    }
    const int halfWidth = HalfChord(y);
    const int discLeft = aX - halfWidth, discRight = aX + halfWidth;
    // Above or below the span's first pixel, a pixel of the region's colour that cannot be
    // filled in this pass (a line, or outside the disc) starts the run left of it. Further
    // along the span, the pixel left of such a neighbour is itself next to the span.
    const uint8_t first = row.Look(x0);
    if ((first & Line) || ((first & Open) && (x0 < discLeft || x0 > discRight))) {
        if (x0 >= 1) Reach(row, x0 - 1, y, halfWidth);
    }
    // One start for each run of pixels the fill may take: inside the disc if the run meets it,
    // else for the next pass. A run wholly inside or wholly outside that holds a queued pixel
    // has its start already, and so has one that goes on past the disc with a queued pixel
    // inside it: the span grown from that pixel in this pass reaches the edge and leaves the
    // pixel beyond it waiting.
    for (int x = x0; x <= x1; ++x) {
        uint8_t s = row.Look(x);
        if (!Takes(s)) continue;
        const int u = x;
        while (x < x1 && Takes(row.Look(x + 1))) s |= row.cells[++x];
        const int from = std::max(u, discLeft), to = std::min(x, discRight);
        const bool straddles = from <= to && (from != u || to != x);
        if ((s & Queued) && (!straddles || QueuedAmong(row, from, to))) continue;
        if (from <= to) {
            Queue(now, row, from, y);
        } else {
            Queue(later, row, u, y);
        }
    }
}

// Inlined into the pass's loop, which calls nothing else: most spans are a few pixels, and
// the call's saving and restoring of registers cost a fifth of one.
[[gnu::always_inline]] inline FloodFill::Run FloodFill::Search::Span(int x, int y) {
    const Row row = RowAt(y);
    if (row.Look(x) & Filled) return {1, 0};
    const int halfWidth = HalfChord(y);
    const int left = std::max(aX - halfWidth, 0), right = std::min(aX + halfWidth, w - 1);
    int x0 = x, x1 = x;
    while (x0 > left && Takes(row.Look(x0 - 1))) --x0;
    while (x1 < right && Takes(row.Look(x1 + 1))) ++x1;
    // A span that reaches the disc's edge goes on in the next pass.
    if (x0 == left && left > 0) Reach(row, left - 1, y, halfWidth);
    if (x1 == right && right < w - 1) Reach(row, right + 1, y, halfWidth);
    FillRun(y, x0, x1);
    if (y + 1 < h) Scan(y + 1, x0, x1);
    if (y >= 1) Scan(y - 1, x0, x1);
    return {x0, x1};
}

RectInt FloodFill::Pass(PixelLayer& stroke, const MaskMap& mask) {
    if (!hasRegion) return {};
    pixels = stroke.pixels.data();
    source = pixels;
    maskFlags = mask.AllFlags().data();
    r2 = curW * curW;
    // A pass with nothing to start from needs no chords.
    if (wholeDisc || discFilled || !later.empty()) FindChords();
    Box filled{w, h, -1, -1};
    if (wholeDisc && !DiscPass(filled)) {
        wholeDisc = false;
        // The needle's own starting point is in `later` until a pass has filled the disc.
        if (discFilled) later.clear();
    }
    if (!wholeDisc) {
        now.swap(later);
        later.clear();
        if (discFilled) {
            discFilled = false;
            StartAroundDisc();
        }
        // Kept apart from `filled`, whose address DiscPass has, so that it stays in registers.
        Box spans{w, h, -1, -1};
        Search search = Searcher();
        while (!now.empty()) {
            const Point p = now.back();
            now.pop_back();
            const Run run = search.Span(p.x, p.y);
            if (run.x0 <= run.x1) spans.Add(p.y, run.x0, run.x1);
        }
        if (spans.x1 >= 0) {
            filled.Add(spans.y0, spans.x0, spans.x1);
            filled.Add(spans.y1, spans.x0, spans.x1);
        }
    }
    if (filled.x1 < 0) return {};
    // Every pixel a pass reads lies next to one it fills (the disc's ring and the needle are
    // noted where they are read).
    Touch(filled.x0 - 1, filled.y0 - 1, filled.x1 + 1, filled.y1 + 1);
    return {filled.x0, filled.y0, filled.x1 - filled.x0 + 1, filled.y1 - filled.y0 + 1};
}

}  // namespace Penwork
