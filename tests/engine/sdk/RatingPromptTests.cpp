/*
 * Plays the rating prompt through several starts of the program that share one data folder. Each
 * test builds a Start on a temporary folder, shows the prompt and answers it, then lets that Start
 * go out of scope before building the next. What a later start knows has therefore come through
 * the key-value store. Time comes from a replaceable wall clock counted in seconds, so a test can
 * jump by days without waiting.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/TempFolder.h"

using namespace engine;

namespace {

using storagetest::TempFolder;

const RatingPromptTexts texts{"Enjoying it?", "Leave your feedback!", "Rate Us", "Not now"};

// One start of the program on a data folder kept between starts: the store, the prompt
// installed as the program installs it, online, past the delay after launch.
struct Start {
    Engine engine;
    RatingPrompt* prompt = nullptr;
    Start(const std::filesystem::path& folder, int64_t wallNow,
          RatingPromptConditions conditions = {}) {
        engine.Set(KeyValueStore::Open(folder));
        prompt = &RatingPrompt::Install(engine);
        prompt->conditions = conditions;
        prompt->online = true;
        SetClock(wallNow);
        // Ninety steps of a sixtieth of a second make 1.5 seconds of engine time. The clock is set
        // first, so these steps already run on the test's own time.
        for (int i = 0; i < 90; ++i) engine.Step(1.0 / 60.0);
    }
    void SetClock(int64_t wallNow) {
        // The number is captured by value, so the clock outlives this call and stands still until
        // the next SetClock.
        prompt->wallClock = [wallNow] { return wallNow; };
    }
    KeyValueStore& store() { return engine.Get<KeyValueStore>(); }
};

constexpr int64_t day = 86400;
constexpr int64_t t0 = 1767225600;

}  // namespace

TEST(RatingPrompt, NotNowKeepsThePlayerUnaskedAcrossRestartsUntilTheCooldownEnds) {
    TempFolder folder;
    {
        Start first(folder.Path(), t0);
        ASSERT_TRUE(first.prompt->Show(texts));
        first.prompt->PressLater();
        EXPECT_EQ(first.store().GetString(RatingPrompt::LaterPressedAtKey), std::to_string(t0));
    }
    {
        Start second(folder.Path(), t0 + day);
        // One day after the answer the prompt still refuses, and a refusal is not counted as
        // asking: TimesAsked stays at 1 while Launches has risen to 2.
        EXPECT_FALSE(second.prompt->Show(texts));
        EXPECT_EQ(second.prompt->Launches(), 2);
        EXPECT_EQ(second.prompt->TimesAsked(), 1);
        // 48 hours after "Not now", the prompt may ask again.
        second.SetClock(t0 + 2 * day);
        EXPECT_TRUE(second.prompt->Show(texts));
        EXPECT_EQ(second.prompt->TimesAsked(), 2);
    }
}

TEST(RatingPrompt, ARatingAndTheLaunchCountOutliveTheProcess) {
    TempFolder folder;
    RatingPromptConditions threeLaunches;
    threeLaunches.minLaunchCount = 3;
    for (int launch = 1; launch <= 3; ++launch) {
        Start start(folder.Path(), t0 + launch, threeLaunches);
        EXPECT_EQ(start.prompt->Show(texts), launch == 3) << "launch " << launch;
        if (launch == 3) start.prompt->PressRate();
    }
    // The launch count is met and thirty days have passed, which leaves the stored rating as the
    // reason for the refusal.
    Start later(folder.Path(), t0 + 30 * day, threeLaunches);
    EXPECT_TRUE(later.prompt->Rated());
    EXPECT_FALSE(later.prompt->Show(texts));
    // Clearing the statistics forgets the rating, the launches and the install time.
    later.prompt->ClearStatistics();
    EXPECT_FALSE(later.prompt->Rated());
    EXPECT_EQ(later.prompt->Launches(), 0);
    // The install time restarts at the clock's present value instead of keeping that of the first
    // launch, t0 + 1.
    EXPECT_EQ(later.store().GetString(RatingPrompt::InstalledAtKey), std::to_string(t0 + 30 * day));
}

TEST(RatingPrompt, KeepsItsStatisticsUnderItsOwnKeysAndTakesADamagedTimeAsNever) {
    TempFolder folder;
    {
        Start start(folder.Path(), t0);
        start.prompt->LogCustomEvent();
        ASSERT_TRUE(start.prompt->Show(texts));
        start.prompt->PressLater();
        for (const std::string& key : start.store().Keys())
            EXPECT_EQ(key.rfind("RatingPrompt.", 0), 0u) << key;
        EXPECT_EQ(start.store().GetInt(RatingPrompt::CustomEventsKey), 1);
        start.store().SetString(RatingPrompt::LaterPressedAtKey, "soon");
    }
    // Echo and listeners belong to Log, not to this test, so both are put back before it ends; the
    // listener also refers to a local counter.
    Log::SetEcho(false);
    int warnings = 0;
    int listener = Log::AddListener([&](LogKind kind, const std::string& text) {
        if (kind == LogKind::Warning &&
            text.find("RatingPrompt.laterPressedAt") != std::string::npos)
            ++warnings;
    });
    Start next(folder.Path(), t0 + 1);
    // One second after "Not now" a readable time would still block the prompt.
    EXPECT_TRUE(next.prompt->Show(texts));
    Log::RemoveListener(listener);
    Log::SetEcho(true);
    EXPECT_EQ(warnings, 1);
}
