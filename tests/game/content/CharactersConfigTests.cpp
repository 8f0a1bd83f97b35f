/*
 * Checks how a visitor is picked: a forced index wins, then the first-time rule for regular
 * customers, then a random pick that avoids the last visitor's name. The config itself carries
 * firstTime and spawnedChar from call to call, so the order of picks matters. Lookup by id is
 * separate and uses the index that Init builds from the regular list.
 */
#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/Random.h"
#include "game/content/CharactersConfig.h"

namespace {

CharacterTemplate Customer(const std::string& name, const std::string& id) {
    CharacterTemplate customer;
    customer.charName = name;
    customer.id = id;
    return customer;
}

// Both pools hold a Mia under different ids, which lets a test tell a rule about names from one
// about entries.
CharactersConfig Studio() {
    CharactersConfig config;
    config.characters = {Customer("Mia", "mia"), Customer("Jonas", "jonas"),
                         Customer("Priya", "priya")};
    config.vip = {Customer("Mia", "vip_mia"), Customer("Rex", "vip_rex")};
    return config;
}

TEST(CharactersConfig, TheFirstRegularCustomerAfterAStartIsTheListsFirst) {
    CharactersConfig config = Studio();
    // The last visit before the restart was Mia too; the first-time rule wins anyway.
    config.spawnedChar = "Mia";
    engine::Random random(1);
    EXPECT_EQ(config.GetCharacter(false, random)->id, "mia");
    EXPECT_FALSE(config.firstTime);
    EXPECT_EQ(config.spawnedChar, "Mia");
}

TEST(CharactersConfig, NoTwoVisitsInARowShareAName) {
    CharactersConfig config = Studio();
    engine::Random random(9);
    std::string last;
    for (int visit = 0; visit < 200; ++visit) {
        // Visits 2, 5, 8 and so on are VIP, so the name rule is tested across changes of pool as
        // well as within one.
        bool vip = visit % 3 == 2;
        const CharacterTemplate* customer = config.GetCharacter(vip, random);
        ASSERT_TRUE(customer);
        if (visit > 0) {
            // Names are compared, not entries: the VIP Mia cannot follow the regular Mia.
            EXPECT_NE(customer->charName, last) << "visit " << visit;
        }
        last = customer->charName;
        EXPECT_EQ(config.spawnedChar, last);
    }
}

TEST(CharactersConfig, APoolOfOneGivesItsCustomerAgain) {
    CharactersConfig config = Studio();
    config.vip = {Customer("Rex", "vip_rex")};
    // Rex is also the last visitor, so avoiding his name would leave nobody to pick; the rule
    // gives way.
    config.spawnedChar = "Rex";
    engine::Random random(4);
    EXPECT_EQ(config.GetCharacter(true, random)->id, "vip_rex");
    EXPECT_EQ(config.GetCharacter(true, random)->id, "vip_rex");

    CharactersConfig empty;
    LogCapture log;
    EXPECT_EQ(empty.GetCharacter(false, random), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(CharactersConfig, AForcedIndexIsClampedIntoThePoolAndBeatsTheOtherRules) {
    engine::Random random(4);
    // With three customers, -3 becomes index 0 and 99 becomes index 2. Index 1 comes twice in a
    // row to show that a forced pick may repeat a name.
    const std::pair<int, const char*> cases[] = {{-3, "mia"}, {1, "jonas"}, {1, "jonas"},
                                                 {99, "priya"}};
    CharactersConfig config = Studio();
    for (const auto& [forced, id] : cases) {
        EXPECT_EQ(config.GetCharacter(false, random, forced)->id, id) << forced;
    }
    EXPECT_TRUE(config.firstTime) << "a forced pick is not the first-time pick";
}

TEST(CharactersConfig, InitIndexesTheRegularCustomersById) {
    CharactersConfig config = Studio();
    ASSERT_TRUE(config.Init());
    EXPECT_EQ(config.GetCharacter(std::string("priya"))->charName, "Priya");

    LogCapture log;
    // An id that is not found gives null and logs one error.
    EXPECT_EQ(config.GetCharacter(std::string("vip_rex")), nullptr) << "VIPs are not indexed";
    EXPECT_EQ(log.errors.size(), 1u);

    config.characters.push_back(Customer("Other Mia", "mia"));
    // A repeated id makes Init return false, but the index stays usable and the earlier entry
    // keeps the id.
    EXPECT_FALSE(config.Init());
    EXPECT_EQ(config.GetCharacter(std::string("mia"))->charName, "Mia");
}

}  // namespace
