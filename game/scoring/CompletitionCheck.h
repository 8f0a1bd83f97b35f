#pragma once
// One check of a drawing against a prepared reference tattoo, scanned in 64 x 64 blocks that
// all advance together, column by column, so that no frame carries the whole scan.
//
//   CompletitionCheck check;
//   check.Begin(reference, drawing, /*checkAll*/ true);   // the request frame's share
//   ... once a frame: if (!check.Done()) check.Step(); ...
//   float percent = check.Score();
//
// Begin scans the first column of every block at once; each Step then scans the next two, and
// the last Step the final column, so a check spans 33 frames whatever the picture's size.
// PixelCount() grows by the pixels visited in each of them.
//
// checkAll true scores the drawing against the whole tattoo (divides by the opaque reference
// pixels); false scores only what has been drawn so far (divides by the opaque drawn pixels).
//
// The drawing is read as the steps go, not copied at Begin, so its pixels must stay alive and
// in place until the check is done; strokes painted meanwhile count where the scan has not yet
// been. Each step reads its share of the scanned pixels as whole rows, bottom up, in memory
// order: the counts do not depend on the order, only their share per frame does.
// The reference tables are shared and kept alive by the check.
//
// The score equals, bit for bit, the one obtained by adding +1 or -0.5 per drawn pixel to
// float counters in block scan order: while no sum can leave the range where floats hold
// halves exactly (exactCountLimit visited pixels), whole-number counters give the same float
// at a fraction of the cost; past it, the counters follow the float sums pixel by pixel, in
// block scan order (blocks in start order, then columns, then rows).
#include <cstdint>
#include <memory>

#include "game/scoring/PixelView.h"
#include "game/scoring/ScoreBreakdown.h"
#include "game/scoring/TattooReference.h"

namespace game {

class CompletitionCheck {
public:
    // Floats hold every multiple of 0.5 up to 2^23 in magnitude.
    static inline int64_t exactCountLimit = int64_t{1} << 23;

    // Starts the check and scans its first step. Refused, with one log line, when the reference
    // is missing or its size differs from the drawing's: the check is then done at once and its
    // score is not a number, as when nothing counts.
    //
    // Given a breakdown, the check classes every pixel it counts into it, in the same pass, and
    // takes its counts from the classes; the breakdown is complete when the check is done. It
    // must outlive the check. Without a breakdown the check does less work per pixel.
    bool Begin(std::shared_ptr<const TattooReference> reference, PixelView drawImg, bool checkAll,
               ScoreBreakdown* breakdown = nullptr);
    // For a one-off check: prepares tables of its own first, at the cost of that preparation.
    bool Begin(PixelView reference, PixelView drawImg, bool checkAll);

    // Scans one frame's share of every block; does nothing once the check is done.
    void Step();

    bool Done() const { return done; }
    bool Refused() const { return refused; }
    // correctPoints / pointsCount x 100 in single precision, unrounded; not a number before
    // the check is done.
    float Score() const;
    // Pixels visited so far, opaque or not.
    int PixelCount() const { return pixelCount; }

private:
    void Refuse(const char* why, int refWidth, int refHeight);
    void ScanStep(int step);
    void CountRows(int yMin, int yMax, int columns);
    void SumColumn(int x, int yMin, int yMax);
    void Finish();

    std::shared_ptr<const TattooReference> reference;
    PixelView drawing;
    ScoreBreakdown* breakdown = nullptr;
    bool checkAll = true;
    bool inFloats = false;
    bool done = false;
    bool refused = false;
    int nextStep = 0;
    int pixelCount = 0;
    // Whole-number counters: drawn opaque pixels and those of them that matched.
    int64_t drawnOpaque = 0;
    int64_t matched = 0;
    // The float counters, summed pixel by pixel only past exactCountLimit, else set at the end.
    float correctPoints = 0;
    float pointsCount = 0;
};

}  // namespace game
