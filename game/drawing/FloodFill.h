#pragma once
// The growing fill: from the pixel under the needle it floods the region of pixels that share
// that pixel's colour, clipped to a disc whose radius starts at 5 and grows by 3 each frame.
//
// What one pass at radius r fills is fixed by the rule of horizontal runs: a run fills pixels
// along a row until one fails the test (another colour, already filled, an opaque mask line
// when the stroke began off the mask, or outside the disc); every filled pixel queues its
// upper and lower neighbour when that neighbour has the region's colour; a queued point runs
// right from itself and left from the pixel before it. So a pass fills exactly the pixels
// reachable from the needle among the open pixels (the region's colour, no line) inside the
// disc, where a pixel reaches its four neighbours and also, through a queued neighbour that
// fails the test (a line, or outside the disc), the pixel left of that neighbour: the fill
// slips diagonally down-left and up-left past the end of a line.
//
// That set only grows with the radius, and a pixel reached within one disc has all its
// neighbours inside the next (the radius grows by more than a diagonal step). So the fill is a
// search by passes over horizontal spans: a pass takes the pixels the last one left waiting
// outside its disc, grows each into the longest span of open pixels inside the new disc, looks
// along the rows above and below the span for open pixels to start from (and, past a neighbour
// that cannot be filled, at the pixel left of it), and leaves waiting what lies beyond the disc.
// Every pixel is filled once over the whole fill, and a pass costs what it adds.
//
// While every pixel of the disc is open, the region is the disc itself: such a pass only checks
// and fills the ring the disc gained, row by row. The first pass whose ring is not all open
// starts the search from the pixels around the disc filled so far.
//
// A pixel's colour and mask flag are read the first time the fill looks at it, so a fill costs
// the region it covers, not the whole layer. The object keeps its per-pixel state from one fill
// to the next and clears only the part the last fill looked at. A caller that changes the
// stroke layer or the mask while a fill may still grow calls Settle first, so the passes go on
// seeing the pixels as they were at the start.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/drawing/ColourRules.h"
#include "game/drawing/MaskMap.h"
#include "game/drawing/PixelLayer.h"

namespace Penwork {

// A queue element of the fill: pixel coordinates as two signed 16-bit integers.
struct Point {
    int16_t x = 0;
    int16_t y = 0;
};

class FloodFill {
public:
    static constexpr int startRadius = 5;
    static constexpr int index = 3;  // growth of the radius per frame, in pixels
    // A pixel next to one inside a disc (diagonals included) lies inside the next disc.
    static_assert(index * index > 2);

    // Takes the colour under (aX, aY) in the stroke layer as the one to replace. A point outside
    // the layer has no region: its passes fill nothing. `stopAtLines` is set when the stroke
    // began off the mask, so opaque mask lines bound the fill.
    void Start(int aX, int aY, Color aFillColor, const PixelLayer& stroke, const MaskMap& mask,
               bool stopAtLines);

    // True once the radius has reached the layer's width: the fill is over.
    bool Ended(int layerWidth) const { return curW >= layerWidth; }
    void Grow() { curW += index; }
    int Radius() const { return curW; }

    // Fills what the current radius adds and returns the rectangle of stroke pixels it wrote.
    // `stroke` and `mask` are the ones given to Start.
    engine::RectInt Pass(PixelLayer& stroke, const MaskMap& mask);

    // Reads every pixel the fill has not looked at yet, before the layer or the mask change.
    void Settle(const PixelLayer& stroke, const MaskMap& mask);

private:
    // Per pixel, one byte: it has been read; it may be filled (the colour under the needle, no
    // line); it has that colour under a line; it has been filled; a span will grow from it (in
    // this pass when inside the disc, else in the next), so a run holding it needs no other.
    // What waits for the next pass lies outside the disc, and the pass after takes it all, so a
    // queued pixel inside the current disc is always one whose span grows in this pass.
    static constexpr uint8_t Known = 1;
    static constexpr uint8_t Open = 2;
    static constexpr uint8_t Line = 4;
    static constexpr uint8_t Filled = 8;
    static constexpr uint8_t Queued = 16;

    // The state array has a border of one pixel that reads as another colour, so a neighbour
    // left or right needs no bounds test: pixel (x, y) is at Cell(x, y).
    [[gnu::always_inline]] size_t Cell(int x, int y) const {
        return static_cast<size_t>(x + 1) +
               static_cast<size_t>(y + 1) * static_cast<size_t>(stride);
    }
    // One row of the state and of what it is read from.
    struct Row {
        uint8_t* cells;
        const Color32* source;
        const uint8_t* mask;
        uint32_t ref;
        uint8_t stop;
        // The state of pixel x, read from the layer the first time it is asked for.
        [[gnu::always_inline]] uint8_t Look(int x) const {
            uint8_t& s = cells[x];
            if (!(s & Known)) s = Read(x);
            return s;
        }
        [[gnu::always_inline]] uint8_t Read(int x) const {
            if (PixelWord(source[x]) != ref) return Known;
            return (mask[x] & stop) ? Known | Line : Known | Open;
        }
    };
    // Open and not filled: a pixel the fill may still take.
    [[gnu::always_inline]] static bool Takes(uint8_t s) { return (s & (Open | Filled)) == Open; }
    // Half the width of the current disc on every row (its columns are aX - half ... aX + half),
    // or -1 where the row misses it, found for every row at the start of a pass.
    void FindChords();
    // The bounds of what a pass fills, kept by the pass in locals (not in members, whose
    // stores the byte stores of the state would make the compiler redo).
    struct Box {
        int x0, y0, x1, y1;
        [[gnu::always_inline]] void Add(int y, int a, int b) {
            x0 = std::min(x0, a);
            x1 = std::max(x1, b);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    };
    // The pixels x0 ... x1 of a row; none when x0 > x1.
    struct Run {
        int x0, x1;
    };
    // What a pass works with, copied out of the members into a local the pass's loops keep in
    // registers: the byte stores into the state may alias any member, so read through `this`
    // each would be read again after every store. Its helpers are forced inline: in a unity
    // batch the compiler's growth limits for the whole batch left them calls.
    struct Search {
        uint8_t* cells;  // the state of pixel (0, 0)
        Color32* pixels;
        const uint8_t* mask;
        const int* half;
        std::vector<Point>& now;
        std::vector<Point>& later;
        size_t stride;
        int w, h, aX;
        uint32_t ref, paint;
        uint8_t stop;

        [[gnu::always_inline]] Row RowAt(int y) const {
            const size_t first = static_cast<size_t>(y) * static_cast<size_t>(w);
            return {cells + static_cast<size_t>(y) * stride, pixels + first, mask + first, ref,
                    stop};
        }
        [[gnu::always_inline]] int HalfChord(int y) const {
            return half[static_cast<size_t>(y)];
        }
        void FillRun(int y, int x0, int x1) const;
        // Grows a span from a reached pixel, fills it and looks along its neighbouring rows.
        Run Span(int x, int y);
        // Row y over the columns x0 ... x1 next to a span just filled.
        void Scan(int y, int x0, int x1);
        [[gnu::always_inline]] static void Queue(std::vector<Point>& queue, const Row& row,
                                                 int x, int y) {
            row.cells[x] |= Queued;
            queue.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
        }
        // Whether a pixel among x0 ... x1, all read, is queued.
        [[gnu::always_inline]] static bool QueuedAmong(const Row& row, int x0, int x1) {
            for (int x = x0; x <= x1; ++x)
                if (row.cells[x] & Queued) return true;
            return false;
        }
        // A pixel the fill may take, unless it is queued already: into this pass when inside
        // the disc, else into the next.
        [[gnu::always_inline]] void Reach(const Row& row, int x, int y, int halfWidth) {
            const uint8_t s = row.Look(x);
            if (!Takes(s) || (s & Queued)) return;
            Queue(x < aX - halfWidth || x > aX + halfWidth ? later : now, row, x, y);
        }
    };
    // Row y of the layer given to Start or Settle, outside a pass.
    Row RowAt(int y) const {
        const size_t first = static_cast<size_t>(y) * static_cast<size_t>(w);
        return {const_cast<uint8_t*>(state.data()) + Cell(0, y), source + first, maskFlags + first,
                refWord, stopFlag};
    }
    [[gnu::always_inline]] Search Searcher() {
        return {state.data() + Cell(0, 0), pixels, maskFlags, halfChord.data(), now, later,
                static_cast<size_t>(stride), w, h, aX, refWord, PixelWord(fillByte), stopFlag};
    }
    // A pass while the region is the whole disc: false, with nothing filled, when the ring it
    // adds is not all open.
    bool DiscPass(Box& filled);
    // The search's starting points around the disc filled so far.
    void StartAroundDisc();
    void ResetState(size_t cells);
    void Touch(int x0, int y0, int x1, int y1);

    int aX = 0, aY = 0;
    int w = 0, h = 0;
    int stride = 0;
    int curW = 0;
    int r2 = 0;
    bool hasRegion = false;
    // The region is still the whole disc; `discHalf` is its half width per row (-1: none).
    bool wholeDisc = false;
    bool discFilled = false;
    std::vector<int> discHalf;
    Color32 fillByte{};
    uint32_t refWord = 0;
    uint8_t stopFlag = 0;
    std::vector<uint8_t> state;
    // The rectangle of pixels read since the state was last cleared (empty when x1 < x0).
    int knownX0 = 0, knownY0 = 0, knownX1 = -1, knownY1 = -1;
    const Color32* source = nullptr;
    const uint8_t* maskFlags = nullptr;
    // Per row, the current disc's half width.
    std::vector<int> halfChord;
    // Reached pixels to grow spans from in this pass, and those waiting for the next.
    std::vector<Point> now;
    std::vector<Point> later;
    // Set during a pass: the stroke layer, read and written.
    Color32* pixels = nullptr;
};

}  // namespace Penwork
