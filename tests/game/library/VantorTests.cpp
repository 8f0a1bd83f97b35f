/*
 * Checks two small helpers: Vantor::Log, by catching its output with a log listener, and
 * SceneField, by its string conversion, equality and hash.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/Log.h"
#include "game/library/SceneField.h"
#include "game/library/Vantor.h"

namespace {

struct TagCase {
    std::optional<engine::Color> color;
    const char* text;
};

TEST(VantorLog, WritesOneInfoLineInTheColourTagOfTheTruncatedChannels) {
    // Channels are scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F, where rounding
    // would give 80. No colour means white. In the last row 2 is held to FF, while -1 and
    // not-a-number become 00.
    const TagCase cases[] = {
        {engine::Color(1, 0.5f, 0), "<color=#FF7F00>ink</color>"},
        {std::nullopt, "<color=#FFFFFF>ink</color>"},
        {engine::Color(0, 0, 0), "<color=#000000>ink</color>"},
        {engine::Color(0.1f, 0.2f, 0.3f), "<color=#19334C>ink</color>"},
        // Out of range and not-a-number channels still give a six-digit tag.
        {engine::Color(2, -1, std::nanf("")), "<color=#FF0000>ink</color>"},
    };
    for (const TagCase& c : cases) {
        std::vector<std::pair<engine::LogKind, std::string>> lines;
        int id = engine::Log::AddListener([&](engine::LogKind kind, const std::string& text) {
            lines.emplace_back(kind, text);
        });
        Vantor::Log("ink", c.color);
        // The listener refers to the local lines, so it is removed before the ASSERT, which could
        // leave the function early.
        engine::Log::RemoveListener(id);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].first, engine::LogKind::Log);
        EXPECT_EQ(lines[0].second, c.text);
    }
}

TEST(SceneField, ConvertsToItsNameAndComparesAndHashesByName) {
    VantorLibrary::SceneField game{"Game"};
    VantorLibrary::SceneField none;
    EXPECT_EQ(static_cast<const std::string&>(game), "Game");
    EXPECT_EQ(static_cast<const std::string&>(none), "");
    EXPECT_EQ(game, VantorLibrary::SceneField{"Game"});
    EXPECT_FALSE(game == none);
    // Merging the two equal names takes both a matching hash and equality.
    std::unordered_set<VantorLibrary::SceneField> set{game, VantorLibrary::SceneField{"Game"}};
    EXPECT_EQ(set.size(), 1u);
}

}  // namespace
