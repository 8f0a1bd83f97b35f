/*
 * Follows scene changes from request to activation. TwoScenes registers a splash and a game scene,
 * the second with a load time if the test wants one, and the tests then step the engine and look
 * at the current scene. A request only marks the change; a later Step carries it out. Refused
 * requests, held background loads and the trace event of a load are covered too.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "CoreTestSupport.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {
struct Built : Component {
    // Static, so it outlives each engine and carries over between tests; a test sets it to 0 just
    // before the part it counts.
    static int destroyed;
    void OnDestroy() override { ++destroyed; }
};
int Built::destroyed = 0;

// The order of registration gives the build index: Splash is 0 and Game is 1.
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
    // The old scene stays current after the request, so code that asks for a load can finish its
    // frame in it.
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
    // Two scenes are registered, so index 7 is out of range and is refused just like an unknown
    // name.
    EXPECT_FALSE(e.scenes().LoadScene(7));
    EXPECT_EQ(e.scenes().LoadSceneAsync("Nowhere"), nullptr);
    Log::RemoveListener(id);
    // A frame passes before the check because a request wrongly accepted would take effect only
    // here.
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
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
    op->allowSceneActivation = false;
    // 120 frames are 2 seconds, twice the load time. The load is finished, yet progress stops at
    // 0.9 until activation is allowed.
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
    // Half a second is 30 frames. After 29 progress is still below 0.9, and the 30th both finishes
    // the load and switches the scene, as activation is allowed unless a test forbids it.
    for (int i = 0; i < 29; ++i) e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Splash");
    EXPECT_LT(op->progress(), 0.9f);
    e.Step(1.0 / 60);
    EXPECT_EQ(e.scenes().current()->name(), "Game");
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
    // Frames count from 1: the first Step carries out the load and reports it.
    EXPECT_EQ(events[0]["frame"], 1);
}
