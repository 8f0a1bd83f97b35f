// The tattoo book in the real game scene: what a page shows for the saved progress, paging and
// tabs, the page video, the replay, the back key, and that only the page on screen keeps its
// pictures loaded.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/book/TattooBookController.h"
#include "game/book/TattooBookView.h"
#include "game/book/TattooGridButton.h"
#include "game/content/TattooConfig.h"
#include "game/studio/CharacterManager.h"
#include "tests/game/economy/EconomyScene.h"

namespace {

using economytest::EconomyScene;
using economytest::Options;

// Builds scene options with the consent dialog already marked as displayed and a few levels done.
// The test's own seed runs last, so it can override these values, and nullptr means there is
// nothing to add.
Options ForBook(std::function<void(engine::KeyValueStore&)> seed) {
    Options options;
    // seed is copied into the lambda because the options outlive this call.
    options.seed = [seed](engine::KeyValueStore& s) {
        s.SetInt("ConsentDialogDisplayed", 1);
        s.SetInt("LvlDone", 3);
        if (seed) seed(s);
    };
    return options;
}

// A thin reader and driver for the book in a running scene. It stores only the scene reference and
// looks the controller, view and config up on each call, so it holds no state that could go stale.
struct Book {
    EconomyScene& game;
    TattooBookController& controller() { return *game.hub().tattooBookController; }
    TattooBookView& view() { return *controller().tattooBookView; }
    TattooConfig& config() { return *game.hub().tattooConfig(); }
    // The tattoo names of a page of the regular tab.
    std::vector<std::string> Names(int page, bool seasonal = false) {
        // Pages are counted from zero here, as in groupIndex, while the labels on screen count
        // from one.
        const auto& groups = seasonal ? config().seasonTattoos : config().tattoos;
        std::vector<std::string> names;
        for (const ArrayElement& e : groups[static_cast<size_t>(page)].tattoos)
            names.push_back(e.dataConfig.Data().tattoo.Name());
        return names;
    }
    void Open() {
        // The book is opened by message, as the game does it, and then gets one frame to react.
        GameEvents::Publish(GameEvents::TattooGalleryOpen{});
        game.Frames(1);
    }
    // Turns page by page through the real buttons. The page must exist in the current tab, since
    // the loops end only once groupIndex reaches it.
    void TurnTo(int page) {
        while (controller().groupIndex < page) game.Click(view().nextBtn);
        while (controller().groupIndex > page) game.Click(view().previousBtn);
    }
    TattooGridButton& Cell(int i) { return *controller().buttons[static_cast<size_t>(i)]; }
    // A null object counts as hidden, so an unset reference shows up as a failed check and not as
    // a crash.
    bool Shown(engine::GameObject* object) { return object && object->activeSelf(); }
    // A page is closed when the blocking overlay lies over it.
    bool Closed() { return Shown(view().blocked); }
    int Stars(int i) {
        TattooGridButton& c = Cell(i);
        // Each bool adds 0 or 1, giving a count from 0 to 3.
        return Shown(c.star1) + Shown(c.star2) + Shown(c.star3);
    }
    // Names the cell's state by comparing its background with the cell's own three sprites. The
    // "?" makes an unexpected sprite readable in a failure message.
    std::string Look(int i) {
        TattooGridButton& c = Cell(i);
        if (c.bg->sprite == c.passed) return "passed";
        if (c.bg->sprite == c.selected) return "selected";
        if (c.bg->sprite == c.locked) return "locked";
        return "?";
    }
};

// What one cell of a page must show.
struct CellWant {
    bool shown;
    // Whether the button can be pressed. It also decides which of the cell's active and disable
    // objects is shown.
    bool enabled;
    const char* look;
    // Compared only for enabled cells.
    int stars;
};

struct BookPageCase {
    const char* what;
    int totalStars;
    // Zero-based, so 2 is the page labelled "3".
    int page;
    std::vector<int> values;  // saved under the page's first tattoos, in order
    bool closed;
    // May be shorter than the page, or empty when only the number of shown cells matters.
    std::vector<CellWant> cells;  // the first cells, in order
    int shownCells;
};

}  // namespace

TEST(TattooBook, APageShowsTheSavedStarsTheCurrentTattooAndWhetherItIsOpen) {
    // A saved -3 means the tattoo has no result yet, and 0 or more is its star result. On an open
    // page the first -3 is the current one and looks selected; later ones look locked but can
    // still be pressed. With 1, -3, -3 that gives passed with one star, selected, locked. On a
    // closed page even the first cell looks locked, because nothing there is current.
    const BookPageCase cases[] = {
        {"a star total equal to the requirement opens the page", 45, 2, {}, false,
         {{true, true, "selected", 0}, {true, true, "locked", 0}}, 12},
        {"a page of 12, open: 12 cells, 3 hidden", 0, 0, {}, false, {}, 12},
        {"a page of 12, closed: 12 disabled cells under the overlay", 19, 1, {}, true,
         {{true, false, "locked", 0}, {true, false, "locked", 0}}, 12},
        {"-3, 2, 3, -3: the first is current, the fourth is pressable and not current", 0, 0,
         {-3, 2, 3, -3}, false,
         {{true, true, "selected", 0},
          {true, true, "passed", 2},
          {true, true, "passed", 3},
          {true, true, "locked", 0}},
         12},
        {"1, -3, -3: the second is current", 0, 0, {1, -3, -3}, false,
         {{true, true, "passed", 1}, {true, true, "selected", 0}, {true, true, "locked", 0}}, 12},
        {"a 0-star result shows a passed cell with no stars", 0, 0, {0}, false,
         {{true, true, "passed", 0}, {true, true, "selected", 0}}, 12},
    };
    for (const BookPageCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own scene, so saved values and page state cannot leak from one row
        // into the next.
        EconomyScene game(ForBook([&c](engine::KeyValueStore& s) {
            s.SetInt("TotalStars", c.totalStars);
        }));
        Book book{game};
        const std::vector<std::string> names = book.Names(c.page);
        // The keys are tattoo names taken from the running scene's config, so these values are
        // written after the scene starts and before the book is opened to show them.
        for (size_t i = 0; i < c.values.size(); ++i) game.store().SetInt(names[i], c.values[i]);
        book.Open();
        book.TurnTo(c.page);
        EXPECT_EQ(book.Closed(), c.closed);
        // The button for the page video appears exactly when the page is closed.
        EXPECT_EQ(book.Shown(&book.view().unlockPageAdBtn->gameObject()), c.closed);
        EXPECT_EQ(book.view().currentPage->text, std::to_string(c.page + 1));
        EXPECT_EQ(book.view().maximumPage->text, "6");
        // The book has a fixed set of 15 cells and hides the spare ones, so a page of 12 leaves 3
        // hidden. Asserted because the loops below index all 15.
        ASSERT_EQ(book.controller().buttons.size(), 15u);
        int shown = 0;
        for (int i = 0; i < 15; ++i) shown += book.Shown(&book.Cell(i).gameObject());
        EXPECT_EQ(shown, c.shownCells);
        for (size_t i = 0; i < c.cells.size(); ++i) {
            SCOPED_TRACE("cell " + std::to_string(i));
            const CellWant& want = c.cells[i];
            TattooGridButton& cell = book.Cell(static_cast<int>(i));
            EXPECT_EQ(book.Shown(&cell.gameObject()), want.shown);
            EXPECT_EQ(cell.button->interactable, want.enabled);
            EXPECT_EQ(book.Shown(cell.active), want.enabled);
            // The disable object is the exact opposite of the active one.
            EXPECT_EQ(book.Shown(cell.disable), !want.enabled);
            EXPECT_EQ(book.Look(static_cast<int>(i)), want.look);
            if (want.enabled) {
                EXPECT_EQ(book.Stars(static_cast<int>(i)), want.stars);
            }
        }
    }
}

TEST(TattooBook, TheFirstStartMarksEveryRegularTattooAndTheFirstSeasonalPage) {
    // A result saved before the first start, which the marking must leave alone.
    EconomyScene game(ForBook([](engine::KeyValueStore& s) { s.SetInt("lightning_bolt", 2); }));
    Book book{game};
    EXPECT_EQ(game.store().GetInt("lightning_bolt", 0), 2);
    for (int page = 0; page < 6; ++page)
        for (const std::string& name : book.Names(page))
            EXPECT_TRUE(name == "lightning_bolt" || game.store().GetInt(name, 0) == -3) << name;
    // The seasonal tab is checked on its first page alone.
    for (const std::string& name : book.Names(0, true))
        EXPECT_EQ(game.store().GetInt(name, 0), -3) << name;
    // The -1 fallback tells a saved 0 apart from a key that was never written.
    EXPECT_EQ(game.store().GetInt("SeasonEvent", -1), 0);
}

TEST(TattooBook, PagingShowsPreviousAndNextOnlyWithinTheTabAndTheTabsSetTheSeasonEvent) {
    EconomyScene game(ForBook(nullptr));
    Book book{game};
    book.Open();
    EXPECT_FALSE(book.Shown(&book.view().previousBtn->gameObject()));
    EXPECT_TRUE(book.Shown(&book.view().nextBtn->gameObject()));
    // Page index 5 is the last of six, so there is nothing left to turn to.
    book.TurnTo(5);
    EXPECT_TRUE(book.Shown(&book.view().previousBtn->gameObject()));
    EXPECT_FALSE(book.Shown(&book.view().nextBtn->gameObject()));
    EXPECT_EQ(book.view().currentPage->text, "6");

    game.Click(book.view().seasonBtn);
    EXPECT_TRUE(book.controller().season);
    // Changing tabs starts at the first page; the regular tab was left at index 5.
    EXPECT_EQ(book.controller().groupIndex, 0);
    EXPECT_EQ(game.store().GetInt("SeasonEvent", -1), 1);
    EXPECT_EQ(book.view().maximumPage->text, "1");
    EXPECT_FALSE(book.Shown(&book.view().nextBtn->gameObject()));
    // The two tab pictures swap together: the chosen tab gets its "on" sprite and the other its
    // "off" sprite.
    EXPECT_EQ(book.view().seasonImage->sprite, book.view().seasonOn);
    EXPECT_EQ(book.view().tattooImage->sprite, book.view().tattooOff);
    int shown = 0;
    for (int i = 0; i < 15; ++i) shown += book.Shown(&book.Cell(i).gameObject());
    // The seasonal page has 11 tattoos, so 4 of the 15 cells are hidden.
    EXPECT_EQ(shown, 11);

    game.Click(book.view().tattooBtn);
    EXPECT_FALSE(book.controller().season);
    EXPECT_EQ(game.store().GetInt("SeasonEvent", -1), 0);
    // Coming back also starts at page one instead of the page that was open before the switch.
    EXPECT_EQ(book.view().currentPage->text, "1");
}

TEST(TattooBook, ThePageVideoOpensPageTwoOfBothTabsAndAsksForOneVideoPerPress) {
    EconomyScene game(ForBook(nullptr));
    Book book{game};
    // A second seasonal page, so the shared key can be seen on both tabs.
    book.config().seasonTattoos.push_back(book.config().tattoos[1]);
    // The baseline for the check at the end that the finished video left no reward handler behind.
    const size_t handlersBefore = EconomyScene::RewardHandlers();
    book.Open();
    // The closed page is drawn several times before the press.
    for (int i = 0; i < 3; ++i) {
        // If each drawing of the closed page added another handler to the unlock button, the
        // single press below would ask for several videos.
        book.TurnTo(1);
        book.TurnTo(0);
    }
    book.TurnTo(1);
    // No stars are seeded, so the page is below its requirement of 20 and only the video can open
    // it.
    ASSERT_TRUE(book.Closed());
    EXPECT_EQ(book.view().groupLimitationText->text, "UNLOCKS AT 20");
    // Remembers where the trace stands, so the later searches see only what the press caused.
    const size_t from = game.trace.size();
    game.Click(book.view().unlockPageAdBtn);
    ASSERT_TRUE(game.ads().Showing().has_value());
    // While the video is up, game time stands still and the music is turned down to near silence.
    EXPECT_EQ(game.engine.time().timeScale, 0);
    float music = 0;
    ASSERT_TRUE(game.engine.Get<engine::AudioEngine>().mixer().GetFloat("Music", music));
    EXPECT_LE(music, -79);
    // Ends the video with its reward; the following frame lets the game act on it.
    ASSERT_TRUE(game.ads().FinishShowingAd());
    game.Frames(1);

    int shows = 0;
    for (size_t i = from; i < game.trace.size(); ++i)
        shows += game.trace[i]["type"] == "ad" && game.trace[i]["phase"] == "shown";
    EXPECT_EQ(shows, 1);
    for (const char* event : {"rv_click", "rv_start", "rv_complete"}) {
        auto sent = game.Analytics(event, from);
        // One of each event, although the page was drawn four times before the press.
        ASSERT_EQ(sent.size(), 1u) << event;
        EXPECT_EQ(sent[0]["Placement Name"]["value"], "Tattoo Book") << event;
    }
    auto messages = game.Messages(from);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "RewardedVideoWatched"), 1);
    // The key uses the page number as shown, so index 1 is saved under Page2.
    EXPECT_EQ(game.store().GetInt("Page2", 0), 1);
    EXPECT_FALSE(book.Closed());
    EXPECT_EQ(game.engine.time().timeScale, 1);
    // The handler count is back at its baseline, so a later video elsewhere cannot open a page.
    EXPECT_EQ(EconomyScene::RewardHandlers(), handlersBefore);

    game.Click(book.view().seasonBtn);
    // The same page index on the other tab, opened by the same saved key without a second video.
    book.TurnTo(1);
    EXPECT_FALSE(book.Closed());
}

TEST(TattooBook, AFailedOrUnpaidPageVideoLeavesThePageClosedWithTimeAndSoundBack) {
    // Two ways to end without a reward: the video never appears, or the player closes it too soon.
    for (bool failDisplay : {true, false}) {
        SCOPED_TRACE(failDisplay ? "display failed" : "closed before its reward");
        EconomyScene game(ForBook(nullptr));
        Book book{game};
        const size_t handlersBefore = EconomyScene::RewardHandlers();
        book.Open();
        book.TurnTo(1);
        // Has to be set before the click, because the click is what asks for the display.
        if (failDisplay) game.ads().FailNextDisplay(engine::AdFormat::Rewarded);
        game.Click(book.view().unlockPageAdBtn);
        if (!failDisplay) {
            // Possible only while a video is showing, so the assertion also confirms that the
            // click started one.
            ASSERT_TRUE(game.ads().CloseRewardedEarly());
        }
        game.Frames(2);
        EXPECT_EQ(game.engine.time().timeScale, 1);
        // Starts at the muted level, so the check below needs a real value read from the mixer.
        float music = -80;
        ASSERT_TRUE(game.engine.Get<engine::AudioEngine>().mixer().GetFloat("Music", music));
        EXPECT_GT(music, -1);
        EXPECT_TRUE(book.Closed());
        // The key is absent, not merely 0: an unpaid video writes nothing.
        EXPECT_FALSE(game.store().HasKey("Page2"));
        // The reward handler has to go on failure as well, or the next video's reward could be
        // credited to this page.
        EXPECT_EQ(EconomyScene::RewardHandlers(), handlersBefore);
        EXPECT_TRUE(game.Analytics("rv_complete").empty());
    }
}

TEST(TattooBook, WithNoVideoReadyTheUnlockButtonOnlySendsItsClick) {
    Options options = ForBook(nullptr);
    // The scene starts with no video loaded.
    options.adsReady = false;
    EconomyScene game(options);
    Book book{game};
    book.Open();
    book.TurnTo(1);
    const size_t from = game.trace.size();
    game.Click(book.view().unlockPageAdBtn);
    EXPECT_EQ(game.Analytics("rv_click", from).size(), 1u);
    // The click is reported but no start, since nothing was shown.
    EXPECT_TRUE(game.Analytics("rv_start", from).empty());
    EXPECT_FALSE(game.ads().Showing().has_value());
    // Time must keep running: with no video there would be no closing event to start it again.
    EXPECT_EQ(game.engine.time().timeScale, 1);
}

TEST(TattooBook, ReplayingATattooMakesItTheNextRequestAndSendsItsLevel) {
    // 30 stars are above the 20 that page index 1 asks for, so its cells can be pressed.
    EconomyScene game(ForBook([](engine::KeyValueStore& s) { s.SetInt("TotalStars", 30); }));
    Book book{game};
    // The fourth tattoo of the second page, matching SelectedLevel 3 and SelectedGroup 1 below.
    const std::string replayed = book.Names(1)[3];
    // A saved two-star result makes this a replay and not a first attempt.
    game.store().SetInt(replayed, 2);
    book.Open();
    book.TurnTo(1);
    const size_t from = game.trace.size();
    game.Click(book.Cell(3).button);
    auto replays = game.Analytics("Level Replay", from);
    ASSERT_EQ(replays.size(), 1u);
    EXPECT_EQ(replays[0]["Level"]["value"], 18);
    EXPECT_EQ(replays[0]["Content ID"]["value"], replayed);
    // Choosing a tattoo closes the book without a separate press on the close button.
    EXPECT_FALSE(book.view().isOpen());
    auto messages = game.Messages(from);
    ASSERT_FALSE(messages.empty());
    // Exactly one reset: a second one would restart the customer that the replay has just set up.
    EXPECT_EQ(std::count(messages.begin(), messages.end(), "CharacterReset"), 1);
    EXPECT_EQ(GameManager::SelectedLevel, 3);
    EXPECT_EQ(GameManager::SelectedGroup, 1);
    EXPECT_FALSE(GameManager::doChange) << "the customer flow serves the replay once";
    // The waiting customer already asks for the chosen tattoo, so the selection went all the way
    // through.
    EXPECT_EQ(game.hub().characterManager->newTattooData.tattoo.Name(), replayed);
    // The group is saved too, not only held in memory.
    EXPECT_EQ(game.store().GetInt("CurGroup", -1), 1);
}

TEST(TattooBook, TheBackKeyAndTheCloseButtonCloseTheBook) {
    EconomyScene game(ForBook(nullptr));
    Book book{game};
    book.Open();
    ASSERT_TRUE(book.view().isOpen());
    game.engine.input().QueueKey(engine::Key::Escape);
    // The key is only queued above and is handled in a later frame; the rest of the 20 frames let
    // the closing finish.
    game.Frames(20);
    EXPECT_FALSE(book.view().isOpen());
    // The background is checked separately from the open flag, because it must be gone as well
    // once the book has closed.
    EXPECT_FALSE(book.view().bg->activeSelf());
    book.Open();
    // The background has to come back on reopening, or the close button test below would pass
    // without closing anything.
    EXPECT_TRUE(book.view().bg->activeSelf());
    game.Click(book.view().closeBtn);
    game.Frames(20);
    EXPECT_FALSE(book.view().bg->activeSelf());
}

TEST(TattooBook, OnlyThePageOnScreenKeepsItsPicturesLoadedNeverThoseOfTheTattooBeingDrawn) {
    EconomyScene game(ForBook([](engine::KeyValueStore& s) { s.SetInt("TotalStars", 500); }));
    Book book{game};
    engine::Resources& resources = game.engine.Get<engine::Resources>();
    // The tattoo being drawn is the second of page 0: the book must keep its pictures.
    TattooData drawn = book.config().tattoos[0].tattoos[1].dataConfig.Data();
    // The pictures are loaded before the selection is announced, so all three are in the cache
    // when the book learns what it must keep.
    for (DynamicSprite* picture : {&drawn.tattoo, &drawn.outline, &drawn.mask}) picture->Load();
    GameEvents::Publish(GameEvents::TattooSelected{1, drawn});
    // Tattoo, outline and mask all count as held, whereas a page shown in the book is expected to
    // load the tattoo picture alone.
    const std::set<std::string> held = {drawn.tattoo.ResourcePath(), drawn.outline.ResourcePath(),
                                        drawn.mask.ResourcePath()};
    auto tattooPictures = [&resources] {
        std::set<std::string> out;
        // The cache holds textures of the whole scene. rfind with position 0 is a prefix test,
        // used here to keep tattoo pictures and skip the onboarding ones.
        for (const std::string& path : resources.CachedTextures())
            if (path.rfind("Tattoos/", 0) == 0 && path.rfind("Tattoos/Onboarding", 0) != 0)
                out.insert(path);
        return out;
    };
    auto expectOnly = [&](bool seasonal, int page) {
        SCOPED_TRACE((seasonal ? "seasonal page " : "regular page ") + std::to_string(page));
        // Starts from the held pictures. On page 0 the drawn tattoo is also on the page, and the
        // set merges the two entries.
        std::set<std::string> want = held;
        const auto& groups = seasonal ? book.config().seasonTattoos : book.config().tattoos;
        for (const ArrayElement& e : groups[static_cast<size_t>(page)].tattoos)
            want.insert(e.dataConfig.Data().tattoo.ResourcePath());
        // Compares the sets exactly, so both a picture left over from another page and one still
        // missing fail the check.
        EXPECT_EQ(tattooPictures(), want);
    };
    // The cells take the page's pictures over the frames after a turn, a few a frame.
    auto settle = [&] {
        // Rounds 15 divided by the pictures per frame up, then adds one frame. At 4 a frame, for
        // example, this is 1 + 18 / 4 = 5 in integer division.
        const int frames = 1 + (15 + TattooBookController::picturesPerFrame - 1) /
                               TattooBookController::picturesPerFrame;
        game.Frames(frames);
        EXPECT_TRUE(book.controller().PicturesShown());
        for (int i = 0; i < 15; ++i)
            if (book.Cell(i).gameObject().activeSelf()) {
                // Hidden cells are skipped; a cell on screen must have received its picture by
                // now.
                EXPECT_NE(book.Cell(i).tattoo->sprite, nullptr) << "cell " << i;
            }
    };
    book.Open();
    settle();
    // Goes forward through all six pages, so each turn has to release the page before it.
    for (int page = 0; page < 6; ++page) {
        book.TurnTo(page);
        settle();
        expectOnly(false, page);
    }
    // Goes back as well, starting at 4 because page 5 is on screen, to cover releasing a later
    // page and loading an earlier one again.
    for (int page = 4; page >= 0; --page) {
        book.TurnTo(page);
        settle();
        expectOnly(false, page);
    }
    // Changing tabs must release pictures just as turning a page does.
    game.Click(book.view().seasonBtn);
    settle();
    expectOnly(true, 0);
    game.Click(book.view().tattooBtn);
    settle();
    expectOnly(false, 0);
    // A page left before its pictures arrived keeps none of them.
    book.TurnTo(1);
    // A single frame is meant to leave the page partly loaded, with some of its pictures still on
    // their way.
    game.Frames(1);
    book.TurnTo(2);
    settle();
    expectOnly(false, 2);
    // The cache check alone would miss a picture that was requested but not yet used, so the
    // prefetch state of the abandoned page is checked too.
    for (const ArrayElement& e : book.config().tattoos[1].tattoos)
        EXPECT_FALSE(resources.IsPrefetched(e.dataConfig.Data().tattoo.ResourcePath()));
    // A replay closes the book and releases its page.
    book.TurnTo(3);
    book.controller().Hide();
    // Checked with no frame in between, so Hide itself has to release the page, including pictures
    // that had not arrived yet. The tattoo being drawn keeps its three.
    EXPECT_EQ(tattooPictures(), held);
}
