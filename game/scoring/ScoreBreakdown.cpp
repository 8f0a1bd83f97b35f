#include "game/scoring/ScoreBreakdown.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "game/scoring/PixelVectors.h"

namespace game {

namespace {

// The check's own vector form of the pixel test (see CompletitionCheck.cpp), and the lanes
// of another width this breakdown needs.
typedef int16_t Shorts8 __attribute__((vector_size(16)));

// Counts of the matched and the drawn pixels, and of those of each on the tattoo, one byte lane
// per pixel of a group of sixteen; a lane counts at most classifyRun groups before it is added
// up. The classes follow from these four and the tattoo's size.
constexpr std::size_t classifyRun = 255;
struct LaneCounts {
    Bytes16 matched = {};
    Bytes16 drawn = {};
    Bytes16 matchedOnTattoo = {};
    Bytes16 drawnOnTattoo = {};
};

int64_t AddBytes(Bytes16 lanes) {
    const Words4 w = reinterpret_cast<Words4>(lanes);
    const Words4 sum = (w & 0xFF) + ((w >> 8) & 0xFF) + ((w >> 16) & 0xFF) + (w >> 24);
    return int64_t{sum[0]} + sum[1] + sum[2] + sum[3];
}

// The opaque bits of sixteen neighbourhood entries as bytes of all ones, in key order (see
// ClassifyRow). Interleaving the two halves of the entries gives lane i entries i and 8 + i in
// one vector and entries 4 + i and 12 + i in another, its bytes 0-3 then come from alternate
// vectors.
Words4 OnTattoo(const uint16_t* near) {
    Shorts8 first, second;
    std::memcpy(&first, near, sizeof first);
    std::memcpy(&second, near + 8, sizeof second);
    first >>= 15;
    second >>= 15;
    const Words4 low =
        reinterpret_cast<Words4>(__builtin_shufflevector(first, second, 0, 8, 1, 9, 2, 10, 3, 11));
    const Words4 high = reinterpret_cast<Words4>(
        __builtin_shufflevector(first, second, 4, 12, 5, 13, 6, 14, 7, 15));
    return (low & 0x00FF00FFu) | (high & 0xFF00FF00u);
}

// One scanned row, its length a multiple of sixteen: each group of sixteen pixels goes out as
// sixteen key bytes, pixel j of the group at byte (j % 4) * 4 + j / 4. That is the order in
// which four loads of four pixels give one byte a pixel without taking lanes apart: byte k of
// lane i holds pixel 4k + i. The three tests become bytes in that order, all ones where they
// hold, and each group's key and counts are then a few byte operations on sixteen pixels.
void ClassifyRow(const engine::Color32* drawn, const engine::Color32* low,
                 const engine::Color32* high, const uint16_t* near, uint8_t* out, std::size_t count,
                 uint8_t alphaFrom, LaneCounts& lanes) {
    const Bytes16 alpha = {alphaFrom, alphaFrom, alphaFrom, alphaFrom, alphaFrom, alphaFrom,
                           alphaFrom, alphaFrom, alphaFrom, alphaFrom, alphaFrom, alphaFrom,
                           alphaFrom, alphaFrom, alphaFrom, alphaFrom};
    for (std::size_t x = 0; x < count; x += 16) {
        Words4 hit = {0, 0, 0, 0};
        Words4 alphas = {0, 0, 0, 0};
        for (int k = 0; k < 4; ++k) {
            const std::size_t at = x + 4 * static_cast<std::size_t>(k);
            const Bytes16 p = LoadFour(drawn + at);
            const Bytes16 inside = (p >= LoadFour(low + at)) & (p <= LoadFour(high + at));
            // A pixel matches when all four of its byte tests hold; byte k of each lane keeps it.
            const uint32_t byte = 0xFFu << (8 * k);
            hit |= reinterpret_cast<Words4>(reinterpret_cast<Words4>(inside) == 0xFFFFFFFFu) & byte;
            // Pixels are little-endian words with alpha on top: its byte moves down to byte k.
            alphas |= (reinterpret_cast<Words4>(p) >> (24 - 8 * k)) & byte;
        }
        const Bytes16 matched = reinterpret_cast<Bytes16>(hit);
        const Bytes16 onTattoo = reinterpret_cast<Bytes16>(OnTattoo(near + x));
        const Bytes16 isDrawn =
            reinterpret_cast<Bytes16>(reinterpret_cast<Bytes16>(alphas) >= alpha);
        const Bytes16 keys = (matched & 1) | (isDrawn & 2) | (onTattoo & 4);
        std::memcpy(out + x, &keys, sizeof keys);
        // A true test is all ones: subtracting it counts one.
        lanes.matched -= matched;
        lanes.drawn -= isDrawn;
        lanes.matchedOnTattoo -= matched & onTattoo;
        lanes.drawnOnTattoo -= isDrawn & onTattoo;
    }
}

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
    // Every byte is written by the pass before it is read: no need to clear them first (as
    // make_unique_for_overwrite would say, which the web build's standard library lacks).
    classes.reset(new uint8_t[static_cast<std::size_t>(columns) * rows]);
    return true;
}

ScoreBreakdown::RowCounts ScoreBreakdown::ClassifyRows(const TattooReference& reference,
                                                       PixelView drawing, int yMin, int yMax) {
    RowCounts counted;
    if (!valid) return counted;
    // A byte lane counts up to classifyRun groups, so rows go in shares of at most that many.
    const std::size_t groups = static_cast<std::size_t>(columns) / 16;
    for (int y = yMin; y < yMax; ++y) {
        const engine::Color32* drawn = &drawing.At(0, y);
        const engine::Color32* low = reference.LowRow(y);
        const engine::Color32* high = reference.HighRow(y);
        const uint16_t* near = reference.NearRow(y);
        uint8_t* out = classes.get() + static_cast<std::size_t>(y) * columns;
        for (std::size_t from = 0; from < groups; from += classifyRun) {
            const std::size_t at = from * 16;
            const std::size_t count = std::min(groups - from, classifyRun) * 16;
            LaneCounts lanes;
            ClassifyRow(drawn + at, low + at, high + at, near + at, out + at, count,
                        reference.DrawnAlphaFrom(), lanes);
            counted.matched += AddBytes(lanes.matched);
            counted.drawn += AddBytes(lanes.drawn);
            matchedOnTattoo += AddBytes(lanes.matchedOnTattoo);
            drawnOnTattoo += AddBytes(lanes.drawnOnTattoo);
        }
    }
    // The pixels offered several colours: the palette sets decide them, as in the check.
    // They are listed row by row, so each one's column is its index less its row's start.
    const std::vector<uint32_t>& mixed = reference.Mixed();
    const uint16_t* near = reference.NearRow(0);
    for (int y = yMin; y < yMax; ++y) {
        const std::size_t rowStart = static_cast<std::size_t>(y) * drawing.width;
        for (std::size_t m = reference.MixedFrom(y); m < reference.MixedFrom(y + 1); ++m) {
            const uint32_t i = mixed[m];
            if ((reference.DrawnSet(drawing.pixels[i]) & near[i]) == 0) continue;
            classes[Slot(static_cast<int>(i - rowStart), y)] |= 1;
            ++counted.matched;
            if ((near[i] & TattooReference::opaqueBit) != 0) ++matchedOnTattoo;
        }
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
