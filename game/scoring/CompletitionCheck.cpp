#include "game/scoring/CompletitionCheck.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/scoring/PixelVectors.h"

namespace game {

namespace {

constexpr int blockSize = TattooReference::blockSize;
// The first step scans one column, each later one two, the last one one again.
constexpr int stepCount = blockSize / 2 + 1;

struct Counts {
    int64_t opaque = 0;
    int64_t hits = 0;
};

// Drawn opaque pixels, and those whose four bytes all lie in their pixel's range. Runs of
// scanned pixels are whole blocks wide, so count is a multiple of four.
Counts CountRange(const engine::Color32* drawn, const engine::Color32* low,
                  const engine::Color32* high, std::size_t count, uint8_t alphaFrom) {
    // Lane sums of at most chunk groups cannot overflow.
    constexpr std::size_t chunk = std::size_t{1} << 20;
    const Bytes16 alpha = {0, 0, 0, alphaFrom, 0, 0, 0, alphaFrom,
                           0, 0, 0, alphaFrom, 0, 0, 0, alphaFrom};
    Counts counts;
    for (std::size_t start = 0; start < count; start += 4 * chunk) {
        const std::size_t end = std::min(count, start + 4 * chunk);
        Words4 hits = {0, 0, 0, 0};
        Words4 opaque = {0, 0, 0, 0};
        for (std::size_t x = start; x < end; x += 4) {
            Bytes16 p = LoadFour(drawn + x);
            Bytes16 inside = (p >= LoadFour(low + x)) & (p <= LoadFour(high + x));
            // A pixel is inside when all four of its byte tests are; a true test is all ones,
            // so subtracting it counts one. Pixels are little-endian words, alpha on top.
            hits -= reinterpret_cast<Words4>(reinterpret_cast<Words4>(inside) == 0xFFFFFFFFu);
            opaque += reinterpret_cast<Words4>(p >= alpha) >> 31;
        }
        counts.hits += int64_t{hits[0]} + hits[1] + hits[2] + hits[3];
        counts.opaque += int64_t{opaque[0]} + opaque[1] + opaque[2] + opaque[3];
    }
    return counts;
}

}  // namespace

bool CompletitionCheck::Begin(std::shared_ptr<const TattooReference> tattoo, PixelView drawImg,
                              bool all, ScoreBreakdown* classes) {
    *this = CompletitionCheck{};
    reference = std::move(tattoo);
    drawing = drawImg;
    checkAll = all;
    if (!reference) {
        Refuse("no reference", 0, 0);
        return false;
    }
    if (!drawing.Valid()) {
        Refuse("the drawing has no pixels", reference->Width(), reference->Height());
        return false;
    }
    if (drawing.width != reference->Width() || drawing.height != reference->Height()) {
        Refuse("reference and drawing differ in size", reference->Width(), reference->Height());
        return false;
    }
    if (classes && classes->Start(*reference, drawing, checkAll)) breakdown = classes;
    int64_t scanned = int64_t{reference->BlocksX()} * reference->BlocksY() * blockSize * blockSize;
    inFloats = scanned > exactCountLimit;
    if (reference->BlocksX() == 0 || reference->BlocksY() == 0) {
        // No block at all: the check ends with nothing counted.
        Finish();
        return true;
    }
    ScanStep(nextStep++);
    return true;
}

bool CompletitionCheck::Begin(PixelView tattoo, PixelView drawImg, bool all) {
    return Begin(TattooReference::Prepare(tattoo), drawImg, all);
}

void CompletitionCheck::Step() {
    if (done) return;
    ScanStep(nextStep++);
    if (nextStep == stepCount) Finish();
}

float CompletitionCheck::Score() const {
    if (!done || refused) return std::numeric_limits<float>::quiet_NaN();
    return correctPoints / pointsCount * 100.0f;
}

void CompletitionCheck::Refuse(const char* why, int refWidth, int refHeight) {
    engine::Log::Error("CompletitionChecker: check refused, " + std::string(why) + " (reference " +
                       std::to_string(refWidth) + "x" + std::to_string(refHeight) + ", drawing " +
                       std::to_string(drawing.width) + "x" + std::to_string(drawing.height) + ")");
    reference.reset();
    drawing = PixelView{};
    refused = true;
    done = true;
}

void CompletitionCheck::ScanStep(int step) {
    const int first = step == 0 ? 0 : 2 * step - 1;
    const int last = std::min(2 * step + 1, blockSize);
    const int blocksX = reference->BlocksX();
    const int blocksY = reference->BlocksY();
    if (inFloats) {
        // The float sums depend on their order: blocks in start order, then columns, rows.
        for (int bx = 0; bx < blocksX; ++bx)
            for (int by = 0; by < blocksY; ++by)
                for (int x = bx * blockSize + first; x < bx * blockSize + last; ++x)
                    SumColumn(x, by * blockSize, by * blockSize + blockSize);
        // The classes do not depend on order: they take the same share by rows.
        if (breakdown)
            breakdown->ClassifyRows(*reference, drawing, blocksY * first, blocksY * last);
    } else {
        // Counts do not depend on order, so each step reads its share of the scanned pixels
        // as whole rows, bottom up, in the order they lie in memory.
        CountRows(blocksY * first, blocksY * last, blocksX * blockSize);
    }
    pixelCount += blocksX * blocksY * (last - first) * blockSize;
}

void CompletitionCheck::CountRows(int yMin, int yMax, int columns) {
    if (breakdown) {
        const ScoreBreakdown::RowCounts counts =
            breakdown->ClassifyRows(*reference, drawing, yMin, yMax);
        drawnOpaque += counts.drawn;
        matched += counts.matched;
        return;
    }
    const TattooReference& ref = *reference;
    // Without a remainder on the right the rows lie back to back and run as one stretch.
    const bool whole = columns == drawing.width;
    const std::size_t stretch = static_cast<std::size_t>(columns) * (whole ? yMax - yMin : 1);
    for (int y = yMin; y < yMax; y += whole ? yMax - yMin : 1) {
        Counts counts = CountRange(&drawing.At(0, y), ref.LowRow(y), ref.HighRow(y), stretch,
                                   ref.DrawnAlphaFrom());
        drawnOpaque += counts.opaque;
        matched += counts.hits;
    }
    // The pixels offered several colours, which the ranges left out.
    const std::vector<uint32_t>& mixed = ref.Mixed();
    const uint16_t* near = ref.NearRow(0);
    for (std::size_t m = ref.MixedFrom(yMin); m < ref.MixedFrom(yMax); ++m) {
        uint32_t i = mixed[m];
        matched += (ref.DrawnSet(drawing.pixels[i]) & near[i]) != 0;
    }
}

void CompletitionCheck::SumColumn(int x, int yMin, int yMax) {
    for (int y = yMin; y < yMax; ++y) {
        engine::Color32 c = drawing.At(x, y);
        uint16_t n = reference->NearRow(y)[x];
        if (reference->DrawnOpaque(c.a)) {
            correctPoints += (reference->DrawnSet(c) & n) != 0 ? 1.0f : -0.5f;
            if (!checkAll) pointsCount += 1;
        }
        if (checkAll && (n & TattooReference::opaqueBit) != 0) pointsCount += 1;
    }
}

void CompletitionCheck::Finish() {
    done = true;
    if (breakdown) breakdown->Finish(*reference, drawing);
    if (inFloats) return;
    // Below exactCountLimit every partial sum is a multiple of 0.5 that a float holds exactly,
    // so the exact value here is the float the pixel-by-pixel sum ends with.
    correctPoints = static_cast<float>(static_cast<double>(matched) -
                                       0.5 * static_cast<double>(drawnOpaque - matched));
    pointsCount = static_cast<float>(checkAll ? reference->ScannedOpaque() : drawnOpaque);
}

}  // namespace game
