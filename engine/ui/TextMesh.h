#pragma once
// A label's characters as quads, for effects that move characters one by one (a caption that
// arches along a curve). The layout is one line, as the front end draws an unwrapped label:
// each character advances by its width in the front end's default font (DejaVu Sans; other
// characters than printable ASCII take an average width), the line box is that font's ascent
// plus descent, and the line sits in the rectangle by the label's alignment.
//
// Coordinates are canvas units relative to the centre of the label's rectangle, y up. The four
// vertices of a character are, in order: bottom-left, top-left, top-right, bottom-right; the
// bottom edge is the line's descent, the top its ascent, so the picture of one character (as
// the front end renders it: its advance wide, ascent plus descent high) fits the quad exactly.
//
// A label whose characterVertices are set draws each character into its quad instead.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine::ui {

class Label;

struct TextCharacter {
    // One UTF-8 character, and the colour of its run (none: the label's colour).
    std::string text;
    std::optional<Color> color;
    // Spaces take room and show nothing.
    bool isVisible = true;
    std::array<Vec2, 4> vertices{};
    float baseline = 0;
};

struct TextMesh {
    std::vector<TextCharacter> characters;
    // Around every character's quad; empty (zero size) for no characters.
    Rect bounds;
};

// The font's line box as shares of the font size.
inline constexpr float textAscent = 1901.0f / 2048.0f;
inline constexpr float textDescent = 483.0f / 2048.0f;

// The advance of one character, in shares of the font size.
float CharacterAdvance(const std::string& utf8Character);

// The label's text (colour tags applied as the label shows them) laid out in a rectangle of
// `rectSize` canvas units. Line breaks are kept as invisible characters of no width.
TextMesh BuildTextMesh(const Label& label, Vec2 rectSize);

}  // namespace engine::ui
