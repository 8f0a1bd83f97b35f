// The ink symbols: one shape an ink, the same shape on the buttons and in the regions'
// pattern, and the pattern only where a region's ink is.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "game/base/SaveKeys.h"
#include "game/drawing/InkSymbolMarks.h"
#include "game/drawing/InkSymbols.h"
#include "game/drawing/InkSymbolsOverlay.h"
#include "game/scoring/CompletitionChecker.h"
#include "tests/game/scoring/Picture.h"
#include "tests/game/setup/InProcessGame.h"

namespace {

using engine::Color32;
using game::scoringtest::Picture;

// Expected colours come from the checker's own palette, so the tests follow a palette change
// without edits here.
Color32 Ink(int k) { return game::CompletitionChecker::availableColors[k].To32(); }

// Probes both sides of each limit: green 25 above ink 9 is still ink 9 and 26 above is no ink,
// which InkOf reports as -1.
TEST(InkSymbols, EachInkOfAPictureIsKnownWithinTheCheckersTolerance) {
    struct Case {
        Color32 colour;
        int ink;
    };
    Color32 nudged = Ink(9);
    // The sum is cast back to eight bits, so these two cases need ink 9's green to be at most 229;
    // at 230, adding 26 would wrap to 0.
    nudged.g = static_cast<uint8_t>(nudged.g + 25);
    Color32 tooFar = Ink(9);
    tooFar.g = static_cast<uint8_t>(tooFar.g + 26);
    Color32 faint = Ink(2);
    // An alpha of 229 out of 255 is about 0.898, already too faint to count although the colour
    // itself is exact.
    faint.a = 229;
    const Case cases[] = {{Ink(0), 0},  {Ink(6), 6}, {Ink(11), 11},           {nudged, 9},
                          {tooFar, -1}, {faint, -1}, {{10, 200, 90, 255}, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(InkSymbols::InkOf(c.colour), c.ink)
            << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b) << ","
            << int(c.colour.a);
}

TEST(InkSymbols, ARegionCarriesItsOwnInksSymbolAndNothingElseDoes) {
    // Two regions side by side, red and green, on a clear picture.
    constexpr int cell = 32;
    Picture tattoo(128, 64);
    tattoo.Fill(0, 0, 64, 64, Ink(2));
    tattoo.Fill(64, 0, 128, 64, Ink(6));
    // Cuts a corner out of the green region, x from 100 and y from 40. The loop below asks InkOf
    // about every pixel, so the cut needs no case of its own.
    tattoo.Fill(100, 40, 128, 64, {});
    std::vector<Color32> pattern = InkSymbols::PatternOver(tattoo.View(), cell);
    // Must stop the test on failure, since the loop indexes the pattern row by row with the
    // picture's width of 128.
    ASSERT_EQ(pattern.size(), tattoo.pixels.size());
    int marked[2] = {0, 0};
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 128; ++x) {
            const Color32 p = pattern[x + y * 128];
            const int ink = InkSymbols::InkOf(tattoo.At(x, y));
            // The ink test comes first so that PatternOn is not asked about ink -1.
            const bool expected = ink >= 0 && InkSymbols::PatternOn(ink, x, y, cell);
            ASSERT_EQ(p.a != 0, expected) << x << "," << y;
            if (!expected) continue;
            // Faint, in the colour that stands out on the ink.
            EXPECT_LT(p.a, 160);
            const Color32 mark = InkSymbols::MarkColour(ink);
            EXPECT_EQ(p.r, mark.r);
            // Only inks 2 and 6 were painted, so anything that is not 2 belongs to the second
            // counter.
            ++marked[ink == 2 ? 0 : 1];
        }
    }
    // Without these two counts, a PatternOn that is false everywhere would agree with an empty
    // pattern and pass.
    EXPECT_GT(marked[0], 0);
    EXPECT_GT(marked[1], 0);
}

TEST(InkSymbols, TheButtonsSymbolIsThePatternsShape) {
    // A pattern cell holds the symbol at a smaller size: sampled at the same points, the
    // button picture and the cell agree.
    constexpr int cell = 80;
    // With a cell of 80, half is 24: the picture is 48 pixels a side and the symbol's box runs
    // from 16 to 63 in the cell.
    constexpr float half = cell * 0.3f;
    for (int ink = 0; ink < InkSymbols::count; ++ink) {
        const int side = 2 * static_cast<int>(half);
        std::vector<Color32> picture = InkSymbols::SymbolPicture(ink, side, {0, 0, 0, 255});
        int agree = 0, total = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // Cell (0, 0) is not shifted; its symbol's box starts at cell / 2 - half.
                const int px = static_cast<int>(cell / 2 - half) + x;
                const int py = static_cast<int>(cell / 2 - half) + y;
                // Reduces the picture's alpha to on or off, cut at half, to compare it with
                // PatternOn's yes or no.
                const bool onButton = picture[x + y * side].a >= 128;
                agree += onButton == InkSymbols::PatternOn(ink, px, py, cell);
                ++total;
            }
        // Of 48 * 48 = 2304 samples, at least 2073 must agree, which leaves room for differences
        // along the edges.
        EXPECT_GE(agree, total * 9 / 10) << "ink " << ink;
    }
}

// Samples each symbol on a 32 by 32 grid and compares every pair once. Pixel centres map into -1
// to 1, so x = 0 gives -0.96875 and x = 31 gives 0.96875.
TEST(InkSymbols, NoTwoInksShareASymbol) {
    constexpr int side = 32;
    std::vector<std::vector<bool>> shapes;
    for (int ink = 0; ink < InkSymbols::count; ++ink) {
        std::vector<bool> shape;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                shape.push_back(
                    InkSymbols::Covers(ink, (x + 0.5f) / side * 2 - 1, (y + 0.5f) / side * 2 - 1));
        shapes.push_back(shape);
    }
    for (int i = 0; i < InkSymbols::count; ++i) {
        int covered = 0;
        for (bool on : shapes[i]) covered += on;
        // More than 128 of the 1024 samples must be covered; two nearly empty shapes would
        // otherwise be hard to tell apart.
        EXPECT_GT(covered, side * side / 8) << "ink " << i << " has almost no symbol";
        for (int j = i + 1; j < InkSymbols::count; ++j) {
            int differ = 0;
            for (int k = 0; k < side * side; ++k) differ += shapes[i][k] != shapes[j][k];
            // The integer division makes this at least 102 differing samples out of 1024.
            EXPECT_GE(differ, side * side / 10) << "inks " << i << " and " << j;
        }
    }
    // Indexes just outside the inks cover nothing, even at the centre; -1 is what InkOf gives for
    // an unknown colour.
    EXPECT_FALSE(InkSymbols::Covers(12, 0, 0));
    EXPECT_FALSE(InkSymbols::Covers(-1, 0, 0));
}

// The overlay shows its pattern, just above the picture it follows and of that picture's size.
void ExpectPatternShown(InkSymbolsOverlay& overlay) {
    engine::SpriteRenderer* renderer = overlay.Renderer();
    // A failed ASSERT leaves only this helper; the calling test is marked failed but carries on.
    // The null check has to precede the sprite's use below.
    ASSERT_TRUE(renderer->enabled());
    ASSERT_NE(renderer->sprite, nullptr);
    EXPECT_EQ(renderer->sortingOrder, overlay.follow->sortingOrder + 1);
    const engine::Texture& pattern = *renderer->sprite->texture;
    EXPECT_EQ(pattern.width(), overlay.follow->sprite->texture->width());
    int marked = 0;
    for (const Color32& p : pattern.GetPixels32()) marked += p.a != 0;
    EXPECT_GT(marked, 0);
}

// Switches the stored setting on and off in a running game, first for the bubble and then for the
// drawing screen, with the same scene serving both.
TEST(InkSymbols, TheSettingShowsTheSymbolsOnTheButtonsTheBubbleAndTheOutlineAndHidesThem) {
    gametest::InProcessGame game("Game", [](gametest::InProcessGame& g) { g.StartAds(); });
    ASSERT_TRUE(game.ready);
    ASSERT_EQ(game.Play("kv set LvlDone int 4\n"
                        "kv set ConsentDialogDisplayed int 1\n"
                        "until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10\n"
                        "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\n"
                        "wait 3.4\n"),
              0)
        << game.errors;
    engine::Scene& scene = *game.engine.scenes().current();
    // The customer seated, the wanted tattoo in the bubble.
    auto* bubble = scene.FindFirstWhere<InkSymbolsOverlay>([](const InkSymbolsOverlay& o) {
        return o.tattooRenderer != nullptr && o.gameObject().activeInHierarchy();
    });
    ASSERT_NE(bubble, nullptr);
    // Off by default, and stored under a key of its own.
    EXPECT_FALSE(SaveKeys::InkSymbols.Exists(game.store()));
    EXPECT_FALSE(bubble->Renderer()->enabled());
    SaveKeys::InkSymbols.Write(game.store(), 1);
    // The checks come a frame after the write, giving the overlay a chance to pick up the new
    // value.
    game.Frames(1);
    ExpectPatternShown(*bubble);
    SaveKeys::InkSymbols.Write(game.store(), 0);
    game.Frames(1);
    EXPECT_FALSE(bubble->Renderer()->enabled());

    ASSERT_EQ(game.Play("until active Canvas/DrawingScreen 15\nwait 1\n"), 0) << game.errors;
    auto* outline = scene.FindFirstWhere<InkSymbolsOverlay>(
        [](const InkSymbolsOverlay& o) { return o.tattooImage != nullptr; });
    auto* marks = scene.FindFirst<InkSymbolMarks>();
    ASSERT_NE(outline, nullptr);
    ASSERT_NE(marks, nullptr);
    // Guards the fixed indexes 0 and 11 used below.
    ASSERT_EQ(marks->marks.size(), 12u);
    // The colour panel open, as the colour tool opens it.
    marks->gameObject().SetActive(true);
    game.Frames(1);
    // Here the key exists and holds 0, whereas the bubble's first check had no key at all; both
    // must mean off.
    EXPECT_FALSE(outline->Renderer()->enabled());
    EXPECT_FALSE(marks->marks[0]->activeSelf());

    SaveKeys::InkSymbols.Write(game.store(), 1);
    game.Frames(1);
    ExpectPatternShown(*outline);
    for (engine::GameObject* mark : marks->marks) EXPECT_TRUE(mark->activeSelf());

    SaveKeys::InkSymbols.Write(game.store(), 0);
    game.Frames(1);
    EXPECT_FALSE(outline->Renderer()->enabled());
    EXPECT_FALSE(marks->marks[11]->activeSelf());
}

}  // namespace
