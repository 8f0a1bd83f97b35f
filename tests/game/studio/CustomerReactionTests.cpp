/*
 * Publishes a customer's departure on the event bus and checks which effect the studio floor
 * shows: hearts for the best scores, or one mood picture whose material depends on the score. A
 * FloorScene supplies the manager and both effects, and frames are stepped by hand because the
 * effect appears one frame after the event.
 */
#include <gtest/gtest.h>

#include "game/base/GameEvents.h"
#include "game/services/Marketing.h"
#include "tests/game/studio/StudioTestSupport.h"

namespace {

using studiotest::FloorScene;

enum class Face { Hearts, Like, Annoyed, Mad };

struct ReactionCase {
    float stars;
    Face look;
};

TEST(CustomerReaction, FollowsTheStarThresholdsOfTheScore) {
    // The scores sit on both sides of each limit, and a limit belongs to the better face: 0.9
    // still gives hearts, 0.6 like and 0.25 annoyed.
    const ReactionCase cases[] = {
        {1.0f, Face::Hearts},   {0.9f, Face::Hearts},   {0.89f, Face::Like}, {0.6f, Face::Like},
        {0.59f, Face::Annoyed}, {0.25f, Face::Annoyed}, {0.24f, Face::Mad},  {0.0f, Face::Mad}};
    for (ReactionCase c : cases) {
        SCOPED_TRACE("stars " + std::to_string(c.stars));
        // A new floor for each score, so no effect is left over from the one before.
        FloorScene floor;
        CharacterManager& flow = *floor.manager;
        GameEvents::Publish(GameEvents::CharacterLeave{c.stars});
        // The reaction waits one frame after the bubble is hidden.
        EXPECT_FALSE(floor.hearts->gameObject().activeSelf());
        EXPECT_FALSE(floor.mood->gameObject().activeSelf());
        floor.Frames(1);

        EXPECT_EQ(floor.hearts->gameObject().activeSelf(), c.look == Face::Hearts);
        EXPECT_EQ(floor.mood->gameObject().activeSelf(), c.look != Face::Hearts);
        // Hearts have no material to compare.
        if (c.look == Face::Hearts) continue;
        const auto& expected = c.look == Face::Like      ? flow.likeMat
                               : c.look == Face::Annoyed ? flow.annoyedMat
                                                         : flow.madMat;
        EXPECT_EQ(floor.mood->material, expected);
    }
}

TEST(CustomerReaction, ANewDepartureSwitchesThePreviousEffectOff) {
    FloorScene floor;
    GameEvents::Publish(GameEvents::CharacterLeave{0.95f});
    floor.Frames(1);
    ASSERT_TRUE(floor.hearts->gameObject().activeSelf());
    GameEvents::Publish(GameEvents::CharacterLeave{0.1f});
    // The old effect goes during Publish, a frame before the new one appears.
    EXPECT_FALSE(floor.hearts->gameObject().activeSelf());
    floor.Frames(1);
    EXPECT_FALSE(floor.hearts->gameObject().activeSelf());
    EXPECT_TRUE(floor.mood->gameObject().activeSelf());
}

TEST(CustomerReaction, IsLeftOutForASpecialLevelAndForPromotionalCapture) {
    {
        FloorScene floor;
        GameManager::SpecialLevel = 2;
        // 0.95 would give hearts on an ordinary level, so hearts are what must stay hidden.
        GameEvents::Publish(GameEvents::CharacterLeave{0.95f});
        floor.Frames(1);
        EXPECT_FALSE(floor.hearts->gameObject().activeSelf());
    }
    {
        FloorScene floor;
        Marketing::hideVfx = true;
        GameEvents::Publish(GameEvents::CharacterLeave{0.1f});
        floor.Frames(1);
        // The flag is static, so it is put back before the check.
        Marketing::hideVfx = false;
        EXPECT_FALSE(floor.mood->gameObject().activeSelf());
    }
}

}  // namespace
