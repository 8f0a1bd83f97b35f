// A purchase through the real program, killed at every save point it reaches: the cash paid and
// what it bought are on the disk together or not at all, and the next start goes on from there.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ProgramRun.h"
#include "SavedValues.h"
#include "engine/storage/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Both purchases append their own steps to this text, so it has to end in a newline, or the last
// wait would run into the next command.
const std::string home = R"(seed 5
ads unready interstitial
kv set LvlDone int 2
kv set ConsentDialogDisplayed int 1
kv set StandardCurrency string 5000
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry 10
wait 2
)";

// The script is split at the tap so that the part before it can also run alone, which gives the
// values and the save point count from before the purchase.
struct Purchase {
    const char* name;
    std::string open;  // up to the buy button
    std::string buy;   // the tap and what follows it
    // Only these keys are compared, so they must name the cash and everything the purchase
    // changes.
    std::vector<const char*> keys;
};

using e2e::Describe;
using e2e::Lines;
using e2e::Values;

const Purchase purchases[] = {
    {"upgrade",
     home + "click Canvas/HomeOverlay/Bg/BottomBtn/UpgradeEntry\nwait 0.5\n",
     "click Canvas/StoreUpgrade/Bg/Window/Available/UpgradeBtn\nwait 0.5\nquit\n",
     {"StandardCurrency", "StoreUpgrade", "UpgradeOBDone"}},
    {"skin",
     home + "click Canvas/HomeOverlay/Bg/BottomBtn/GunSkins\nwait 0.5\n"
            "drag 850 1478 250 1478 2\nwait 1.5\n"
            "expect text Canvas/GunSkins/Bg/Window/Name \"COPPER COIL\"\n",
     "click Canvas/GunSkins/Bg/Window/PurchaseBtn\nwait 0.5\nquit\n",
     {"StandardCurrency", "TattooSkinsData", "SelectedTattooSkin"}},
};

}  // namespace

// Two reference runs give the only two states allowed, then one run is killed at each save point
// that only the longer script reaches.
TEST(PurchaseKill, AKillAtAnySavePointOfAPurchaseLeavesItWholeOrNotAtAll) {
    for (const Purchase& purchase : purchases) {
        SCOPED_TRACE(purchase.name);
        e2e::ProgramRun before(std::string("buy-before-") + purchase.name);
        before.program = VR_FAULT_PROGRAM;
        before.environment = "VR_SAVE_POINT_LOG='" + (before.folder / "points").string() + "'";
        before.Run(purchase.open + "quit\n");
        ASSERT_EQ(before.status, 0) << before.Output();
        const Values unbought = e2e::ReadValues(before.Data(), purchase.keys);

        e2e::ProgramRun whole(std::string("buy-whole-") + purchase.name);
        whole.program = VR_FAULT_PROGRAM;
        whole.environment = "VR_SAVE_POINT_LOG='" + (whole.folder / "points").string() + "'";
        whole.Run(purchase.open + purchase.buy);
        ASSERT_EQ(whole.status, 0) << whole.Output();
        const Values bought = e2e::ReadValues(whole.Data(), purchase.keys);
        // If the tap bought nothing, both states would be equal and the check after each kill
        // would prove nothing.
        ASSERT_NE(bought, unbought);

        const size_t start = Lines(before.folder / "points").size();
        const std::vector<std::string> points = Lines(whole.folder / "points");
        ASSERT_GT(points.size(), start);
        // Save points count from 1: with 7 lines logged before the tap and 9 in the whole run, the
        // kills come at 8 and 9, named by points[7] and points[8]. This relies on each run
        // reaching the same points in the same order.
        for (size_t i = start + 1; i <= points.size(); ++i) {
            SCOPED_TRACE("killed at save point " + std::to_string(i) + ", " + points[i - 1]);
            e2e::ProgramRun run(std::string("buy-") + purchase.name + "-" + std::to_string(i));
            run.program = VR_FAULT_PROGRAM;
            run.environment = "VR_KILL_AT_SAVE_POINT=" + std::to_string(i);
            run.Run(purchase.open + purchase.buy);
            // SIGKILL is 9, so the shell reports 137; a status of 0 would mean the run ended
            // without reaching point i.
            ASSERT_EQ(run.status, 128 + SIGKILL) << "the program was not killed\n" << run.Output();
            const Values left = e2e::ReadValues(run.Data(), purchase.keys);
            // The maps are compared whole, so lowered cash beside an unchanged StoreUpgrade
            // matches neither state and fails.
            EXPECT_TRUE(left == bought || left == unbought)
                << "a purchase half saved: " << Describe(left);
        }
    }
}
