#pragma once
// The colours a tattoo may be made of, and the two colours of a tattoo mask. The scorer only
// accepts drawn pixels in the twelve ink colours, so a reference picture must use exactly these.
#include <array>
#include <cstdint>

namespace artgen {

struct Rgb {
    uint8_t r = 0, g = 0, b = 0;
};

// In the order of the colour panel (Black, Blue, Red, Purple, Yellow, Gray, Green, White, Aqua,
// Orange, Pink, Brown).
inline constexpr std::array<Rgb, 12> kPalette = {{
    {0, 0, 0},
    {0, 90, 255},
    {255, 0, 0},
    {130, 0, 243},
    {255, 242, 0},
    {174, 174, 174},
    {1, 242, 0},
    {252, 252, 252},
    {3, 233, 197},
    {253, 130, 0},
    {255, 78, 189},
    {159, 75, 21},
}};

inline constexpr std::array<const char*, 12> kPaletteNames = {"Black",  "Blue",   "Red",   "Purple",
                                                              "Yellow", "Gray",   "Green", "White",
                                                              "Aqua",   "Orange", "Pink",  "Brown"};

// Index 0 marks coloured regions, index 1 marks lines (which also stop a flood fill).
inline constexpr std::array<Rgb, 2> kMaskColors = {{{168, 0, 255}, {186, 255, 0}}};

}  // namespace artgen
