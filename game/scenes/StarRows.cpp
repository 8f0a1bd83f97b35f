/*
 * Decorates a results screen that already exists, so it has to run after that screen's builder.
 * Captions get a curve component, and earned stars get a row of sparkles plus a component that
 * resets the row whenever the star's object is enabled. A missing screen, caption or star object
 * is skipped.
 */
#include "game/scenes/StarRows.h"

#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/results/CompleteToastView.h"
#include "game/results/CurvedText.h"
#include "game/results/starFxController.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/PopupBuilder.h"

namespace ui = engine::ui;
using engine::GameObject;
using engine::Vec2;

// Row is assigned only after the component has been added, so an enable before that finds null and
// does nothing.
void StarRowRestart::OnEnable() {
    if (row) row->Reset();
}

namespace {

// One arch over the caption's width: flat at both ends, highest in the middle.
void Arch(ui::Label* label) {
    if (!label) return;
    auto& curve = label->gameObject().AddComponent<CurvedText>();
    curve.VertexCurve = engine::AnimationCurve{{{0, 0}, {0.5f, 1}, {1, 0}}};
    curve.CurveScale = 46;
}

// Three sparkles round an earned star, lit one after another once the star shows.
void Twinkles(const PopupBuilder& b, GameObject* earned, float side) {
    if (!earned) return;
    const Vec2 spots[] = {{-0.42f, 0.36f}, {0.46f, 0.3f}, {0.05f, -0.5f}};
    const float sizes[] = {0.26f, 0.2f, 0.16f};
    auto& row = earned->AddComponent<starFxController>();
    for (int i = 0; i < 3; ++i) {
        // Spots and sizes are fractions of side: at 230 the first sparkle sits at (-96.6, 82.8)
        // and is 59.8 wide.
        GameObject& spark =
            b.Node(*earned, "Twinkle", spots[i] * side, Vec2{sizes[i], sizes[i]} * side);
        b.Picture(spark, "UI/star_filled").color = engine::Color(1, 0.98f, 0.85f, 0.95f);
        spark.SetActive(false);
        row.starFX.push_back(&spark);
    }
    // Equals the number of sparkles pushed above; change the two together.
    row.ea = 3;
    row.delay = 0.12f;
    earned->AddComponent<StarRowRestart>().row = &row;
}

}  // namespace

void AddResultsFlourishes(GameSceneParts& parts) {
    CompleteToastView* view = parts.completeToastView;
    if (!view) return;
    for (ui::Label* label :
         {view->text0Star, view->text1Star, view->text2Star, view->text3Star, view->textPerfect})
        Arch(label);
    PopupBuilder b(parts);
    Twinkles(b, view->star1.starParticle, 230);
    Twinkles(b, view->star2.starParticle, 270);
    Twinkles(b, view->star3.starParticle, 230);
}
