/*
 * Scores planned strokes by painting them straight onto a canvas, without the pilot or the frame
 * driver in between. DrawnScore makes a plan from a skill and a seed, Paint commits it stroke by
 * stroke, and the shared scorer compares the result with the tattoo.
 */
#include <gtest/gtest.h>

#include "BotTestSupport.h"

namespace {

using namespace bottest;
using Penwork::Canvas;

// Paints the plan the way the canvas paints a touch: the painting steps along the points, the
// commit at the release, then the release's slightly larger dab, committed by the next release.
void Paint(const bot::StrokePlan& plan, Canvas& canvas) {
    for (const bot::PlanPass& pass : plan.passes) {
        const engine::Color& colour =
            game::CompletitionChecker::availableColors[static_cast<size_t>(pass.colour)];
        for (const bot::PlanStroke& stroke : pass.strokes) {
            // Each stroke starts as a new touch, with no drag position carried over from the
            // stroke before.
            canvas.firstClick = true;
            canvas.previous_drag_position = {};
            for (engine::Vec2 p : stroke.points) canvas.PenBrush(p, colour, pass.width);
            canvas.ApplyLayer2();
            // Taking the last point requires that no stroke in the plan is empty.
            canvas.MarkDab(stroke.points.back(), pass.width + 1, colour);
            canvas.ApplyLayer2();
        }
    }
}

float DrawnScore(const CatalogueTattoo& t, float skill, uint64_t seed) {
    // Seeding on each call lets two calls with equal seeds differ in skill alone.
    engine::Random random(seed);
    bot::StrokePlan plan = bot::StrokePlanner{}.Plan(t.tattoo, skill, random);
    Canvas canvas(t.tattoo.width, t.tattoo.height);
    canvas.SetMask(t.mask);
    Paint(plan, canvas);
    return ScoreFraction(t.tattoo, canvas.layer1());
}

class CatalogueDrawing : public CatalogueFixture {};

TEST_F(CatalogueDrawing, EveryTattooDrawnAtFullSkillEarnsThreeStars) {
    ASSERT_GE(tattoos.size(), 2u);
    for (const CatalogueTattoo& t : tattoos) {
        ASSERT_EQ(t.tattoo.width, 512) << t.name;
        float score = DrawnScore(t, 1.0f, 7);
        EXPECT_GE(score, 0.9f) << t.name;
    }
}

TEST_F(CatalogueDrawing, AClumsyHandScoresClearlyLowerThanASteadyOne) {
    // The loop's step is the size divided by 5, so fewer than five tattoos would give a step of 0
    // and never end. Six give a step of 1; twenty give 4 and sample indices 0, 4, 8, 12 and 16.
    ASSERT_GE(tattoos.size(), 6u);
    for (size_t i = 0; i < tattoos.size(); i += tattoos.size() / 5) {
        const CatalogueTattoo& t = tattoos[i];
        float steady = DrawnScore(t, 1.0f, 11);
        float clumsy = DrawnScore(t, 0.3f, 11);
        EXPECT_LT(clumsy, steady - 0.2f) << t.name;
    }
}

TEST_F(CatalogueDrawing, TheSameSeedPlansTheSameClumsyDrawing) {
    // Two generators are needed, as a shared one would already have advanced when the second plan
    // starts.
    engine::Random first(5), second(5);
    bot::StrokePlan a = bot::StrokePlanner{}.Plan(tattoos.front().tattoo, 0.4f, first);
    bot::StrokePlan b = bot::StrokePlanner{}.Plan(tattoos.front().tattoo, 0.4f, second);
    // Equal sizes are asserted first because the loops index both plans by the first one's counts.
    ASSERT_EQ(a.passes.size(), b.passes.size());
    for (size_t p = 0; p < a.passes.size(); ++p) {
        ASSERT_EQ(a.passes[p].strokes.size(), b.passes[p].strokes.size());
        for (size_t s = 0; s < a.passes[p].strokes.size(); ++s)
            EXPECT_EQ(a.passes[p].strokes[s].points, b.passes[p].strokes[s].points);
    }
}

}  // namespace
