/*
 * Steps an Engine by hand at 60 frames a second and checks when a requested scene takes over, what
 * holds it back, and what is logged or traced on the way. Tests register builders by name, ask for
 * a scene with LoadScene or LoadSceneAsync, then call Step, since a request alone leaves the
 * current scene in place. A background load returns an operation that reports progress and can
 * hold activation back. Components report through static members or logs owned by the test, and
 * statics are reset before they are read.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
// Counts in a static because the component is gone by the time a test looks. The count is shared
// by the tests in this file, so each one zeroes it just before the load it measures.
struct Built : Component {
    static int destroyed;
    void OnDestroy() override { ++destroyed; }
};
int Built::destroyed = 0;

// Registration order gives the index, so Splash is 0 and Game is 1. Only Splash carries Built, so
// a count of 1 means Splash was torn down once. The load time applies to Game alone.
void TwoScenes(Engine& e, double gameLoadSeconds = 0) {
    e.scenes().AddToBuild("Splash", [](Scene& s) { s.CreateObject("SplashRoot").AddComponent<Built>(); });
    e.scenes().AddToBuild("Game", [](Scene& s) { s.CreateObject("GameRoot"); }, gameLoadSeconds);
}
}  // namespace

TEST(SceneManager, LoadReplacesTheSceneAtTheNextFrame) {
    Engine e;
    TwoScenes(e);
    ASSERT_TRUE(e.scenes().LoadScene("Splash"));
    e.Step(1.0 / 60);
    ASSERT_EQ(e.scenes().current()->name(), "Splash");
    Built::destroyed = 0;
    ASSERT_TRUE(e.scenes().LoadScene(1));
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Game");
    EXPECT_EQ(Built::destroyed, 1);
    EXPECT_NE(e.scenes().current()->Find("GameRoot"), nullptr);
}

TEST(SceneManager, UnknownSceneLogsAndKeepsTheCurrentOne) {
    Engine e;
    TwoScenes(e);
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    std::vector<std::string> errors;
    int id = Log::AddListener([&](LogKind k, const std::string& t) {
        if (k == LogKind::Error) errors.push_back(t);
    });
    EXPECT_FALSE(e.scenes().LoadScene("Nowhere"));
    // Only indices 0 and 1 are registered, so 7 is out of range and fails like an unknown name.
    EXPECT_FALSE(e.scenes().LoadScene(7));
    EXPECT_EQ(e.scenes().LoadSceneAsync("Nowhere"), nullptr);
    // The listener captures the local vector by reference, so it has to go before the vector does.
    Log::RemoveListener(id);
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    // One error for each refused call: by name, by index and in the background.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("Nowhere"), std::string::npos);
}

TEST(SceneManager, BackgroundLoadHoldsUntilAllowedAndLoaded) {
    Engine e;
    TwoScenes(e, 1.0);
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    auto op = e.scenes().LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    // Set before the next Step, so the load has no frame in which it could take over.
    op->allowSceneActivation = false;
    // 120 steps make 2 s, twice Game's load time of 1 s, so by the end only the flag holds the
    // scene back and progress rests at 0.9.
    for (int i = 0; i < 120; ++i) e.Step(1.0 / 60);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    op->allowSceneActivation = true;
    e.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(e.scenes().current()->name(), "Game");
}

TEST(SceneManager, AllowedLoadWaitsForItsLoadTime) {
    Engine e;
    TwoScenes(e, 0.5);
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    auto op = e.scenes().LoadSceneAsync("Game");
    // 29 steps make about 0.483 s, just short of the 0.5 s load time; the thirtieth step below
    // reaches it.
    for (int i = 0; i < 29; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    EXPECT_LT(op->progress(), 0.9f);
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Game");
}

TEST(SceneManager, ContentStillStreamingHoldsEveryLoadButTheFirstScene) {
    Engine e;
    TwoScenes(e);
    bool ready = false;
    // Captures the flag by reference, so setting ready later changes the answer without installing
    // a new callback.
    e.scenes().contentReady = [&ready] { return ready; };
    // No scene is current yet, so this load goes through although the content is not ready.
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    ASSERT_EQ(e.scenes().current()->name(), "Splash");
    // A plain and a background load wait together; one step after ready turns true, Game is
    // current and the operation is done.
    e.scenes().LoadScene("Game");
    auto op = e.scenes().LoadSceneAsync("Game");
    for (int i = 0; i < 30; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    EXPECT_FALSE(op->isDone());
    ready = true;
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Game");
    EXPECT_TRUE(op->isDone());
}

TEST(SceneManager, TraceReportsSceneLoads) {
    Engine e;
    TwoScenes(e);
    std::vector<nlohmann::json> events;
    e.SetTraceSink([&](const nlohmann::json& j) { events.push_back(j); });
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["type"], "scene");
    EXPECT_EQ(events[0]["name"], "Splash");
    // Frames count from 1: the first Step is frame 1, not 0.
    EXPECT_EQ(events[0]["frame"], 1);
}

namespace {
// "Game" built in three steps, each noting the frame it ran in; the second adds a component
// that records its lifecycle.
struct SteppedGame {
    std::vector<uint64_t> stepFrames;
    std::vector<std::string> lifecycle;
    // Read when the second step runs, not when the scene is registered, so it may be set at any
    // time before that step.
    bool failSecond = false;
    // The builder keeps this object's address and the engine's, so both must stay in place for as
    // long as the scene may be built.
    void AddTo(Engine& e) {
        e.scenes().AddToBuild("Splash", [](Scene& s) {
            s.CreateObject("SplashRoot").AddComponent<Built>();
        });
        // The builder only returns the list; the work happens as each step is called. The second
        // step holds the scene by reference, so the scene must stay at one address between steps.
        e.scenes().AddToBuildInSteps("Game", [this, &e](Scene& s) {
            SceneManager::Steps steps;
            steps.push_back([this, &e] { stepFrames.push_back(e.time().frameCount); });
            steps.push_back([this, &e, &s] {
                // Noted before the throw, so a failing step still counts as one that ran.
                stepFrames.push_back(e.time().frameCount);
                if (failSecond) throw std::runtime_error("no picture");
                s.CreateObject("GameRoot").AddComponent<enginetest::Recorder>(lifecycle, "root");
            });
            steps.push_back([this, &e] { stepFrames.push_back(e.time().frameCount); });
            return steps;
        });
    }
};
}  // namespace

TEST(SceneManager, ASceneInStepsIsBuiltAStepAFrameUnseenAndWakesWhenItTakesOver) {
    // Before the engine: its scene's components write into it until the engine goes.
    SteppedGame game;
    Engine e;
    game.AddTo(e);
    std::vector<nlohmann::json> events;
    e.SetTraceSink([&](const nlohmann::json& j) { events.push_back(j); });
    e.scenes().LoadScene("Splash");
    e.Step(1.0 / 60);
    // Allowed at once, it still waits for its last step.
    auto op = e.scenes().LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    Built::destroyed = 0;
    for (int i = 0; i < 3; ++i) {
        e.Step(1.0 / 60);
        EXPECT_EQ(e.scenes().current()->name(), "Splash");
        // The half-built scene cannot be reached through the current one, even after the step that
        // creates GameRoot.
        EXPECT_EQ(e.scenes().current()->Find("GameRoot"), nullptr);
        EXPECT_FALSE(op->isDone());
    }
    // Splash took frame 1, so the three steps fall in frames 2, 3 and 4, one each.
    EXPECT_EQ(game.stepFrames, (std::vector<uint64_t>{2, 3, 4}));
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    // Built, but nothing woke while the boot scene was current.
    EXPECT_EQ(game.lifecycle, std::vector<std::string>{});
    EXPECT_EQ(Built::destroyed, 0);

    // Frame 5: the swap takes a frame of its own after the last step, and the new scene runs from
    // Awake to LateUpdate within it.
    e.Step(1.0 / 60);
    EXPECT_TRUE(op->isDone());
    ASSERT_EQ(e.scenes().current()->name(), "Game");
    EXPECT_NE(e.scenes().current()->Find("GameRoot"), nullptr);
    EXPECT_EQ(Built::destroyed, 1);
    EXPECT_EQ(game.lifecycle, (std::vector<std::string>{"root.Awake", "root.OnEnable",
                                                        "root.Start", "root.Update",
                                                        "root.LateUpdate"}));
    // The trace names the scene in the frame it takes over, as for a scene built at once.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["name"], "Game");
    EXPECT_EQ(events[1]["frame"], 5);
}

TEST(SceneManager, APlainLoadOfASceneInStepsRunsThemAllInItsFrame) {
    // Before the engine: its scene's components write into it until the engine goes.
    SteppedGame game;
    Engine e;
    game.AddTo(e);
    e.scenes().LoadScene("Game");
    e.Step(1.0 / 60);
    ASSERT_EQ(e.scenes().current()->name(), "Game");
    // With no background load the steps are not spread out: all three run in frame 1, the frame of
    // the swap.
    EXPECT_EQ(game.stepFrames, (std::vector<uint64_t>{1, 1, 1}));
    EXPECT_EQ(game.lifecycle.front(), "root.Awake");
}

TEST(SceneManager, AStepThatFailsEndsTheBuildThereWithOneLine) {
    for (bool stepped : {true, false}) {
        SCOPED_TRACE(stepped ? "in the background" : "at once");
        SteppedGame game;
        Engine e;
        game.failSecond = true;
        game.AddTo(e);
        std::vector<std::string> lines;
        int id = Log::AddListener([&](LogKind k, const std::string& t) {
            // Counts exception lines only, so other kinds of log output cannot disturb the count
            // of one.
            if (k == LogKind::Exception) lines.push_back(t);
        });
        e.scenes().LoadScene("Splash");
        e.Step(1.0 / 60);
        if (stepped)
            e.scenes().LoadSceneAsync("Game");
        else
            e.scenes().LoadScene("Game");
        // Enough for either way: in the background the first step and the failing one take a frame
        // each, and the scene still has to take over.
        for (int i = 0; i < 4; ++i) e.Step(1.0 / 60);
        Log::RemoveListener(id);
        // The scene takes over as far as it was built, as after a builder that throws.
        EXPECT_EQ(e.scenes().current()->name(), "Game");
        // The first step and the one that threw; the third is dropped.
        EXPECT_EQ(game.stepFrames.size(), 2u);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no picture"), std::string::npos);
    }
}

namespace {
// Notes in each phase whether the scene's opening scope is held.
struct ScopeWatcher : Component {
    static std::vector<std::string> seen;
    // Points at a flag owned by the test. Note dereferences it, so it must be set before the first
    // Step that wakes the component.
    static const bool* held;
    // Appends "+" while the scope is held and "-" once it is released, so "Start+" means Start ran
    // inside the scope.
    void Note(const char* phase) { seen.push_back(std::string(phase) + (*held ? "+" : "-")); }
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
};
std::vector<std::string> ScopeWatcher::seen;
const bool* ScopeWatcher::held = nullptr;
}  // namespace

TEST(SceneManager, TheOpeningScopeIsHeldFromBeforeAwakeToTheEndOfTheFirstStartPhase) {
    for (bool inSteps : {false, true}) {
        SCOPED_TRACE(inSteps ? "a background load in steps" : "a plain load");
        Engine e;
        if (inSteps)
            e.scenes().AddToBuildInSteps("Game", [](Scene& s) {
                return SceneManager::Steps{
                    [&s] { s.CreateObject("Root").AddComponent<ScopeWatcher>(); }};
            });
        else
            e.scenes().AddToBuild(
                "Game", [](Scene& s) { s.CreateObject("Root").AddComponent<ScopeWatcher>(); });
        // Shared with the deleter below, so the flag still exists whenever the last holder lets
        // the scope go.
        auto held = std::make_shared<bool>(false);
        int opened = 0;
        e.scenes().openingScope = [held, &opened]() -> std::shared_ptr<void> {
            ++opened;
            *held = true;
            // A shared_ptr built with a deleter calls it when the last copy goes, even though the
            // pointer is null. The scope thus owns nothing, and its release shows as the flag
            // turning false.
            return std::shared_ptr<void>(nullptr, [held](void*) { *held = false; });
        };
        ScopeWatcher::held = held.get();
        ScopeWatcher::seen.clear();
        if (inSteps)
            e.scenes().LoadSceneAsync("Game");
        else
            e.scenes().LoadScene("Game");
        for (int i = 0; i < 4; ++i) e.Step(1.0 / 60);
        // Four frames and a single load open the scope just once.
        EXPECT_EQ(opened, 1);
        EXPECT_FALSE(*held);
        // Stops the test before the iterators below could run past the end of a shorter list.
        ASSERT_GE(ScopeWatcher::seen.size(), 3u);
        // Later frames add more Update notes, so only the first three are compared; "Update-"
        // shows the scope is released before the first Update.
        EXPECT_EQ(std::vector<std::string>(ScopeWatcher::seen.begin(),
                                           ScopeWatcher::seen.begin() + 3),
                  (std::vector<std::string>{"Awake+", "Start+", "Update-"}));
    }
}
