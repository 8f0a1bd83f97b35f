/*
 * Drives the game's own scenes from a text script to test the home screen through its widget
 * paths. Play runs the script in a fresh in-process game and hands back its exit status, its error
 * text and the trace of events. One test seeds progress, clicks the start button and searches the
 * trace for the message it caused; the other leaves the store untouched and checks which buttons
 * stay hidden.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/game/setup/InProcessGame.h"

namespace {

// Plays a script on the build's real scenes, from the boot scene on, and returns the trace.
std::vector<nlohmann::json> Play(const std::string& script, int& status, std::string& errors) {
    // The game lives only for this call, so the status, the errors and the trace are all taken out
    // before it goes.
    gametest::InProcessGame game("Splash");
    status = game.Play(script);
    errors = game.errors;
    return game.Trace();
}

TEST(HomeOverlayGame, TheStartButtonOnTheHomeScreenCallsTheNextCustomer) {
    const std::string start = "Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo";
    int status = 0;
    std::string errors;
    auto trace = Play(
        "kv set LvlDone int 2\n"
        "until active " +
            start +
            " 10\n"
            "expect text Canvas/HomeOverlay/Bg/TopBar/Cash/Amount \"100\"\n"
            "expect text Canvas/HomeOverlay/Bg/TopBar/Stars/Amount \"0\"\n"
            "click " +
            start +
            "\n"
            "frames 2\n"
            "expect active Canvas/HomeOverlay/Bg/BottomBtn no\n",
        status, errors);
    ASSERT_EQ(status, 0) << errors;

    // The click line, then the message it sent.
    bool clicked = false;
    int resets = 0;
    for (const auto& e : trace) {
        // rfind with position 0 is a prefix test, so the click command matches whatever path
        // follows it.
        if (e["type"] == "script" && e["command"].get<std::string>().rfind("click", 0) == 0)
            clicked = true;
        if (e["type"] == "message" && e["name"] == "CharacterReset") {
            // The trace is in order of time, so a message met before the click line would mean the
            // scene had called the customer on its own.
            EXPECT_TRUE(clicked) << "a customer was called before the click";
            ++resets;
        }
    }
    EXPECT_EQ(resets, 1);
}

TEST(HomeOverlayGame, AFreshInstallShowsNoBottomButtons) {
    int status = 0;
    std::string errors;
    Play(
        "until active Canvas/HomeOverlay/Bg/TopBar 10\n"
        "frames 2\n"
        "expect active Canvas/HomeOverlay/Bg/BottomBtn no\n"
        "expect active Canvas/HomeOverlay/Bg/HintBtn no\n",
        status, errors);
    EXPECT_EQ(status, 0) << errors;
}

}  // namespace
