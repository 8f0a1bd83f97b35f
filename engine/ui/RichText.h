#pragma once
// Colour tags in label text: "<color=#RRGGBB>red</color>" (or #RRGGBBAA).
//
// What counts as a tag, so that no text ever fails to show:
//   - an opening tag needs a matching "</color>" after it, and a closing tag an opening one
//     before it; an unmatched tag is shown as the characters it is made of;
//   - a matched pair inside another matched pair is shown as plain text, and the outer pair
//     still colours everything between its tags, the inner tags' characters included;
//   - anything else that starts with '<' ("<b>", "<color=red>", "<color=#12>") is plain text.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    // The tag's colour; nothing means the label's own colour.
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// The text cut into runs of one colour, in reading order; empty runs are left out and
// neighbouring runs of the same colour are merged.
std::vector<TextRun> ParseColorTags(std::string_view text);

// The text as shown, with the tags that took effect removed.
std::string StripColorTags(std::string_view text);

}  // namespace engine::ui
