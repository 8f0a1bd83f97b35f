/*
 * Runs a scene in the desktop window loop while recording it, then plays the recording into a
 * second scene and compares the two traces. FrameTracer writes a line per update with the step
 * length and screen size, so a difference in either shows up as different text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrontendTestSupport.h"
#include "engine/core/Component.h"
#include "frontend/Desktop.h"
#include "engine/input/Recording.h"
#include "engine/runner/InputPlayback.h"
#include "frontend/SdlPlatform.h"
#include "frontend/Window.h"

using namespace engine;

namespace {

// Traces every frame's real step and the screen it was laid out for.
class FrameTracer : public Component {
protected:
    void Update() override {
        Engine& e = GetEngine();
        e.Trace("tick", {{"dt", e.time().unscaledDeltaTime},
                         {"w", e.platform().screenSize.x},
                         {"h", e.platform().screenSize.y}});
    }
};

struct TracedScene {
    std::vector<std::string> trace;
    fetest::TestScene scene{
        [](Scene& s, GameObject&) { s.CreateObject("Tracer").AddComponent<FrameTracer>(); }};
    // TestScene has already stepped once in its own constructor, before this sink is set, so that
    // step leaves no line and six frames give six. The sink holds this, so the object must stay
    // where it was built.
    TracedScene() {
        scene.engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e.dump()); });
    }
};

}  // namespace

TEST(Desktop, AWindowedSessionRecordedThenReplayedWithoutAWindowGivesTheSameTrace) {
    auto file = std::filesystem::temp_directory_path() / "vr-frontend-desktop.jsonl";
    TracedScene live;
    std::string error;
    {
        auto writer = engine::RecordingWriter::Open(file, 11, error);
        ASSERT_TRUE(writer) << error;
        frontend::DesktopOptions options;
        options.maxFrames = 6;
        options.record = &*writer;
        ASSERT_EQ(frontend::RunDesktop(live.scene.engine, options, error), 6) << error;
    }
    // The window gave the game its letterboxed size and SDL's platform.
    EXPECT_EQ(live.scene.engine.platform().screenSize, (Vec2{frontend::Window::DefaultWidth, 974}));
    EXPECT_NE(dynamic_cast<frontend::SdlPlatform*>(&live.scene.engine.platform()), nullptr);
    ASSERT_EQ(live.trace.size(), 6u);

    auto recording = engine::Recording::Read(file, error);
    ASSERT_TRUE(recording) << error;
    ASSERT_EQ(recording->frames.size(), 6u);
    TracedScene replay;
    // The replay scene starts at 225 × 487 while the live one ran at the window's size. The traces
    // can match only if playing the frames brings across the size as well as the step lengths.
    for (const auto& frame : recording->frames) engine::PlayFrame(replay.scene.engine, frame);
    EXPECT_EQ(replay.trace, live.trace);
    std::filesystem::remove(file);
}
