#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FrontendTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "frontend/InputPump.h"
#include "frontend/Recording.h"

using namespace engine;
using frontend::InputEvent;
using frontend::InputFrame;
using frontend::Recording;

namespace {

// A button at screen x 20..100, y 60..100 (canvas units × 0.2) that traces each click.
struct ClickScene {
    std::vector<std::string> trace;
    fetest::TestScene scene{[](Scene& s, GameObject& canvas) {
        auto& b = fetest::AddRect(s, "Button", &canvas, 100, 300, 400, 200);
        b.AddComponent<ui::Image>();
        auto& button = b.AddComponent<ui::Button>();
        Engine& engine = s.engine();
        button.onClick.AddListener([&engine] { engine.Trace("click"); });
    }};
    ClickScene() {
        scene.engine.SetTraceSink([this](const nlohmann::json& e) { trace.push_back(e.dump()); });
    }
};

SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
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
    mapping.windowWidth = mapping.drawableWidth = mapping.area.w = 225;
    mapping.windowHeight = mapping.drawableHeight = mapping.area.h = 487;
    auto file = TempFile("vr-frontend-session.jsonl");

    ClickScene live;
    {
        std::string error;
        auto writer = frontend::RecordingWriter::Open(file, 7, error);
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
        double dt = 0.011;
        for (const auto& events : perFrame) {
            for (const SDL_Event& e : events) pump.Handle(e, mapping);
            InputFrame frame{dt, pump.TakeEvents()};
            writer->Write(frame);
            frontend::PlayFrame(live.scene.engine, frame);
            dt += 0.0037;
        }
    }
    ASSERT_EQ(std::count(live.trace.begin(), live.trace.end(), live.trace.back()), 1);

    std::string error;
    auto recording = Recording::Read(file, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->seed, 7u);
    ClickScene replay;
    for (const InputFrame& frame : recording->frames)
        frontend::PlayFrame(replay.scene.engine, frame);

    int clicks = 0;
    for (const std::string& line : live.trace)
        clicks += line.find("\"click\"") != std::string::npos;
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(replay.trace, live.trace);
    EXPECT_EQ(replay.scene.engine.time().unscaledTime, live.scene.engine.time().unscaledTime);
    std::filesystem::remove(file);
}

TEST(Recording, RoundTripsEveryKindOfEventExactly) {
    InputFrame frame{
        0.0123456789,
        {InputEvent::ScreenSize({450, 975}), InputEvent::Down({1.25f, 2.1f}),
         InputEvent::Move({3.3f, 4.7f}), InputEvent::Up(), InputEvent::KeyPress(Key::Escape),
         InputEvent::KeyPress(Key::DownArrow), InputEvent::KeyPress(Key::Alpha3),
         InputEvent::FocusChange(false), InputEvent::PauseChange(true)}};
    std::string text = std::string("{\"recording\":\"vellum-row\",\"format\":1,\"build\":\"") +
                       frontend::BuildVersion() + "\",\"seed\":3}\n" +
                       frontend::FrameToJson(frame) + "\n" + frontend::FrameToJson({}) + "\n";
    std::string error;
    auto read = Recording::Parse(text, "r", error);
    ASSERT_TRUE(read) << error;
    ASSERT_EQ(read->frames.size(), 2u);
    EXPECT_EQ(read->frames[0], frame);
    EXPECT_TRUE(read->frames[1].events.empty());
}

TEST(Recording, RefusesFilesItCannotPlayWithOneLineNamingTheFile) {
    struct Case {
        std::string text;
        std::string says;
    };
    std::string header = std::string("{\"recording\":\"vellum-row\",\"format\":1,\"build\":\"") +
                         frontend::BuildVersion() + "\",\"seed\":3}\n";
    const Case cases[] = {
        {"", "is not a vellum-row recording"},
        {"frames 10\n", "is not a vellum-row recording"},
        {"{\"recording\":\"vellum-row\",\"format\":1,\"build\":\"0.0.0-elsewhere\",\"seed\":3}\n",
         "was recorded by build 0.0.0-elsewhere"},
        {header + "{\"dt\":0.01,\"in\":[[\"jump\",1,2]]}\n", "r.jsonl:2: not a recorded frame"},
        {header + "{\"dt\":-1}\n", "r.jsonl:2: not a recorded frame"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Recording::Parse(c.text, "r.jsonl", error)) << c.text;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(error.find("r.jsonl"), 0u) << error;
    }
    std::string error;
    EXPECT_FALSE(Recording::Read("/nonexistent/session.jsonl", error));
    EXPECT_EQ(error, "cannot read recording /nonexistent/session.jsonl");
}
