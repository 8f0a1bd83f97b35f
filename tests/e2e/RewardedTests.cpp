// The rewarded videos through the real program, as a player meets them: a video that fails to
// show leaves the sound on, and a video closed before its reward pays nobody later, so the
// next video pays only the placement that asked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ProgramRun.h"

using nlohmann::json;

namespace {

const std::string hint = "Canvas/HomeOverlay/Bg/HintBtn";
const std::string eraser = "Canvas/DrawingScreen/Tray/BrushTypeSlot/WatchAdForErase";
const std::string starBonus = "Canvas/CompleteToast/Content/StarAdBonusBtn";
const std::string cashBonus = "Canvas/CompleteToast/Content/AdBonusBtn";
const std::string proceed = "Canvas/CompleteToast/Content/ContinueBtn";

// A returning player with the ads loaded calls in the next customer; the hint is offered once
// they sit down, and the drawing screen comes up after it.
const std::string toHint =
    "seed 5\n"
    "kv set LvlDone int 10\n"
    "kv set ConsentDialogDisplayed int 1\n"
    "frames 1\n"
    "ads init\n"
    "ads ready\n"
    "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 20\n"
    "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
    "until active " +
    hint + " 20\n";

std::string Tap(const std::string& path) {
    return "until active " + path + " 30\nclick " + path + "\n";
}

// The sound the player should hear once the video is over: music and effects at 0 dB.
const std::string soundIsBack =
    "until ad gone 10\n"
    "expect volume Music 0\n"
    "expect volume SFXVolume 0\n";

// The placements of the "Placement Name" of every rv_complete, in order.
std::vector<std::string> Completed(const e2e::ProgramRun& run) {
    std::vector<std::string> placements;
    for (const json& params : run.Analytics("rv_complete"))
        placements.push_back(params["Placement Name"]["value"]);
    return placements;
}

}  // namespace

TEST(RewardedVideo, OneThatFailsToShowLeavesTheSoundOnWhateverAskedForIt) {
    struct Case {
        const char* name;
        std::string script;
    };
    const std::string failNext = "ads fail-display rewarded\n";
    const Case cases[] = {
        {"hint", toHint + failNext + Tap(hint)},
        {"star", toHint + "autodraw 1\n" + failNext + Tap(starBonus)},
        {"cash", toHint + "autodraw 1\n" + Tap(proceed) + failNext + Tap(cashBonus)},
    };
    for (const Case& c : cases) {
        e2e::ProgramRun run(std::string("muted-") + c.name, c.script + soundIsBack);
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.Output();
        EXPECT_LT(run.FindAd("rewarded", "display-failed"), run.events.size()) << c.name;
        EXPECT_TRUE(Completed(run).empty()) << c.name;
    }
}

TEST(RewardedVideo, AHintClosedEarlyDoesNotPayWhenTheEraserVideoPays) {
    e2e::ProgramRun run("hint-then-eraser", toHint + Tap(hint) +
                                                "until ad shows rewarded 10\n"
                                                "ads close-early\n"
                                                "until ad gone 10\n"
                                                "ads ready rewarded\n" +
                                                Tap(eraser) +
                                                "until ad shows rewarded 10\n"
                                                "ads finish\n" +
                                                soundIsBack);
    ASSERT_EQ(run.status, 0) << run.Output();
    EXPECT_EQ(Completed(run), std::vector<std::string>{"Unlock Erase Tool"});
    EXPECT_TRUE(run.Messages("HintWatched").empty());
    EXPECT_EQ(run.Messages("RewardedVideoWatched").size(), 1u);
}

TEST(RewardedVideo, AnEraserClosedEarlyDoesNotPayWhenTheStarBonusPays) {
    e2e::ProgramRun run("eraser-then-star", toHint + Tap(eraser) +
                                                "until ad shows rewarded 10\n"
                                                "ads close-early\n"
                                                "until ad gone 10\n"
                                                "ads ready rewarded\n"
                                                "autodraw 1\n" +
                                                Tap(starBonus) +
                                                "until ad shows rewarded 10\n"
                                                "ads finish\n" +
                                                soundIsBack);
    ASSERT_EQ(run.status, 0) << run.Output();
    EXPECT_EQ(Completed(run), std::vector<std::string>{"Star bonus"});
    EXPECT_EQ(run.Messages("RewardedVideoWatched").size(), 1u);
}
