#pragma once
// What a check needs to know about one reference tattoo, worked out once per tattoo so that no
// check repeats it: which palette colour every reference pixel's neighbourhood offers, and the
// byte tables that turn a drawn pixel into the palette colours it may stand for.
//
// A drawn pixel is correct when it lies within the colour tolerance of a palette colour and an
// opaque reference pixel of that same palette colour lies in its neighbourhood. Both halves are
// kept as 12-bit sets, bit k for palette entry k, so the pixel test becomes one AND.
//
// The neighbourhood is the checker's, edges included: columns x - R to x + R - 1 and rows
// y - R to y + R - 1 (R = detectionRange), where columns outside the picture and rows above its
// top are left out, and a pixel in the lowest R rows gets nothing at all, since the first row
// of each of its neighbourhood columns lies below the picture and ends that column's search.
//
// The palette and the range are read from CompletitionChecker when the reference is prepared.
// The pixels are not kept.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "game/scoring/PixelView.h"

namespace game {

class TattooReference {
public:
    // Pixels are scanned in square blocks; a remainder of fewer than blockSize columns on the
    // right or rows at the top is not scanned (but is still searched as a neighbour).
    static constexpr int blockSize = 64;
    // Set in a neighbourhood entry when the pixel itself is opaque in the reference (strictly
    // above the alpha threshold), the pixels a whole-tattoo score divides by.
    static constexpr uint16_t opaqueBit = 0x8000;

    // One clear log line and nothing for a view that is not a picture.
    static std::shared_ptr<const TattooReference> Prepare(PixelView tattoo);

    explicit TattooReference(PixelView tattoo);

    int Width() const { return width; }
    int Height() const { return height; }
    int Range() const { return range; }
    int BlocksX() const { return width / blockSize; }
    int BlocksY() const { return height / blockSize; }
    // Opaque reference pixels inside the scanned blocks.
    int ScannedOpaque() const { return scannedOpaque; }

    // Palette entries a drawn pixel of colour c may stand for; empty when c is not opaque.
    uint16_t DrawnSet(engine::Color32 c) const {
        return red[c.r] & green[c.g] & blue[c.b] & drawnAlpha[c.a];
    }
    bool DrawnOpaque(uint8_t alpha) const { return drawnAlpha[alpha] != 0; }

    // Row y of the neighbourhood table, columns 0 to Width() - 1: the palette entries offered
    // by the opaque reference pixels around each pixel, plus opaqueBit.
    const uint16_t* NearRow(int y) const {
        return near.data() + static_cast<std::size_t>(y) * width;
    }

    // The same test as byte ranges, for the common pixel whose neighbourhood offers a single
    // palette colour: a drawn pixel matches there exactly when each of its four bytes lies
    // within [LowRow(y)[x], HighRow(y)[x]] (the colour's tolerance box and the opaque alphas).
    // Pixels offered nothing get an empty range; pixels offered several colours get an empty
    // range too and are listed in Mixed(), to be tested with the palette sets instead.
    const engine::Color32* LowRow(int y) const { return low.data() + Offset(y); }
    const engine::Color32* HighRow(int y) const { return high.data() + Offset(y); }
    // Indices x + y * Width() of the scanned pixels offered several colours, in index order;
    // those of rows yMin to yMax - 1 are [MixedFrom(yMin), MixedFrom(yMax)).
    const std::vector<uint32_t>& Mixed() const { return mixed; }
    std::size_t MixedFrom(int y) const { return mixedRowStart[static_cast<std::size_t>(y)]; }
    // The lowest alpha byte that counts as drawn.
    uint8_t DrawnAlphaFrom() const { return drawnAlphaFrom; }

private:
    void BuildColourTables();
    std::vector<uint16_t> ReferenceSets(PixelView tattoo) const;
    void BuildNeighbourhoods(PixelView tattoo, const std::vector<uint16_t>& sets);
    void BuildRanges();
    std::size_t Offset(int y) const { return static_cast<std::size_t>(y) * width; }

    int width = 0;
    int height = 0;
    int range = 0;
    int scannedOpaque = 0;
    std::array<uint16_t, 256> red{}, green{}, blue{};
    // All palette bits where a drawn alpha is opaque, none elsewhere.
    std::array<uint16_t, 256> drawnAlpha{};
    // Where a reference alpha is strictly opaque (counted) and where it is not below the
    // threshold (searchable as a neighbour); the two thresholds differ in the rules.
    std::array<bool, 256> referenceCounted{}, referenceSearched{};
    std::vector<uint16_t> near;
    // Per palette entry, the byte range of each channel within the tolerance.
    std::array<engine::Color32, 16> boxLow{}, boxHigh{};
    uint8_t drawnAlphaFrom = 255;
    std::vector<engine::Color32> low, high;
    std::vector<uint32_t> mixed;
    std::vector<std::size_t> mixedRowStart;
};

}  // namespace game
