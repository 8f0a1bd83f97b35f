/*
 * Plays patterns with and without a player set, and compares what the trace sink, the player and
 * the counter each received.
 */
#include <gtest/gtest.h>

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/sdk/Haptics.h"

using namespace engine;

TEST(Haptics, PatternsReachTheTraceAndThePlayerWhenOneIsSet) {
    Engine e;
    std::vector<std::string> traced;
    e.SetTraceSink([&](const nlohmann::json& j) { traced.push_back(j["pattern"]); });
    Haptics h(e);
    h.Play(HapticPattern::LightImpact);  // no player: nothing to rumble, no error
    std::vector<HapticPattern> played;
    h.player = [&](HapticPattern p) { played.push_back(p); };
    h.Play(HapticPattern::Success);
    EXPECT_EQ(traced, (std::vector<std::string>{"LightImpact", "Success"}));
    EXPECT_EQ(played, (std::vector<HapticPattern>{HapticPattern::Success}));
    // Both calls count, though the player heard just the second: tracing and counting do not
    // depend on a player.
    EXPECT_EQ(h.playedCount(), 2);
}
