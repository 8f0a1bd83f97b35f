/*
 * Tests which tattoo the customer flow serves next and what it writes to the save while choosing.
 * FloorScene seeds an in-memory store, starts a small scene and runs it until the first pick is
 * made, so most tests only read the result. Since the catalogue names each tattoo by group letter
 * and place, a name such as "b3" reveals both. Seeds may also set the hub's static replay fields,
 * because the scene resets them before it calls the seed.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

#include <functional>
#include <string>

#include "game/base/SaveKeys.h"
#include "tests/game/studio/StudioTestSupport.h"

namespace {

using studiotest::FloorScene;

// Filled by position in the table below, so the order of the members matters; the values from
// curGroup on are what the store must hold after the pick.
struct Expected {
    // The tattoo's name, or only the first letter (its group) when the pick is random.
    std::string name;
    bool exactName = true;
    int index = -1;  // -1: any index of the group
    int curGroup = 0;
    // -1 is what the store reads while no level of the group has been passed.
    int curLvl = -1;
    // 1 while the group is served at random, 0 while it is served in order.
    int rnd = 0;
    int actualGroup = 0;
};

struct PickCase {
    const char* what;
    std::function<void(engine::KeyValueStore&)> seed;
    Expected expected;
};

void SetAll(engine::KeyValueStore& store, const std::string& prefix, int count, int value) {
    for (int i = 0; i < count; ++i) store.SetInt(prefix + std::to_string(i), value);
}

// Each case checks the pick the flow makes when the scene starts.
const PickCase pickCases[] = {
    {"ordered mode serves the first tattoo not completed",
     [](engine::KeyValueStore& s) {
         // a0 and a1 have stars and a2 has no entry, so a2 is served and the later a3 does not
         // matter. CurLvl ends at 1, one below the served index.
         s.SetInt("a0", 2);
         s.SetInt("a1", 3);
         s.SetInt("a3", 1);
     },
     {"a2", true, 2, 0, 1, 0, 0}},
    {"a new player starts at the first tattoo",
     [](engine::KeyValueStore&) {},
     {"a0", true, 0, 0, -1, 0, 0}},
    {"a played-through group at its last level turns to random mode",
     [](engine::KeyValueStore& s) {
         // All five tattoos have stars and CurLvl is at 4, the last index, so nothing is left to
         // serve in order and RND turns to 1.
         SetAll(s, "a", 5, 1);
         SaveKeys::CurLvl.Write(s, 4);
     },
     {"a", false, -1, 0, 4, 1, 0}},
    {"random mode advances at exactly the next group's stars",
     [](engine::KeyValueStore& s) {
         SaveKeys::RND.Write(s, 1);
         // The second group asks for 20 stars, so the limit itself is enough: the flow moves to
         // b0, back in ordered mode with CurLvl at -1.
         SaveKeys::TotalStars.Write(s, 20);
         SaveKeys::CurLvl.Write(s, 4);
     },
     {"b0", true, 0, 1, -1, 0, 1}},
    {"random mode one star short stays in the group",
     [](engine::KeyValueStore& s) {
         SaveKeys::RND.Write(s, 1);
         SaveKeys::TotalStars.Write(s, 19);
         SaveKeys::CurLvl.Write(s, 4);
     },
     {"a", false, -1, 0, 4, 1, 0}},
    {"random mode already in the next group only records the advance",
     [](engine::KeyValueStore& s) {
         SaveKeys::RND.Write(s, 1);
         SaveKeys::TotalStars.Write(s, 25);
         // CurGroup is ahead of ActualGroup, which is still 0. With 25 stars only ActualGroup
         // catches up; the level and the random mode are kept.
         SaveKeys::CurGroup.Write(s, 1);
         SaveKeys::CurLvl.Write(s, 2);
     },
     {"b", false, -1, 1, 2, 1, 1}},
    {"random mode past the last group stays put",
     [](engine::KeyValueStore& s) {
         SaveKeys::RND.Write(s, 1);
         SaveKeys::TotalStars.Write(s, 500);
         // Group 1 is the last of the two, so even 500 stars have nowhere to lead and the group
         // goes on at random.
         SaveKeys::ActualGroup.Write(s, 1);
         SaveKeys::CurGroup.Write(s, 1);
         SaveKeys::CurLvl.Write(s, 4);
     },
     {"b", false, -1, 1, 4, 1, 1}},
    {"a book replay serves the chosen tattoo once and moves to its group",
     [](engine::KeyValueStore&) {
         // The chosen tattoo is served although nothing before it is completed. CurGroup follows
         // to 1 while CurLvl stays at -1, and the test checks that doChange is cleared, so the
         // replay happens once.
         GameManager::doChange = true;
         GameManager::SelectedGroup = 1;
         GameManager::SelectedLevel = 3;
     },
     {"b3", true, 3, 1, -1, 0, 0}},
};

TEST(NextTattoo, PicksByProgressionRules) {
    for (const PickCase& c : pickCases) {
        SCOPED_TRACE(c.what);
        FloorScene floor(c.seed);
        CharacterManager& flow = *floor.manager;
        engine::KeyValueStore& store = floor.store();
        const Expected& e = c.expected;

        std::string name = flow.newTattooData.tattoo.Name();
        if (e.exactName)
            EXPECT_EQ(name, e.name);
        else
            EXPECT_EQ(name.substr(0, 1), e.name);
        if (e.index >= 0) {
            EXPECT_EQ(flow.tattooIndex, e.index);
        }
        // Ties the served data to the reported index, which also covers the random picks where no
        // exact index can be expected.
        EXPECT_EQ(name, e.name.substr(0, 1) + std::to_string(flow.tattooIndex));
        EXPECT_EQ(SaveKeys::CurGroup.Read(store), e.curGroup);
        EXPECT_EQ(SaveKeys::CurLvl.Read(store), e.curLvl);
        EXPECT_EQ(SaveKeys::RND.Read(store), e.rnd);
        EXPECT_EQ(SaveKeys::ActualGroup.Read(store), e.actualGroup);
        EXPECT_FALSE(GameManager::doChange);
    }
}

TEST(NextTattoo, MarksAnAbsentOrStarlessTattooNotCompletedAndKeepsStarredOnes) {
    struct Mark {
        const char* what;
        bool present;
        int stored;
        int after;
    };
    // -3 is the mark for not completed. Zero stars count as not completed too, so a stored 0 turns
    // into -3 while 2 is kept.
    for (Mark m :
         {Mark{"absent", false, 0, -3}, Mark{"completed with 0 stars", true, 0, -3},
          Mark{"completed with 2 stars", true, 2, 2}, Mark{"not completed", true, -3, -3}}) {
        SCOPED_TRACE(m.what);
        // The replay picks the tattoo whatever its progress says.
        FloorScene floor([&](engine::KeyValueStore& s) {
            if (m.present) s.SetInt("a1", m.stored);
            GameManager::doChange = true;
            GameManager::SelectedGroup = 0;
            GameManager::SelectedLevel = 1;
        });
        ASSERT_EQ(floor.manager->newTattooData.tattoo.Name(), "a1");
        // The default of 99 matches none of the expected values, so an entry that was never
        // written fails the check.
        EXPECT_EQ(floor.store().GetInt("a1", 99), m.after);
    }
}

TEST(NextTattoo, AVipCustomerGetsATattooOfTheVipGroup) {
    FloorScene floor([](engine::KeyValueStore& s) { SaveKeys::VIP.Write(s, 1); });
    // Six visits to a group of three must repeat at least one tattoo, so the picks go on after the
    // group could have been used up.
    for (int visit = 0; visit < 6; ++visit) {
        floor.manager->NextTattoo();
        std::string name = floor.manager->newTattooData.tattoo.Name();
        EXPECT_EQ(name, "v" + std::to_string(floor.manager->tattooIndex));
    }
    // The regular progression is not touched by VIP visits.
    EXPECT_EQ(SaveKeys::CurGroup.Read(floor.store()), 0);
    EXPECT_EQ(SaveKeys::CurLvl.Read(floor.store()), -1);
}

// A damaged save, or a later build with fewer groups, must not serve a blank tattoo on every
// start: the group is brought back into the catalogue with one line.
TEST(NextTattoo, AGroupIndexOutsideTheCatalogueIsBroughtBackIntoRangeWithOneLine) {
    struct Case {
        int saved;
        int group;
        const char* tattoo;
    } cases[] = {{7, 1, "b0"}, {2, 1, "b0"}, {-4, 0, "a0"}};
    // Valid groups are 0 and 1. Both 7 and 2, the first index past the end, become 1, and -4
    // becomes 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        std::vector<std::string> errors;
        // Added before the scene, since the pick and its error line happen inside the constructor.
        // It refers to the local list, so it is removed before that list goes.
        int id = engine::Log::AddListener([&](engine::LogKind kind, const std::string& text) {
            if (kind == engine::LogKind::Error) errors.push_back(text);
        });
        FloorScene floor([&c](engine::KeyValueStore& s) { SaveKeys::CurGroup.Write(s, c.saved); });
        engine::Log::RemoveListener(id);
        EXPECT_EQ(floor.manager->newTattooData.tattoo.Name(), c.tattoo);
        EXPECT_EQ(SaveKeys::CurGroup.Read(floor.store()), c.group);
        // Fatal, because the next check reads the first entry.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("\"CurGroup\" is " + std::to_string(c.saved)), std::string::npos)
            << errors[0];
    }
}

}  // namespace
