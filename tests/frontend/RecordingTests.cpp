/*
 * Records a session of mouse input while playing it, then replays the file into a fresh scene and
 * expects the same trace and clock. SDL events go through InputPump into an InputFrame, which is
 * both written to the file and played into the live engine, so the two scenes get their input from
 * the same frames. ClickScene supplies a button whose clicks are what the trace shows.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "FrontendTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/InputPump.h"
#include "engine/input/Recording.h"
#include "engine/runner/InputPlayback.h"

using namespace engine;
using engine::InputEvent;
using engine::InputFrame;
using engine::Recording;

namespace {

// A button at screen x 20..100, y 60..100 (canvas units × 0.2) that traces each click.
struct ClickScene {
    std::vector<std::string> trace;
    fetest::TestScene scene{[](Scene& s, GameObject& canvas) {
        auto& b = fetest::AddRect(s, "Button", &canvas, 100, 300, 400, 200);
        b.AddComponent<ui::Image>();
        auto& button = b.AddComponent<ui::Button>();
        Engine& engine = s.engine();
        button.onClick.Connect(button, [&engine] { engine.Trace("click"); });
    }};
    ClickScene() {
        scene.engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e.dump()); });
    }
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the position has to go into the member that belongs to the event's
    // type.
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

std::filesystem::path TempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / name;
}

}  // namespace

TEST(Recording, ReplayOfARecordedSessionGivesTheSameTrace) {
    frontend::PointerMapping mapping;
    // Window, drawable and game area are the same size, so one window point is one game pixel and
    // just y is turned over: 487 - 407 = 80.
    mapping.windowWidth = mapping.drawableWidth = mapping.area.w = 225;
    mapping.windowHeight = mapping.drawableHeight = mapping.area.h = 487;
    auto file = TempFile("vr-frontend-session.jsonl");

    ClickScene live;
    {
        std::string error;
        auto writer = engine::RecordingWriter::Open(file, 7, error);
        ASSERT_TRUE(writer) << error;
        frontend::InputPump pump;
        pump.ScreenChanged({225, 487});
        // Window y runs down: the button's middle, screen y 80, is window y 407.
        std::vector<std::vector<SDL_Event>> perFrame = {
            {Mouse(SDL_MOUSEMOTION, 10, 10)},
            {Mouse(SDL_MOUSEBUTTONDOWN, 60, 407)},
            {},
            {Mouse(SDL_MOUSEMOTION, 62, 405), Mouse(SDL_MOUSEMOTION, 64, 404)},
            {Mouse(SDL_MOUSEBUTTONUP, 64, 404)},
            {},
            {Mouse(SDL_MOUSEBUTTONDOWN, 60, 407)},
            {Mouse(SDL_MOUSEBUTTONUP, 60, 407)},
            {}};
        // The steps grow from 0.011 to 0.0406 over the nine frames, so a replay that used a fixed
        // step would end at a different time.
        double dt = 0.011;
        for (const auto& events : perFrame) {
            for (const SDL_Event& e : events) pump.Handle(e, mapping);
            InputFrame frame{dt, pump.TakeEvents()};
            writer->Write(frame);
            engine::PlayFrame(live.scene.engine, frame);
            dt += 0.0037;
        }
    }
    // Two clicks are traced, yet the last line occurs once. The lines therefore carry something
    // that tells the clicks apart, and comparing traces checks more than their number.
    ASSERT_EQ(std::count(live.trace.begin(), live.trace.end(), live.trace.back()), 1);

    std::string error;
    auto recording = Recording::Read(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->seed, 7u);
    ClickScene replay;
    for (const InputFrame& frame : recording->frames)
        engine::PlayFrame(replay.scene.engine, frame);

    int clicks = 0;
    for (const std::string& line : live.trace)
        clicks += line.find("\"click\"") != std::string::npos;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(replay.trace, live.trace);
    // Compared exactly, so each step length has to come back from the file as the same double.
    EXPECT_EQ(replay.scene.engine.time().unscaledTime, live.scene.engine.time().unscaledTime);
    std::filesystem::remove(file);
}
