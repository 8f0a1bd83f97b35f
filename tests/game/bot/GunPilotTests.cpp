/*
 * Runs strokes through Play, which turns the pilot's pointer actions into canvas frames, and
 * judges the drawing by its score and the number of fills started. A small synthetic tattoo serves
 * the hand-written strokes; the catalogue suite repeats the run with planned strokes for each
 * built tattoo.
 */
#include <gtest/gtest.h>

#include "BotTestSupport.h"

namespace {

using namespace bottest;

TEST(GunPilot, MapsCanvasPixelsToTheScreenPointTheCanvasTurnsBackIntoThem) {
    const Penwork::DrawingScene scene = Screen();
    bot::CanvasMapping mapping(scene, 0, 1.25f, 512, 512);
    for (Vec2 pixel : {Vec2{3, 3}, Vec2{256, 256}, Vec2{500, 17}, Vec2{40, 480}}) {
        Vec3 world = scene.screenToWorld(mapping.ScreenForPixel(pixel));
        // The gun paints 1.25 units above the finger, so that offset is added back before asking
        // the canvas for the pixel.
        Vec2 d{world.x, world.y + 1.25f};
        EXPECT_EQ(scene.canvas.WorldToPixelCoordinates(d, 512, 512), pixel);
    }
}

// A 64 x 64 tattoo: a red square with a black bar across it.
CatalogueTattoo SmallTattoo() {
    CatalogueTattoo t{"square", PixelLayer(64, 64), PixelLayer(64, 64)};
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x) {
            // Rows 30 to 35 form the bar, with its own mask colour so that it is a separate region
            // from the red.
            bool bar = y >= 30 && y < 36;
            t.tattoo.At(x, y) =
                bar ? engine::Color32{0, 0, 0, 255} : engine::Color32{255, 0, 0, 255};
            t.mask.At(x, y) = bar ? Penwork::MASK_COLORS[1] : Penwork::MASK_COLORS[0];
        }
    return t;
}

TEST(GunPilot, LeadsTheGunAlongAStrokeSoTheCanvasPaintsExactlyItsPoints) {
    CatalogueTattoo t = SmallTattoo();
    bot::StrokePlan plan;
    plan.passes.push_back({2, 5, {bot::PlanStroke{{{20, 20}, {40, 20}, {40, 26}}}}});
    Played played = Play(t, plan);
    // Painting the same stroke straight into a canvas gives the same pixels.
    Penwork::Canvas direct(64, 64);
    direct.SetMask(t.mask);
    const engine::Color red = game::CompletitionChecker::availableColors[2];
    for (Vec2 p : plan.passes[0].strokes[0].points) direct.PenBrush(p, red, 5);
    direct.ApplyLayer2();
    // The release adds one more dab at the last point, one wider than the pen (5 + 1), committed
    // separately after the stroke.
    direct.MarkDab({40, 26}, 6, red);
    direct.ApplyLayer2();
    // Rules out a match between two drawings that both score nothing.
    EXPECT_GT(played.score, 0.0f);
    EXPECT_EQ(played.score, ScoreFraction(t.tattoo, direct.layer1()));
}

TEST(GunPilot, HoldsStillWithTheLargeNeedleOnlyWhereThePlanAsksForAFill) {
    CatalogueTattoo t = SmallTattoo();
    bot::StrokePlan plan;
    bot::PlanStroke sweep{{{24, 24}, {40, 24}, {40, 40}, {24, 40}}};
    bot::PlanStroke hold{{{32, 32}}, true, 0.5f};
    plan.passes.push_back({0, 20, {sweep}});
    EXPECT_EQ(Play(t, plan).fills, 0);
    // The sweep stays in the plan, so a total of one also shows that moving with the same width
    // still starts no fill.
    plan.passes.push_back({2, 20, {hold}});
    EXPECT_EQ(Play(t, plan).fills, 1);
}

class EveryTattoo : public CatalogueFixture {};

TEST_F(EveryTattoo, PlayedThroughTheCanvasFrameByFrameEarnsThreeStarsWithoutAStrayFill) {
    ASSERT_GE(tattoos.size(), 2u);
    for (const CatalogueTattoo& t : tattoos) {
        // A new generator for each tattoo keeps its plan independent of the tattoos before it.
        engine::Random random(3);
        Played played = Play(t, bot::StrokePlanner{}.Plan(t.tattoo, 1.0f, random));
        EXPECT_GE(played.score, 0.9f) << t.name;
        EXPECT_EQ(played.fills, 0) << t.name;
    }
}

}  // namespace
