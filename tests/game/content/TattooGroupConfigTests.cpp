/*
 * Checks how a group chooses the next tattoo: in list order at first, at random once the list has
 * been played through, and by a separate random rule for VIP picks. The caller owns the pick state
 * and passes it to each call; the call writes the chosen index back and updates the random flag or
 * the last VIP pick, while the group itself keeps the recent random picks. The first two finished
 * levels replace the returned tattoo but not the index. Group lookup by season event is tested
 * last, with group sizes telling the groups apart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/Random.h"
#include "game/content/TattooConfig.h"
#include "game/content/TattooGroupConfig.h"

namespace {

ArrayElement Entry(const std::string& name) {
    TattooData data;
    data.tattoo = DynamicSprite("Resources/Tattoos/" + name + ".png");
    return {TattooDataConfig(data)};
}

// A group of `count` tattoos named t0, t1, ... with the two onboarding tattoos.
TattooGroupConfig Group(int count) {
    TattooGroupConfig group;
    group.name = "Test";
    group.firstOnBoardingTattoo = Entry("first_star");
    group.fillOnBoardingTattoo = Entry("first_fill");
    for (int i = 0; i < count; ++i) group.tattoos.push_back(Entry("t" + std::to_string(i)));
    return group;
}

TEST(TattooGroupConfig, DrawingReplacesTheFirstTwoLevelsByTheOnboardingTattoos) {
    struct Case {
        bool drawing;
        int lvlDone;
        const char* expected;
    };
    const Case cases[] = {
        {true, 0, "first_star"}, {true, 1, "first_fill"}, {true, 2, "t3"},
        {false, 0, "t3"},        {false, 1, "t3"},
    };
    // t3 is what index 3 gives on its own, so each row shows whether the onboarding rule stepped
    // in; with drawing off, lvlDone 0 and 1 change nothing.
    TattooGroupConfig group = Group(5);
    for (const Case& c : cases) {
        EXPECT_EQ(group.GetTattoo(3, c.drawing, c.lvlDone).tattoo.Name(), c.expected)
            << "drawing " << c.drawing << ", lvlDone " << c.lvlDone;
    }
}

TEST(TattooGroupConfig, AFreshInstallPlaysTheListInOrderBehindTheOnboardingTattoos) {
    TattooGroupConfig group = Group(5);
    engine::Random random(7);
    TattooPickState state;
    std::vector<std::string> drawn;
    for (int level = 0; level < 4; ++level) {
        // A value no list position has, so the check below fails if the call leaves the index
        // unset.
        int index = -5;
        state.lvlDone = level;
        drawn.push_back(group.GetTattoo(index, false, state, random).tattoo.Name());
        EXPECT_EQ(index, level) << "the index is chosen even while onboarding";
        // The next pick goes one past currentLevel, and here the caller has to advance it: after
        // index 1 is stored, the next call gives 2.
        state.currentLevel = index;
    }
    EXPECT_EQ(drawn, (std::vector<std::string>{"first_star", "first_fill", "t2", "t3"}));
    EXPECT_FALSE(state.rnd);
    EXPECT_TRUE(group.prevUsed.empty());
}

TEST(TattooGroupConfig, PassingTheLastTattooTurnsRandomModeOnInTheSameCall) {
    TattooGroupConfig group = Group(5);
    group.prevUsed = {1, 2, 3};
    engine::Random random(3);
    // Index 4 is the last of five, so the ordered run has no next entry, and nine finished levels
    // keep onboarding out of the way.
    TattooPickState state{4, 9, false, -1};
    int index = -1;
    TattooData data = group.GetTattoo(index, false, state, random);
    EXPECT_TRUE(state.rnd);
    ASSERT_GE(index, 0);
    ASSERT_LT(index, 5);
    EXPECT_EQ(data.tattoo.Name(), "t" + std::to_string(index));
    // The first random pick goes in front without dropping one, so the list can hold four.
    EXPECT_EQ(group.prevUsed, (std::vector<int>{index, 1, 2, 3}));

    // From then on each pick drops the oldest and adds itself: four stay four.
    int first = index;
    group.GetTattoo(index, false, state, random);
    EXPECT_EQ(group.prevUsed, (std::vector<int>{index, first, 1, 2}));
}

TEST(TattooGroupConfig, RandomPicksNeverRepeatOneOfTheLastThree) {
    TattooGroupConfig group = Group(10);
    engine::Random random(11);
    TattooPickState state{20, 5, true, -1};
    std::vector<int> history;
    std::set<int> seen;
    // With three of ten tattoos excluded, seven stay open to a pick, so 400 picks under a fixed
    // seed are ample to meet all ten.
    for (int i = 0; i < 400; ++i) {
        int index = -1;
        group.GetTattoo(index, false, state, random);
        for (size_t back = 1; back <= 3 && back <= history.size(); ++back)
            ASSERT_NE(index, history[history.size() - back]) << "pick " << i;
        history.push_back(index);
        seen.insert(index);
    }
    EXPECT_EQ(seen.size(), 10u) << "every other tattoo stays reachable";
}

TEST(TattooGroupConfig, SmallGroupsAvoidAsManyRecentPicksAsTheyCanAndNeverStall) {
    struct Case {
        int count;
        size_t avoided;  // how many of the latest picks each pick must differ from
    };
    // The second number is the smaller of 3 and count - 1, since at least one tattoo has to stay
    // open: a group of two can avoid one pick, a group of four three.
    const Case cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3}};
    for (const Case& c : cases) {
        TattooGroupConfig group = Group(c.count);
        engine::Random random(5);
        // The ordered run ends first, so prevUsed briefly holds four.
        TattooPickState state{c.count - 1, 5, false, -1};
        group.prevUsed = {0, 0, 0};
        std::vector<int> history;
        for (int i = 0; i < 50; ++i) {
            int index = -1;
            group.GetTattoo(index, false, state, random);
            ASSERT_GE(index, 0);
            ASSERT_LT(index, c.count);
            for (size_t back = 1; back <= c.avoided && back <= history.size(); ++back)
                ASSERT_NE(index, history[history.size() - back])
                    << "group of " << c.count << ", pick " << i;
            history.push_back(index);
        }
    }
}

TEST(TattooGroupConfig, VipPicksAvoidTheLastVipPickAndRecordIt) {
    TattooGroupConfig group = Group(3);
    engine::Random random(2);
    TattooPickState state{-1, 4, false, -1};
    int previous = -1;
    for (int i = 0; i < 60; ++i) {
        int index = -1;
        group.GetTattoo(index, true, state, random);
        EXPECT_NE(index, previous);
        EXPECT_EQ(state.prevVip, index);
        previous = index;
    }
    EXPECT_TRUE(group.prevUsed.empty()) << "VIP picks leave the random history alone";
    EXPECT_FALSE(state.rnd);
}

TEST(TattooGroupConfig, AVipGroupOfOneAlwaysGivesItsTattooAndStillOnboards) {
    TattooGroupConfig group = Group(1);
    engine::Random random(2);
    // prevVip is already the only index there is; excluding it would leave no candidate, yet index
    // 0 has to come back.
    TattooPickState state{-1, 0, false, 0};
    int index = -1;
    EXPECT_EQ(group.GetTattoo(index, true, state, random).tattoo.Name(), "first_star");
    EXPECT_EQ(index, 0);
    state.lvlDone = 3;
    EXPECT_EQ(group.GetTattoo(index, true, state, random).tattoo.Name(), "t0");
}

TEST(TattooConfig, TheSeasonEventSelectsTheSeasonalGroupsUnlessIgnored) {
    TattooConfig config;
    config.tattoos = {Group(1), Group(2)};
    config.seasonTattoos = {Group(3)};
    EXPECT_EQ(config.GetTattooGroup(1, 0)->Count(), 2);
    EXPECT_EQ(config.GetTattooGroup(0, 1)->Count(), 3);
    EXPECT_EQ(config.GetTattooGroup(1, true, 1)->Count(), 2);
    EXPECT_EQ(config.GetTattooGroup(0, false, 1)->Count(), 3);
    EXPECT_EQ(config.Count(false, 1), 1);
    EXPECT_EQ(config.Count(true, 1), 2);
    EXPECT_EQ(config.Count(false, 0), 2);
    // Index 1 exists among the regular groups, but the season array holds one group, so the lookup
    // gives null, not the regular group or the last seasonal one.
    EXPECT_EQ(config.GetTattooGroup(1, 1), nullptr) << "no clamping into the seasonal array";
}

}  // namespace
