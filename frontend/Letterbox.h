#pragma once
// Where the game goes in the window: the largest rectangle of the layout's shape that fits the
// drawable area, centred, in drawable pixels (origin top-left, as SDL has it). The bars beside
// or above it stay black.
#include <SDL.h>

namespace frontend {

struct Letterbox {
    // The layout's shape: the 1125 × 2436 reference.
    float aspectWidth = 1125;
    float aspectHeight = 2436;

    SDL_Rect Fit(int drawableWidth, int drawableHeight) const;
};

// How pointer positions reach the game: SDL gives them in window points (or, for fingers,
// fractions of the window); the game wants pixels of its area, origin bottom-left.
struct PointerMapping {
    int windowWidth = 1;
    int windowHeight = 1;
    int drawableWidth = 1;
    int drawableHeight = 1;
    SDL_Rect area{0, 0, 1, 1};

    float ToGameX(float drawableX) const { return drawableX - static_cast<float>(area.x); }
    float ToGameY(float drawableY) const {
        return static_cast<float>(area.h) - (drawableY - static_cast<float>(area.y));
    }
    // A mouse position in window points.
    float GameXFromWindow(float x) const {
        return ToGameX(x * static_cast<float>(drawableWidth) / static_cast<float>(windowWidth));
    }
    float GameYFromWindow(float y) const {
        return ToGameY(y * static_cast<float>(drawableHeight) / static_cast<float>(windowHeight));
    }
    // A finger position in fractions of the window.
    float GameXFromFraction(float x) const {
        return ToGameX(x * static_cast<float>(drawableWidth));
    }
    float GameYFromFraction(float y) const {
        return ToGameY(y * static_cast<float>(drawableHeight));
    }
};

}  // namespace frontend
