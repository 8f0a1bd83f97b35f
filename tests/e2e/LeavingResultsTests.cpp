// Leaving the results screen, through the real program as a player meets it: Play and Retry
// close the screen, nothing on it takes a tap while it goes, and over the first four levels the
// screen is gone by the time the next customer has sat down, with no emoji from a finished
// drawing landing on the result or on the next level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

#include "engine/storage/KeyValueStore.h"

using nlohmann::json;

namespace {

// Interstitials stay unloaded, so no ad card stops the game between the taps of a script.
const std::string toResults = R"(seed 5
ads unready interstitial
kv set LvlDone int 2
kv set ConsentDialogDisplayed int 1
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10
click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo
until active Canvas/DrawingScreen 20
autodraw 1
until active Canvas/CompleteToast/Content/ContinueBtn 20
click Canvas/CompleteToast/Content/ContinueBtn
until active Canvas/CompleteToast/Content/PlayBtn 10
)";
// The line of the script's first command after toResults.
const int firstEndingLine = 13;
const std::string play = "click Canvas/CompleteToast/Content/PlayBtn\n";
const std::string retry = "click Canvas/CompleteToast/Content/RestartBtn\n";
const std::string gone = "frames 40\nexpect active Canvas/CompleteToast no\n";

size_t Count(const e2e::ProgramRun& run, const std::string& message) {
    return run.Messages(message).size();
}

std::vector<json> Errors(const e2e::ProgramRun& run) {
    std::vector<json> errors;
    for (const json& e : run.events)
        if (e["type"] == "error") errors.push_back(e);
    return errors;
}

struct LeaveCase {
    const char* name;
    std::string ending;
    // The line whose tap must be refused; 0 when every command succeeds.
    int refusedLine;
    size_t backFromDrawing;
    size_t restarts;
    int lvlDone;
};

TEST(LeavingResults, PlayAndRetryCloseTheScreenAndNothingOnItActsWhileItGoes) {
    const LeaveCase cases[] = {
        {"play", play + gone, 0, 1, 0, 3},
        {"retry", retry + gone + "expect active Canvas/DrawingScreen yes\n", 0, 0, 1, 2},
        // The finished tattoo cannot be reopened with no customer in the chair ...
        {"play-retry", play + retry, firstEndingLine + 1, 1, 0, 3},
        // ... and a level is banked once, whichever button came first.
        {"play-play", play + play, firstEndingLine + 1, 1, 0, 3},
        {"retry-play", retry + play, firstEndingLine + 1, 0, 1, 2},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        e2e::ProgramRun run(std::string("leave-") + c.name, toResults + c.ending);
        std::vector<json> errors = Errors(run);
        if (c.refusedLine == 0) {
            EXPECT_EQ(run.status, 0) << run.Output();
            EXPECT_TRUE(errors.empty()) << run.Output();
        } else {
            EXPECT_NE(run.status, 0);
            ASSERT_EQ(errors.size(), 1u) << run.Output();
            EXPECT_EQ(errors[0]["line"], c.refusedLine) << errors[0].dump();
        }
        EXPECT_EQ(Count(run, "TattooCompleted"), 1u);
        EXPECT_EQ(Count(run, "BackFromDrwaing"), c.backFromDrawing);
        EXPECT_EQ(Count(run, "RestartLevel"), c.restarts);
        auto store = engine::KeyValueStore::Open(run.Data());
        EXPECT_EQ(store->GetInt("LvlDone", -1), c.lvlDone);
    }
}

// A new player's first four levels: the bot plays each one, and between them the player calls
// the next customer. Once that customer is seated and their drawing has opened, the result of
// the level before must be gone.
std::string FourLevels() {
    std::string script =
        "seed 11\n"
        "ads unready interstitial\n"
        "frames 1\n"
        "until active Canvas/SafeArea/MakeBetterPanel/AwesomeButton 10\n"
        "click Canvas/SafeArea/MakeBetterPanel/AwesomeButton\n"
        "until active Canvas/DrawingScreen 20\n"
        "autoplay 1 1\n";
    for (int level = 2; level <= 4; ++level) {
        // The second level brings the gift box, which the player declines once it lets them.
        if (level == 3)
            script +=
                "until active Canvas/GiftBox/Offer/CancelBtn 5\n"
                "click Canvas/GiftBox/Offer/CancelBtn\n";
        script +=
            "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20\n"
            "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
            "until active Canvas/DrawingScreen 20\n"
            "expect active Canvas/CompleteToast no\n"
            "autoplay 1 1\n";
    }
    return script + "frames 120\n";
}

int Frame(const json& event) { return event["frame"].get<int>(); }

TEST(LeavingResults, OverFourLevelsTheResultIsGoneOnceTheNextCustomerSitsAndNoEmojiComesLate) {
    e2e::ProgramRun run("four", FourLevels());
    ASSERT_EQ(run.status, 0) << run.Output();
    ASSERT_TRUE(Errors(run).empty()) << run.Output();

    // The frames of the level's milestones, in trace order.
    std::vector<int> seated, selected, completed, emojis, checks;
    for (const json& e : run.events) {
        if (e["type"] == "script" && e["command"] == "expect active Canvas/CompleteToast no")
            checks.push_back(Frame(e));
        if (e["type"] != "message") continue;
        if (e["name"] == "CharacterSelected") seated.push_back(Frame(e));
        if (e["name"] == "TattooSelected") selected.push_back(Frame(e));
        if (e["name"] == "TattooCompleted") completed.push_back(Frame(e));
        if (e["name"] == "ShowEmoji") emojis.push_back(Frame(e));
    }
    ASSERT_EQ(seated.size(), 4u);
    ASSERT_EQ(selected.size(), 4u);
    ASSERT_EQ(completed.size(), 4u);
    ASSERT_EQ(Count(run, "BackFromDrwaing"), 4u);
    // Each check of the screen came after the next customer sat down, within their level.
    ASSERT_EQ(checks.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_GT(checks[i], seated[i + 1]) << "level " << i + 2;
        EXPECT_LT(checks[i], completed[i + 1]) << "level " << i + 2;
    }

    // The customer reacts while the player draws ...
    EXPECT_FALSE(emojis.empty());
    // ... and never from the moment a drawing is accepted until the next one has run for the
    // reaction's first wait: a reaction needs 6 seconds of drawing.
    const int firstWait = 6 * 60;
    for (int frame : emojis) {
        for (size_t i = 0; i < completed.size(); ++i) {
            const int until = i + 1 < selected.size() ? selected[i + 1] + firstWait : 1 << 30;
            EXPECT_FALSE(frame >= completed[i] && frame < until)
                << "an emoji at frame " << frame << ", after the drawing of level " << i + 1
                << " was accepted at frame " << completed[i];
        }
    }
}

}  // namespace
