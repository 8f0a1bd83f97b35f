// The curved caption, the star row and the choice of star effects, in a small scene each.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextMesh.h"
#include "game/FrameStep.h"
#include "game/results/CurvedText.h"
#include "game/results/starFxController.h"
#include "game/results/vfxController.h"

namespace {

using gametest::kStep;

// Builds one scene from a callback and runs its first frame inside the constructor, so pointers
// the callback fills are ready when it returns. The registered lambda keeps this, so the object
// must stay where it was made.
struct SmallScene {
    engine::Engine engine;
    engine::Scene* scene = nullptr;

    explicit SmallScene(std::function<void(engine::Scene&)> build) {
        engine.scenes().AddToBuild("Test", [this, build](engine::Scene& s) {
            scene = &s;
            build(s);
        });
        engine.scenes().LoadScene("Test");
        engine.Step(kStep);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
};

// Holds plain pointers into the scene, which owns the objects. They are null until Build runs and
// are good only while the SmallScene lives.
struct Caption {
    engine::ui::Label* label = nullptr;
    CurvedText* curve = nullptr;

    void Build(engine::Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::RectTransform>();
        canvas.AddComponent<engine::ui::Canvas>();
        auto& object = s.CreateObject("Caption", &canvas);
        auto& rect = object.AddComponent<engine::ui::RectTransform>();
        // The flat reference mesh in the arch test is laid out with this same size; the two must
        // match or the comparison means nothing.
        rect.sizeDelta = {1000, 130};
        label = &object.AddComponent<engine::ui::Label>();
        label->text = "Great job!";
        label->fontSize = 100;
        label->wrap = false;
        label->alignment = engine::ui::TextAlignment::MiddleCenter;
        curve = &object.AddComponent<CurvedText>();
    }
    // Returns a copy, so a result kept by a test does not change when the text is bent again.
    std::vector<std::array<engine::Vec2, 4>> quads() const { return label->characterVertices; }
};

// Corners 0 and 3 are the two ends of the character's lower edge. Averaging them cancels the tilt:
// ends at 12 and 8 over a flat edge at 0 give a lift of 10.
float Lift(const std::array<engine::Vec2, 4>& bent, const std::array<engine::Vec2, 4>& flat) {
    return (bent[0].y + bent[3].y) / 2 - (flat[0].y + flat[3].y) / 2;
}

}  // namespace

TEST(CurvedText, AnArchLiftsTheMiddleOfTheCaptionAndTurnsItsEndsAlongTheSlope) {
    Caption c;
    SmallScene game([&c](engine::Scene& s) {
        c.Build(s);
        // The arch peaks at 1 in the middle, which the scale of 40 turns into a rise of 40; hence
        // the bounds of more than 30 near the middle and less than 8 at the ends.
        c.curve->VertexCurve = engine::AnimationCurve{{{0, 0}, {0.5f, 1}, {1, 0}}};
        c.curve->CurveScale = 40;
    });
    game.Frames(2);
    const auto bent = c.quads();
    const engine::ui::TextMesh flat = engine::ui::BuildTextMesh(*c.label, {1000, 130});
    ASSERT_EQ(bent.size(), flat.characters.size());
    // The space counts as a character too, so index 4 is the t before it and index 6 the j after
    // it.
    ASSERT_EQ(bent.size(), 10u);
    // "Great job!": the first and last characters stay near the line, the middle ones rise.
    EXPECT_LT(Lift(bent.front(), flat.characters.front().vertices), 8);
    EXPECT_LT(Lift(bent.back(), flat.characters.back().vertices), 8);
    EXPECT_GT(Lift(bent[4], flat.characters[4].vertices), 30);
    EXPECT_GT(Lift(bent[6], flat.characters[6].vertices), 30);
    // Rising on the left, the first character's baseline tilts up to the right; falling on the
    // right, the last one's tilts down.
    EXPECT_GT(bent[1][3].y - bent[1][0].y, 1);
    // Index 8 is the b, one in from the end: the curve is flat at its outer keys, so the slope
    // shows better here than on the last character.
    EXPECT_LT(bent[8][3].y - bent[8][0].y, -1);
    // A space stays where it was laid out.
    EXPECT_EQ(bent[5][0].x, flat.characters[5].vertices[0].x);
}

TEST(CurvedText, OnlyTheTextTheScaleOrTheSecondKeyRebendIt) {
    Caption c;
    SmallScene game([&c](engine::Scene& s) { c.Build(s); });
    game.Frames(3);
    const auto first = c.quads();
    ASSERT_FALSE(first.empty());

    // Needs a default curve of at least three keys. This check comes before the scale is touched,
    // because a rebend for another reason would move the text and hide the result.
    c.curve->VertexCurve.keys[2].value = 5;
    game.Frames(3);
    EXPECT_EQ(c.quads(), first) << "the third key alone does not rebend the text";

    c.curve->CurveScale = 3;
    game.Frames(3);
    // A new baseline, so that the next difference can come only from the second key.
    const auto scaled = c.quads();
    EXPECT_NE(scaled, first);

    c.curve->VertexCurve.keys[1].value = 1;
    game.Frames(3);
    EXPECT_NE(c.quads(), scaled) << "the second key rebends it";

    c.label->text = "Perfect!";
    game.Frames(3);
    EXPECT_EQ(c.quads().size(), 8u);
}

TEST(CurvedText, FlatTangentsEaseBetweenKeysAndTheEndsHoldOutsideThem) {
    const engine::AnimationCurve curve{{{0, 0}, {0.5f, 1}, {1, 0}}};
    EXPECT_FLOAT_EQ(CurvedText::Evaluate(curve, -1), 0);
    EXPECT_FLOAT_EQ(CurvedText::Evaluate(curve, 2), 0);
    EXPECT_FLOAT_EQ(CurvedText::Evaluate(curve, 0.5f), 1);
    // Halfway between two keys, easing and a straight line both give 0.5, so this point cannot
    // tell them apart.
    EXPECT_FLOAT_EQ(CurvedText::Evaluate(curve, 0.25f), 0.5f);
    // This point can: it lies a tenth of the way to the second key, where a straight line gives
    // 0.1 and a cubic with flat ends about 0.028.
    EXPECT_LT(CurvedText::Evaluate(curve, 0.05f), 0.05f) << "flat at the key, not linear";
    const engine::AnimationCurve copy = CurvedText::CopyAnimationCurve(curve);
    EXPECT_EQ(copy.keys.size(), 3u);
    EXPECT_EQ(copy.keys[1].value, 1);
}

namespace {

struct Row {
    starFxController* row = nullptr;
    std::vector<engine::GameObject*> stars;

    // The count is how many stars exist and ea how many the row is to show, so a row of three can
    // be asked for none.
    void Build(engine::Scene& s, int count, int ea, float delay) {
        auto& holder = s.CreateObject("Row");
        for (int i = 0; i < count; ++i) stars.push_back(&s.CreateObject("Star", &holder));
        row = &holder.AddComponent<starFxController>();
        row->starFX = stars;
        row->ea = ea;
        row->delay = delay;
    }
    int shown() const {
        int n = 0;
        // Adds up each star's own active flag, whatever the state of its parent.
        for (auto* s : stars) n += s->activeSelf();
        return n;
    }
};

}  // namespace

TEST(StarRow, ShowsOneStarEveryDelayAndEndsOneDelayAfterTheLast) {
    struct Case {
        const char* what;
        int ea;
        // Frames after the start, and how many stars show then and whether the row is done.
        std::vector<std::tuple<int, int, bool>> checks;
    };
    // A delay of 0.5 s is 30 frames, so stars are due at 30, 60 and 90 and the end at 120. The
    // checks sit a frame to either side, clear of rounding in the summed steps. Frame numbers must
    // rise within a case.
    const Case cases[] = {
        {"three stars, 0.5 s apart", 3, {{29, 0, false}, {31, 1, false}, {61, 2, false},
                                         {91, 3, false}, {121, 3, true}}},
        {"no star: complete after one delay", 0, {{29, 0, false}, {31, 0, true}, {200, 0, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Row r;
        SmallScene game([&r, &c](engine::Scene& s) { r.Build(s, 3, c.ea, 0.5f); });
        // The constructor of SmallScene has already run frame 1.
        int frame = 1;
        for (const auto& [at, shown, done] : c.checks) {
            game.Frames(at - frame);
            frame = at;
            EXPECT_EQ(r.shown(), shown) << "frame " << at;
            EXPECT_EQ(r.row->isEnd, done) << "frame " << at;
        }
    }
}

TEST(StarRow, ResetAndTheDownKeyHideTheStarsAndStartOver) {
    Row r;
    SmallScene game([&r](engine::Scene& s) { r.Build(s, 3, 3, 0.25f); });
    // At 0.25 s, or 15 frames, a star, the row ends at frame 60, so it is well finished by now.
    game.Frames(70);
    EXPECT_TRUE(r.row->isEnd);
    EXPECT_EQ(r.shown(), 3);
    game.engine.input().QueueKey(engine::Key::DownArrow);
    // Enough for the key to arrive and the row to reset, but too few for a first star at 15
    // frames.
    game.Frames(2);
    EXPECT_EQ(r.shown(), 0);
    EXPECT_FALSE(r.row->isEnd);
    EXPECT_EQ(r.row->currentEa, 0);
    // Makes 18 frames since the key was queued: past the first star's 15, short of the second's
    // 30.
    game.Frames(16);
    EXPECT_EQ(r.shown(), 1);
    EXPECT_EQ(starFxController::myStarFxController, r.row);
}

TEST(StarEffects, AStarImageOutsideTheFiveRemovesTheOldEffectsAndMakesOnlyTheBackground) {
    Row r;
    vfxController* effects = nullptr;
    engine::GameObject* holder = nullptr;
    std::vector<std::string> made;
    SmallScene game([&](engine::Scene& s) {
        r.Build(s, 3, 3, 0.25f);
        holder = &s.CreateObject("Effects");
        effects = &holder->AddComponent<vfxController>();
        auto maker = [&s, &made, holder](const char* name) {
            // The returned maker is called long after this build callback has ended, so it copies
            // the name and the holder pointer; the scene and the list it refers to live on.
            return [&s, &made, holder, name]() -> engine::GameObject& {
                made.push_back(name);
                auto& o = s.CreateObject(name, holder);
                o.tag = "Effects";
                return o;
            };
        };
        // The empty first entry is a background that makes nothing, which the last check of this
        // test relies on.
        effects->bgFxTemplates = {nullptr, maker("glow")};
        effects->starFx01Templates = {maker("gold")};
        effects->starFx02Templates = {maker("ice"), maker("ice burst")};
    });
    game.Frames(1);
    EXPECT_EQ(effects->currentLevel, 3);
    effects->ChangedStarFX(0);
    // Star image 0 draws from the first star list, and the glow shows that background 1 is the
    // current one.
    EXPECT_EQ(made, (std::vector<std::string>{"glow", "gold"}));
    game.Frames(1);

    made.clear();
    effects->ChangedLevel(2);
    EXPECT_EQ(r.row->ea, 2);
    game.Frames(1);
    made.clear();
    effects->ChangedStarImage(7);
    EXPECT_EQ(made, std::vector<std::string>{"glow"});
    game.Frames(1);
    int tagged = 0;
    // Entries in the scene's list can be empty, hence the test before the tag is read. The holder
    // shares the name but not the tag, so it is not counted.
    for (const auto& o : game.scene->Objects()) tagged += o && o->tag == "Effects";
    EXPECT_EQ(tagged, 1) << "only the new background effect is left";
    EXPECT_EQ(r.row->ea, 2) << "stopped before the count";

    made.clear();
    effects->currentStarImage = 1;
    effects->ChangedBgFx(0);
    // Background 0 has no template, and star image 1 draws from the second list, so its first
    // effect is made alone.
    EXPECT_EQ(made, std::vector<std::string>{"ice"});
}
