/*
 * Gives a label's text and colour runs, reading tags only when richText is on; empty plain text
 * gives no runs.
 */
#include "engine/ui/Label.h"

namespace engine::ui {

std::string Label::plainText() const { return richText ? StripColorTags(text) : text; }

std::vector<TextRun> Label::Runs() const {
    if (richText) return ParseColorTags(text);
    if (text.empty()) return {};
    return {{text, std::nullopt}};
}

}  // namespace engine::ui
