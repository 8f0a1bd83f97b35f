/*
 * Checks how colour tags in label text become coloured runs and how the same text reads with its
 * tags removed. A table pairs each input with the runs ParseColorTags must return, and
 * StripColorTags must agree with those runs joined together. Cut-off tags and raw bytes then test
 * the parser on broken input, and a Label shows the effect of switching rich text off.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"

using namespace engine;
using namespace engine::ui;

namespace {

const Color Red{1, 0, 0, 1};
const Color Yellow{1, 1, 0, 1};
const Color Green{0, 1, 0, 1};

// A run without a colour is text outside any tag pair, which is different from a run tagged with
// some default colour.
struct TagCase {
    const char* text;
    std::vector<TextRun> runs;
};

// A closing tag pairs with the nearest open tag before it, and only an outermost pair colours its
// text. So in "<red>a<green>b</color>" green takes the closing tag and red stays as text. An empty
// pair or an empty string adds no run.
const TagCase tagCases[] = {
    {"plain", {{"plain", std::nullopt}}},
    {"", {}},
    {"a<color=#FF0000>b</color>c", {{"a", std::nullopt}, {"b", Red}, {"c", std::nullopt}}},
    {"<color=#ffff00>Warning: x</color>\n<color=#FF0000>Error: y</color>",
     {{"Warning: x", Yellow}, {"\n", std::nullopt}, {"Error: y", Red}}},
    {"<color=#FF000080>half</color>", {{"half", Color{1, 0, 0, 128 / 255.0f}}}},
    {"<color=#FF0000></color>x", {{"x", std::nullopt}}},
    // Nested: the outer pair colours all of it, the inner tags show as text.
    {"<color=#FF0000>a<color=#00FF00>b</color>c</color>", {{"a<color=#00FF00>b</color>c", Red}}},
    // Unmatched tags show as the characters they are made of.
    {"<color=#FF0000>open", {{"<color=#FF0000>open", std::nullopt}}},
    {"close</color>", {{"close</color>", std::nullopt}}},
    {"<color=#FF0000>a<color=#00FF00>b</color>",
     {{"<color=#FF0000>a", std::nullopt}, {"b", Green}}},
    {"x</color><color=#FF0000>y</color>", {{"x</color>", std::nullopt}, {"y", Red}}},
    // Not tags at all.
    {"<color=red>r</color>", {{"<color=red>r</color>", std::nullopt}}},
    {"<color=#FF00>r</color>", {{"<color=#FF00>r</color>", std::nullopt}}},
    {"<color=#GG0000>r</color>", {{"<color=#GG0000>r</color>", std::nullopt}}},
    {"<b>bold</b> 3 < 4 > 2", {{"<b>bold</b> 3 < 4 > 2", std::nullopt}}},
    {"<color=#FF0000", {{"<color=#FF0000", std::nullopt}}},
    {"<", {{"<", std::nullopt}}},
    {"</color", {{"</color", std::nullopt}}},
};

}  // namespace

TEST(ColorTags, ParseGivesColouredRunsAndShowsWhatIsNotATagAsText) {
    for (const TagCase& c : tagCases) {
        SCOPED_TRACE(c.text);
        auto runs = ParseColorTags(c.text);
        // Fatal, because the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text);
            ASSERT_EQ(runs[i].color.has_value(), c.runs[i].color.has_value());
            if (runs[i].color) {
                // Compared as 8-bit channels, so tiny float differences from dividing by 255 do
                // not matter.
                EXPECT_EQ(runs[i].color->To32(), c.runs[i].color->To32());
            }
        }
        // The plain text is exactly the runs put together.
        std::string joined;
        for (const TextRun& r : runs) joined += r.text;
        EXPECT_EQ(StripColorTags(c.text), joined);
    }
}

TEST(ColorTags, ArbitraryBytesNeverBreakTheParser) {
    // Every prefix of a tag-heavy string, so each cut lands inside some tag.
    std::string text = "<color=#FF0000>a</color><<color=#00FF00></color>></color><color=#";
    for (size_t n = 0; n <= text.size(); ++n) {
        std::string cut = text.substr(0, n);
        std::string plain = StripColorTags(cut);
        // Stripping can only remove characters, so the result may never be longer than the input.
        EXPECT_LE(plain.size(), cut.size());
    }
    std::string bytes;
    // The string starts with a zero byte, so the parser has to go by length and not stop at a
    // terminator. The single '<' begins no tag, so everything must come back unchanged.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    EXPECT_EQ(StripColorTags(bytes), bytes);
}

TEST(LabelText, PlainTextDropsTagsOnlyWhenRichTextIsOn) {
    Label label;
    label.text = "Score <color=#FF0000>88</color>";
    EXPECT_EQ(label.plainText(), "Score 88");
    // The switch takes effect without setting the text again; the tags then count as ordinary
    // characters in a single uncoloured run.
    label.richText = false;
    EXPECT_EQ(label.plainText(), "Score <color=#FF0000>88</color>");
    ASSERT_EQ(label.Runs().size(), 1u);
    EXPECT_FALSE(label.Runs()[0].color.has_value());
}
