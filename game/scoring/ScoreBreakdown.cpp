#include "game/scoring/ScoreBreakdown.h"

#include <cstring>
#include <limits>
#include <string>

#include "engine/core/Log.h"
#include "game/scoring/PixelVectors.h"

namespace game {

namespace {

// The check's own vector form of the pixel test (see CompletitionCheck.cpp), and the lanes
// of other widths this breakdown needs.
typedef int32_t Ints4 __attribute__((vector_size(16)));
typedef int16_t Shorts8 __attribute__((vector_size(16)));

// Per-lane counts, one lane per pixel of a group of four: the matched and the drawn pixels,
// and those of each on the tattoo. The classes follow from them and the tattoo's size.
struct Sums {
    Words4 matched = {0, 0, 0, 0};
    Words4 drawn = {0, 0, 0, 0};
    Words4 matchedOnTattoo = {0, 0, 0, 0};
    Words4 drawnOnTattoo = {0, 0, 0, 0};
};

// The keys of four pixels, one a lane, by the byte ranges: a pixel offered several colours has
// an empty range there and counts as missed, to be put right from Mixed() afterwards.
// onTattoo holds all ones in the lanes of pixels on the tattoo.
Words4 KeysOfFour(const engine::Color32* drawn, const engine::Color32* low,
                  const engine::Color32* high, Words4 onTattoo, Bytes16 alpha, Sums& sums) {
    const Words4 one = {1, 1, 1, 1};
    const Bytes16 p = LoadFour(drawn);
    const Bytes16 inside = (p >= LoadFour(low)) & (p <= LoadFour(high));
    // All ones in a lane where the test holds.
    const Words4 hit = reinterpret_cast<Words4>(reinterpret_cast<Words4>(inside) == 0xFFFFFFFFu);
    // Pixels are little-endian words with alpha on top, so the alpha test is the sign.
    const Words4 drawnMask = reinterpret_cast<Words4>(
        reinterpret_cast<Ints4>(reinterpret_cast<Bytes16>(p >= alpha)) >> 31);
    sums.matched -= hit;
    sums.drawn -= drawnMask;
    sums.matchedOnTattoo -= hit & onTattoo;
    sums.drawnOnTattoo -= drawnMask & onTattoo;
    return (hit & one) | (drawnMask & (one * 2)) | (onTattoo & (one * 4));
}

// Four lanes of all ones where a neighbourhood entry carries the opaque bit, for entries 0-3
// (low) or 4-7 (high) of eight.
Words4 OnTattoo(Shorts8 entries, bool high) {
    const Shorts8 on = entries >> 15;
    return high ? reinterpret_cast<Words4>(__builtin_shufflevector(on, on, 4, 4, 5, 5, 6, 6, 7, 7))
                : reinterpret_cast<Words4>(__builtin_shufflevector(on, on, 0, 0, 1, 1, 2, 2, 3, 3));
}

// One scanned row, its length a multiple of sixteen: each group of sixteen pixels goes out as
// sixteen key bytes, pixel j of the group at byte (j % 4) * 4 + j / 4, so that four lanes of
// keys pack into one store without taking the lanes apart.
void ClassifyRow(const engine::Color32* drawn, const engine::Color32* low,
                 const engine::Color32* high, const uint16_t* near, uint8_t* out, std::size_t count,
                 uint8_t alphaFrom, Sums& sums) {
    const Bytes16 alpha = {0, 0, 0, alphaFrom, 0, 0, 0, alphaFrom,
                           0, 0, 0, alphaFrom, 0, 0, 0, alphaFrom};
    for (std::size_t x = 0; x < count; x += 16) {
        Shorts8 entries[2];
        std::memcpy(entries, near + x, sizeof entries);
        Words4 packed = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = x + 4 * static_cast<std::size_t>(k);
            packed |= KeysOfFour(drawn + at, low + at, high + at, OnTattoo(entries[k / 2], k % 2),
                                 alpha, sums)
                      << (8 * k);
        }
        std::memcpy(out + x, &packed, sizeof packed);
    }
}

int64_t Total(Words4 lanes) { return int64_t{lanes[0]} + lanes[1] + lanes[2] + lanes[3]; }

}  // namespace

ScoreBreakdown ScoreBreakdown::Classify(const TattooReference& reference, PixelView drawing,
                                        bool checkAll) {
    ScoreBreakdown result;
    if (!result.Start(reference, drawing, checkAll)) return result;
    result.ClassifyRows(reference, drawing, 0, result.rows);
    result.Finish(reference, drawing);
    return result;
}

bool ScoreBreakdown::Start(const TattooReference& reference, PixelView drawing, bool all) {
    *this = ScoreBreakdown{};
    checkAll = all;
    if (!drawing.Valid() || drawing.width != reference.Width() ||
        drawing.height != reference.Height()) {
        engine::Log::Error(
            "CompletitionChecker: no breakdown, the drawing (" + std::to_string(drawing.width) +
            "x" + std::to_string(drawing.height) + ") is not a picture of the reference's size (" +
            std::to_string(reference.Width()) + "x" + std::to_string(reference.Height()) + ")");
        return false;
    }
    valid = true;
    width = drawing.width;
    height = drawing.height;
    columns = reference.BlocksX() * TattooReference::blockSize;
    rows = reference.BlocksY() * TattooReference::blockSize;
    classes.resize(static_cast<std::size_t>(columns) * rows);
    return true;
}

ScoreBreakdown::RowCounts ScoreBreakdown::ClassifyRows(const TattooReference& reference,
                                                       PixelView drawing, int yMin, int yMax) {
    RowCounts counted;
    if (!valid) return counted;
    // Lane sums stay exact while no lane passes 2^32 pixels, so long runs go in chunks.
    constexpr int chunkRows = 1 << 12;
    for (int from = yMin; from < yMax; from += chunkRows) {
        Sums sums;
        for (int y = from; y < yMax && y < from + chunkRows; ++y)
            ClassifyRow(&drawing.At(0, y), reference.LowRow(y), reference.HighRow(y),
                        reference.NearRow(y),
                        classes.data() + static_cast<std::size_t>(y) * columns,
                        static_cast<std::size_t>(columns), reference.DrawnAlphaFrom(), sums);
        counted.matched += Total(sums.matched);
        counted.drawn += Total(sums.drawn);
        matchedOnTattoo += Total(sums.matchedOnTattoo);
        drawnOnTattoo += Total(sums.drawnOnTattoo);
    }
    // The pixels offered several colours: the palette sets decide them, as in the check.
    const std::vector<uint32_t>& mixed = reference.Mixed();
    const uint16_t* near = reference.NearRow(0);
    for (std::size_t m = reference.MixedFrom(yMin); m < reference.MixedFrom(yMax); ++m) {
        const uint32_t i = mixed[m];
        if ((reference.DrawnSet(drawing.pixels[i]) & near[i]) == 0) continue;
        classes[Slot(static_cast<int>(i % drawing.width), static_cast<int>(i / drawing.width))] |=
            1;
        ++counted.matched;
        if ((near[i] & TattooReference::opaqueBit) != 0) ++matchedOnTattoo;
    }
    matched += counted.matched;
    drawn += counted.drawn;
    return counted;
}

void ScoreBreakdown::Finish(const TattooReference& reference, PixelView drawing) {
    if (!valid) return;
    const int64_t tattoo = reference.ScannedOpaque();
    auto count = [this](PixelClass c) -> int64_t& { return counts[static_cast<std::size_t>(c)]; };
    count(PixelClass::Matched) = matched;
    count(PixelClass::WrongInk) = drawnOnTattoo - matchedOnTattoo;
    count(PixelClass::Outside) = (drawn - drawnOnTattoo) - (matched - matchedOnTattoo);
    count(PixelClass::Bare) = tattoo - drawnOnTattoo;
    count(PixelClass::None) =
        static_cast<int64_t>(drawing.Count()) - drawn - count(PixelClass::Bare);
    tattooPixels = tattoo;
}

int64_t ScoreBreakdown::Denominator() const {
    if (checkAll) return tattooPixels;
    return Count(PixelClass::Matched) + Count(PixelClass::WrongInk) + Count(PixelClass::Outside);
}

float ScoreBreakdown::Score() const {
    if (!valid) return std::numeric_limits<float>::quiet_NaN();
    const int64_t matched = Count(PixelClass::Matched);
    const int64_t missed = Count(PixelClass::WrongInk) + Count(PixelClass::Outside);
    // The check's own arithmetic: both counters are exact halves, made floats once.
    const float correctPoints =
        static_cast<float>(static_cast<double>(matched) - 0.5 * static_cast<double>(missed));
    const float pointsCount = static_cast<float>(Denominator());
    return correctPoints / pointsCount * 100.0f;
}

}  // namespace game
