#pragma once
// The items of the colour panel, in order.
enum class ColorSelection : int {
    Black = 0,
    Blue = 1,
    Red = 2,
    Purple = 3,
    Yellow = 4,
    Gray = 5,
    Green = 6,
    White = 7,
    Aqua = 8,
    Orange = 9,
    Pink = 10,
    Brown = 11,
};
