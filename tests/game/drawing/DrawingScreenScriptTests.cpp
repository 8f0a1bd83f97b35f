/*
 * Plays short text scripts against a game running inside the test process and checks what the
 * finish dialog does on the drawing screen. Each test starts the game at "Splash" and registers
 * the select command before it calls Play, because its script uses that command. The first test
 * then reads the game's trace to check the order of messages, and the second reads the error text
 * of a script that has to stop.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

// The test's own script command: "select NAME" selects that Flash tattoo as the customer flow
// does and shows the drawing screen as the home overlay does.
void AddSelectCommand(engine::ScriptRunner& runner, engine::Resources& resources) {
    engine::ScriptRunner::Command select;
    select.minArgs = select.maxArgs = 1;
    select.usage = "select NAME";
    // The returned closure does the work when the step runs. It copies the name out of args, which
    // is just a reference here, but holds resources by reference, so that object must outlive the
    // runner's use of the command.
    select.start = [&resources](engine::ScriptRunner&, const std::vector<std::string>& args) {
        return [&resources, name = args[0]] {
            // Looked up when the step runs and not at registration, so a script that selects too
            // early fails with a message.
            GameManager* hub = GameManager::Instance;
            if (!hub || !hub->drawViewController)
                return engine::ScriptRunner::Status::Fail("no drawing screen");
            GameEvents::TattooSelected selected;
            std::string path = "Resources/Tattoos/Flash/" + name;
            selected.tattooData.tattoo = DynamicSprite(path + ".png", &resources);
            selected.tattooData.outline = DynamicSprite(path + "_outline.png", &resources);
            selected.tattooData.mask = DynamicSprite(path + "_mask.png", &resources);
            // The selection goes out before Show, so the tattoo has been announced by the time the
            // screen opens.
            GameEvents::Publish(selected);
            hub->drawViewController->drawView->Show();
            return engine::ScriptRunner::Status::Done();
        };
    };
    runner.AddCommand("select", select);
}

TEST(DrawingScreenScript, AcceptingFinishAsksForAnInterstitialThenCompletesTheTattoo) {
    gametest::InProcessGame game("Splash");
    ASSERT_TRUE(game.ready);
    AddSelectCommand(game.runner, game.engine.Get<engine::Resources>());
    int status = game.Play("kv set LvlDone int 4\n"
                              "until active Canvas/HomeOverlay 10\n"
                              "select anchor\n"
                              "frames 2\n"
                              "expect active Canvas/DrawingScreen yes\n"
                              "click Canvas/DrawingScreen/TopBar/Done\n"
                              "frames 2\n"
                              "expect text Canvas/FinishView/Panel/Title/Text \"FINISH?\"\n"
                              "click Canvas/FinishView/Panel/Yes\n"
                              "frames 2\n"
                              "expect active Canvas/DrawingScreen no\n");
    // The trace below means little if the script stopped early, so the test ends here in that
    // case.
    ASSERT_EQ(status, 0) << game.errors;

    // After the click on yes: the interstitial request, then the completion.
    std::vector<std::string> after;
    // Messages sent before the click on yes are dropped: the flag turns true at that command's own
    // trace entry, and names are gathered from there on.
    bool clicked = false;
    for (const nlohmann::json& e : game.Trace()) {
        if (e["type"] == "script" && e["command"] == "click Canvas/FinishView/Panel/Yes")
            clicked = true;
        if (clicked && e["type"] == "message") after.push_back(e["name"]);
    }
    // Guards the two index reads below. Later messages may follow freely.
    ASSERT_GE(after.size(), 2u);
    EXPECT_EQ(after[0], "CheckInterstitial");
    EXPECT_EQ(after[1], "TattooCompleted");
}

TEST(DrawingScreenScript, AClickOnTheDoneButtonUnderTheOpenFinishDialogFailsNamingTheDialog) {
    gametest::InProcessGame game("Splash");
    ASSERT_TRUE(game.ready);
    AddSelectCommand(game.runner, game.engine.Get<engine::Resources>());
    // The seventh line proves that the dialog is open, and the eighth is the click that has to
    // fail.
    int status = game.Play("kv set LvlDone int 4\n"
                           "until active Canvas/HomeOverlay 10\n"
                           "select anchor\n"
                           "frames 2\n"
                           "click Canvas/DrawingScreen/TopBar/Done\n"
                           "frames 2\n"
                           "expect active Canvas/FinishView/Panel yes\n"
                           "click Canvas/DrawingScreen/TopBar/Done\n");
    // The status alone does not tell which line failed; the ":8:" below does. Adding or removing a
    // script line above the last click changes that number.
    EXPECT_EQ(status, 1);
    // The dialog's shade takes the finger, as it would a player's; the done button hears
    // nothing.
    EXPECT_NE(game.errors.find(
                  ":8: cannot click Canvas/DrawingScreen/TopBar/Done: Canvas/FinishView"),
              std::string::npos)
        << game.errors;
    // The match stops at the fixed words, so whatever follows "at " may vary.
    EXPECT_NE(game.errors.find(" takes the tap at "), std::string::npos) << game.errors;
}

}  // namespace
