/*
 * Checks the text form of an input recording: a header line with recording name, format, build and
 * seed, then one JSON object per frame. The first test writes frames with FrameToJson and reads
 * them back through Recording::Parse, expecting equal values. The second feeds Parse and
 * Recording::Read input they must refuse and checks the error string they fill in.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Recording.h"

using namespace engine;

TEST(Recording, RoundTripsEveryKindOfEventExactly) {
    InputFrame frame{
        0.0123456789,
        {InputEvent::ScreenSize({450, 975}), InputEvent::Down({1.25f, 2.1f}),
         InputEvent::Move({3.3f, 4.7f}), InputEvent::Up(), InputEvent::KeyPress(Key::Escape),
         InputEvent::KeyPress(Key::DownArrow), InputEvent::KeyPress(Key::Alpha3),
         InputEvent::FocusChange(false), InputEvent::PauseChange(true),
         InputEvent::SecondDown({5.5f, 6}), InputEvent::SecondMove({7, 8.25f}),
         InputEvent::SecondUp(), InputEvent::Scroll(-2)}};
    // The header carries BuildVersion() because Parse refuses a recording from another build. The
    // second frame is empty, so the count of 2 below also shows that a frame without events keeps
    // its place.
    std::string text = std::string("{\"recording\":\"vellum-row\",\"format\":1,\"build\":\"") +
                       BuildVersion() + "\",\"seed\":3}\n" +
                       FrameToJson(frame) + "\n" + FrameToJson({}) + "\n";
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
                         BuildVersion() + "\",\"seed\":3}\n";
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
