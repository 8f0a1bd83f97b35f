#pragma once
// Layers name what an object is for queries and cameras; a mask is a set of them, bit n for
// layer n. The table is fixed:
//
//   0  Default         everything not placed elsewhere
//   1  TransparentFX
//   2  Ignore Raycast  never found by a point query that uses AllLayers
//   4  Water
//   5  UI              the interface
//   8  Skin            the customer's skin under the tattoo gun
//   9  Character       customer models
//  10  Gun             the tattoo gun and its markers
//  11  ScreenCap       what the capture camera draws
#include <initializer_list>
#include <string_view>

namespace engine {

class LayerMask {
public:
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;
    static constexpr int Skin = 8;
    static constexpr int Character = 9;
    static constexpr int Gun = 10;
    static constexpr int ScreenCap = 11;

    // Every layer but Ignore Raycast, as the default of a query.
    static constexpr int AllLayers = ~(1 << IgnoreRaycast);

    // The layer's number, or -1 for a name not in the table.
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for a number not in the table.
    static std::string_view LayerToName(int layer);
    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static constexpr int Bit(int layer) { return layer >= 0 && layer < 32 ? (1 << layer) : 0; }
    static constexpr bool Contains(int mask, int layer) { return (mask & Bit(layer)) != 0; }
};

}  // namespace engine
