#pragma once
// The growing fill: from the pixel under the needle it floods the region of pixels that share
// that pixel's colour, clipped to a disc whose radius starts at 5 and grows by 3 each frame.
//
// The region is found by horizontal runs: a run fills pixels along a row until one fails the
// test (another colour, already filled, an opaque mask line when the stroke began off the
// mask, or outside the disc), and every filled pixel queues its upper and lower neighbour when
// that neighbour still has the region's colour; a queued point runs right from itself and left
// from the pixel before it. The result of a pass only grows with the radius, so instead of
// recomputing the whole disc every frame, each pass keeps what it filled and remembers where a
// run stopped only because of the disc; the next, wider pass resumes exactly there. The filled
// pixels are the same as a full recomputation would give.
//
// A pixel's colour and mask flag are read the first time the fill looks at it, so a fill costs
// the region it covers, not the whole layer. The object keeps its per-pixel state from one fill
// to the next and clears only the part the last fill looked at. A caller that changes the
// stroke layer or the mask while a fill may still grow calls Settle first, so the passes go on
// seeing the pixels as they were at the start.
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
    int startRadius = 5;
    int index = 3;  // growth of the radius per frame, in pixels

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
    enum class Verdict { Fill, Stop, Disc };
    struct Resume {
        int16_t x, y;
        bool right;
    };

    uint8_t StateAt(size_t i, int x, int y);
    Verdict Test(int x, int y);
    // The disc's columns on each row at the current radius (left > right where it misses), so
    // the disc test is two comparisons.
    void DiscRows();
    void Run(int x, int y, bool right);
    void FillPixel(int x, int y);
    void Queue(int x, int y);

    int aX = 0, aY = 0;
    int w = 0, h = 0;
    int curW = 0;
    bool hasRegion = false;
    bool stopAtLines = false;
    Color32 fillByte{};
    Color32 refCol{};
    bool first = true;
    // Per pixel: it has the colour under the needle, it has been filled, a line stops the fill
    // there, it has been read. One byte a pixel keeps the passes in cache.
    static constexpr uint8_t RefColour = 1;
    static constexpr uint8_t Filled = 2;
    static constexpr uint8_t Blocked = 4;
    static constexpr uint8_t Known = 8;
    std::vector<uint8_t> state;
    int stateWidth = 0;
    // The rectangle of pixels read since the state was last cleared (empty when x1 < x0).
    int knownX0 = 0, knownY0 = 0, knownX1 = -1, knownY1 = -1;
    const Color32* source = nullptr;
    const uint8_t* maskFlags = nullptr;
    uint8_t stopFlag = 0;
    std::vector<Point> nodes;
    size_t nodesHead = 0;
    std::vector<Resume> resumes;
    std::vector<Resume> resuming;
    std::vector<int> discL, discR;
    // Set during a pass.
    Color32* pixels = nullptr;
    int minX = 0, minY = 0, maxX = -1, maxY = -1;
};

}  // namespace Penwork
