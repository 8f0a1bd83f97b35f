#pragma once
// Text in a rectangle. The label decides what is shown (the text, its colour runs, size,
// alignment, wrapping); the front end owns the fonts and draws the glyphs.
//
// With richText on, "<color=#RRGGBB>...</color>" tags colour parts of the text (see RichText.h
// for what counts as a tag); plainText() is the text a player reads, without them.
#include <array>
#include <string>
#include <vector>

#include "engine/math/Vector.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace engine::ui {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Label : public Graphic {
public:
    std::string text;
    // In canvas units.
    float fontSize = 36;
    TextAlignment alignment = TextAlignment::UpperLeft;
    // Break lines at the rectangle's width; otherwise lines run past its sides.
    bool wrap = true;
    bool richText = true;
    // A font name the front end knows; empty for its default.
    std::string font;
    float lineSpacing = 1;
    // When it holds one quad per character of the label's text mesh (TextMesh.h), each
    // character is drawn into its quad (bottom-left, top-left, top-right, bottom-right, canvas
    // units from the rectangle's centre) instead of the text being laid out as a whole.
    std::vector<std::array<Vec2, 4>> characterVertices;

    std::string plainText() const;
    // The colour runs to draw; a run with no colour takes the label's colour.
    std::vector<TextRun> Runs() const;
};

}  // namespace engine::ui
