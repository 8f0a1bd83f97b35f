#pragma once
// The colour decisions of the canvas, made on bytes but defined on float colours.
//
// Layers hold bytes; a byte v stands for v / 255, and a float channel becomes a byte by
// clamping it to 0..1, multiplying by 255 and dropping the fraction. The rules compare float
// values (alpha above 0.9, channels within 0.1 of a mask colour), so every byte table below is
// built by evaluating that float expression once for each of the 256 byte values: the 8-bit
// decision is the float decision by construction, not by a hand-picked threshold.
#include <array>
#include <cstdint>

#include "engine/math/Color.h"

namespace Penwork {

using engine::Color;
using engine::Color32;

// Mask colour 0 marks the tattoo's coloured regions, mask colour 1 its lines.
inline constexpr std::array<Color32, 2> MASK_COLORS = {Color32{168, 0, 255, 255},
                                                       Color32{186, 255, 0, 255}};

// One decision per byte value.
using ByteTable = std::array<bool, 256>;

namespace ColourRules {

constexpr float MaskColourRange = 0.1f;

inline float ByteToFloat(uint8_t v) { return static_cast<float>(v) / 255.0f; }

// Truncating conversion; a channel that is not a number counts as 0.
inline uint8_t FloatToByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f);
}
inline Color32 ToByteColour(const Color& c) {
    return {FloatToByte(c.r), FloatToByte(c.g), FloatToByte(c.b), FloatToByte(c.a)};
}

template <class Decide>
ByteTable MakeTable(Decide decide) {
    ByteTable table{};
    for (int v = 0; v < 256; ++v)
        table[static_cast<size_t>(v)] = decide(ByteToFloat(static_cast<uint8_t>(v)));
    return table;
}

// Alpha tests of the layer merges and of the fill's mask stop.
inline const ByteTable& AlphaAbove09() {
    static const ByteTable table = MakeTable([](float a) { return a > 0.9f; });
    return table;
}
inline const ByteTable& AlphaAbove02() {
    static const ByteTable table = MakeTable([](float a) { return a > 0.2f; });
    return table;
}
inline const ByteTable& AlphaBelow09() {
    static const ByteTable table = MakeTable([](float a) { return a < 0.9f; });
    return table;
}

// The first byte value a monotone table accepts (256 when none does): the alpha tests are
// monotone in the byte, so a loop may compare against this instead of looking the table up.
inline int FirstAccepted(const ByteTable& table) {
    int v = 0;
    while (v < 256 && !table[static_cast<size_t>(v)]) ++v;
    return v;
}

// Whether a float channel lies within the mask range of a byte channel of a mask colour.
inline bool ChannelNear(float value, uint8_t entry) {
    float d = value - ByteToFloat(entry);
    return (d < 0 ? -d : d) <= MaskColourRange;
}
inline bool NearMaskColour(const Color& col, const Color32& entry) {
    return ChannelNear(col.r, entry.r) && ChannelNear(col.g, entry.g) &&
           ChannelNear(col.b, entry.b);
}

// Per mask entry and channel (r, g, b): which byte values lie within the mask range.
struct MaskChannelTables {
    std::array<std::array<ByteTable, 3>, 2> near{};
    MaskChannelTables() {
        for (size_t e = 0; e < MASK_COLORS.size(); ++e) {
            const Color32& m = MASK_COLORS[e];
            near[e][0] = MakeTable([&](float v) { return ChannelNear(v, m.r); });
            near[e][1] = MakeTable([&](float v) { return ChannelNear(v, m.g); });
            near[e][2] = MakeTable([&](float v) { return ChannelNear(v, m.b); });
        }
    }
    bool Near(size_t entry, const Color32& c) const {
        return near[entry][0][c.r] && near[entry][1][c.g] && near[entry][2][c.b];
    }
};
inline const MaskChannelTables& MaskTables() {
    static const MaskChannelTables tables;
    return tables;
}

// Colours count as the same in the fill when their squared float distance is below 1e-10.
inline bool SameColour(const Color& a, const Color& b) {
    float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}

}  // namespace ColourRules
}  // namespace Penwork
