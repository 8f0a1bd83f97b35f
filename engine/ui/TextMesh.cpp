/*
 * Splits a label's text into UTF-8 characters and gives each one a quad on a single line.
 * BuildTextMesh first lays the characters out from a pen at x = 0 with the baseline at y = 0. The
 * pen's final position is the line's width, which the alignment needs, so the whole line is
 * shifted into the rectangle in a second pass.
 */
#include "engine/ui/TextMesh.h"

#include <algorithm>

#include "engine/ui/Label.h"

namespace engine::ui {

namespace {

// DejaVu Sans advances of ' ' to '~', in font units of 2048 to the em.
constexpr int asciiAdvances[95] = {
    651,  821,  942,  1716, 1303, 1946, 1597, 563,  799,  799,  1024, 1716, 651,  739,  651,  690,
    1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 1303, 690,  690,  1716, 1716, 1716, 1087,
    2048, 1401, 1405, 1430, 1577, 1294, 1178, 1587, 1540, 604,  604,  1343, 1141, 1767, 1532, 1612,
    1235, 1612, 1423, 1300, 1251, 1499, 1401, 2025, 1403, 1251, 1403, 799,  690,  799,  1716, 1024,
    1024, 1255, 1300, 1126, 1300, 1260, 721,  1300, 1298, 569,  569,  1186, 569,  1995, 1298, 1253,
    1300, 1300, 842,  1067, 803,  1298, 1212, 1675, 1212, 1212, 1075, 1303, 690,  1303, 1716};
constexpr float averageAdvance = 1250.0f;

// The length of the UTF-8 sequence that starts with `lead`; a stray byte counts as one.
size_t SequenceLength(unsigned char lead) {
    // Tested from the highest limit down, because a byte of 0xF0 would pass the lower limits too.
    // A continuation byte, 0x80 to 0xBF, falls through to 1.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

float CharacterAdvance(const std::string& utf8Character) {
    if (utf8Character.size() == 1) {
        const unsigned char c = static_cast<unsigned char>(utf8Character[0]);
        // 'A' is 65, so it reads index 33: 1401 / 2048, about 0.68 of the font size. Other single
        // bytes, such as a tab, get no width.
        if (c >= 32 && c <= 126) return asciiAdvances[c - 32] / 2048.0f;
        return 0;
    }
    return averageAdvance / 2048.0f;
}

TextMesh BuildTextMesh(const Label& label, Vec2 rectSize) {
    TextMesh mesh;
    std::vector<TextRun> runs =
        label.richText ? label.Runs() : std::vector<TextRun>{TextRun{label.text, std::nullopt}};
    const float size = label.fontSize;
    float pen = 0;
    for (const TextRun& run : runs) {
        for (size_t i = 0; i < run.text.size();) {
            // A sequence cut short by the end of the run is clipped to the bytes left. The length
            // is at least 1, so the loop always moves on.
            const size_t n =
                std::min(SequenceLength(static_cast<unsigned char>(run.text[i])), run.text.size() - i);
            TextCharacter c;
            c.text = run.text.substr(i, n);
            c.color = run.color;
            c.isVisible = c.text != " " && c.text != "\n" && c.text != "\t";
            const float advance = c.text == "\n" ? 0 : CharacterAdvance(c.text) * size;
            c.vertices = {Vec2{pen, -textDescent * size}, Vec2{pen, textAscent * size},
                          Vec2{pen + advance, textAscent * size},
                          Vec2{pen + advance, -textDescent * size}};
            pen += advance;
            mesh.characters.push_back(std::move(c));
            i += n;
        }
    }
    // Placed as the front end places a laid-out line: by the alignment's column and row.
    const int column = static_cast<int>(label.alignment) % 3;
    const int row = static_cast<int>(label.alignment) / 3;
    const float height = (textAscent + textDescent) * size;
    const float left = -rectSize.x / 2 + (rectSize.x - pen) * static_cast<float>(column) / 2;
    const float bottom = row == 0   ? rectSize.y / 2 - height
                         : row == 1 ? -height / 2
                                    : -rectSize.y / 2;
    // The first pass put the baseline at 0, so it has to rise by the descent for the quads to rest
    // on bottom.
    const Vec2 shift{left, bottom + textDescent * size};
    for (TextCharacter& c : mesh.characters) {
        for (Vec2& v : c.vertices) v += shift;
        c.baseline = shift.y;
    }
    if (!mesh.characters.empty())
        mesh.bounds = Rect{shift.x, bottom, pen, height};
    return mesh;
}

}  // namespace engine::ui
