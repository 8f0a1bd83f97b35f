#pragma once
// Where a check's points went: every scanned pixel of a drawing classed by the checker's own
// pixel test against a prepared reference, with the count of each class.
//
//   auto breakdown = ScoreBreakdown::Classify(*reference, drawing, /*checkAll*/ true);
//   breakdown.Score();   // the check's score, from the counts alone
//
// The classes, for the pixels of the scanned blocks:
//   Matched   drawn, and the pixel test finds its ink in the reference nearby (+1)
//   WrongInk  drawn on the tattoo, but no matching ink nearby (-0.5)
//   Outside   drawn off the tattoo, with no matching ink nearby (-0.5)
//   Bare      on the tattoo and not drawn (0)
//   None      neither drawn nor on the tattoo, and every pixel outside the scanned blocks
// "On the tattoo" means the reference pixel itself counts toward a whole-tattoo score.
//
// The score recomputed from the counts is (matched - (wrongInk + outside) / 2) / denominator
// x 100 in single precision, the denominator being the tattoo's pixels for a whole-tattoo
// check and the drawn pixels otherwise: the same float a CompletitionCheck of the same pictures
// ends with, to the bit, while the scanned pixels stay within its exactCountLimit. Past that
// limit the check sums floats pixel by pixel and this gives the exact value they approach.
//
// The classes come from the final check's own pass: handed a breakdown, a CompletitionCheck
// classes each share of pixels as it counts it, with the same vector test, and takes its
// counts from the classes (see CompletitionCheck::Begin). Classify does the same in one go for
// a drawing scored before, for tests and tools.
#include <array>
#include <cstdint>
#include <memory>

#include "game/scoring/PixelView.h"
#include "game/scoring/TattooReference.h"

namespace game {

enum class PixelClass : uint8_t { None, Matched, WrongInk, Outside, Bare };

class ScoreBreakdown {
public:
    static constexpr int classCount = 5;

    // A drawing whose size differs from the reference's, or that is not a picture, gives an
    // empty breakdown (Valid() false) and one log line.
    static ScoreBreakdown Classify(const TattooReference& reference, PixelView drawing,
                                   bool checkAll);

    // Building one alongside a check: Start, then ClassifyRows over every scanned row exactly
    // once, in any order and in any shares, then Finish. ClassifyRows gives back what the
    // check counts of those rows: the drawn pixels and the matched ones.
    struct RowCounts {
        int64_t drawn = 0;
        int64_t matched = 0;
    };
    bool Start(const TattooReference& reference, PixelView drawing, bool checkAll);
    RowCounts ClassifyRows(const TattooReference& reference, PixelView drawing, int yMin, int yMax);
    void Finish(const TattooReference& reference, PixelView drawing);

    bool Valid() const { return valid; }
    int Width() const { return width; }
    int Height() const { return height; }
    bool CheckAll() const { return checkAll; }
    // The class of pixel (x, y), row 0 at the bottom; None outside the scanned blocks and
    // outside the picture.
    PixelClass At(int x, int y) const {
        if (x < 0 || y < 0 || x >= columns || y >= rows) return PixelClass::None;
        return keyClass[classes[Slot(x, y)] & 7];
    }
    // The scanned blocks' extent: pixels at or beyond it are None.
    int ScannedColumns() const { return columns; }
    int ScannedRows() const { return rows; }

    int64_t Count(PixelClass c) const { return counts[static_cast<std::size_t>(c)]; }
    // Pixels of the scanned blocks that are on the tattoo: drawn or bare.
    int64_t TattooPixels() const { return tattooPixels; }
    // What the score divides by.
    int64_t Denominator() const;
    // Not a number for an empty breakdown, or when the denominator is 0 and nothing was
    // gained or lost, as for the check.
    float Score() const;

private:
    bool valid = false;
    bool checkAll = true;
    int width = 0;
    int height = 0;
    // Where pixel (x, y) of the scanned blocks keeps its class in `classes`.
    std::size_t Slot(int x, int y) const {
        const std::size_t index =
            static_cast<std::size_t>(x) + static_cast<std::size_t>(y) * columns;
        const std::size_t j = index & 15;
        return (index & ~std::size_t{15}) + (j & 3) * 4 + (j >> 2);
    }
    // A pixel's key: bit 0 matched, bit 1 drawn, bit 2 on the tattoo; keyClass names its class.
    static constexpr PixelClass keyClass[8] = {
        PixelClass::None, PixelClass::Matched, PixelClass::Outside,  PixelClass::Matched,
        PixelClass::Bare, PixelClass::Matched, PixelClass::WrongInk, PixelClass::Matched,
    };

    int columns = 0;
    int rows = 0;
    // A key byte a scanned pixel, in groups of sixteen along a row, interleaved as the vector
    // pass writes them (see Slot).
    std::unique_ptr<uint8_t[]> classes;
    std::array<int64_t, classCount> counts{};
    int64_t tattooPixels = 0;
    // Running sums while the breakdown is built.
    int64_t matched = 0, drawn = 0, matchedOnTattoo = 0, drawnOnTattoo = 0;
};

}  // namespace game
