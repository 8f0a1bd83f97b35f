/*
 * Marks the effects of the previous choice for removal, makes those of the current one and hands
 * the star count to a row. The setters store their value unchecked; PlayStarFX tests the effect
 * indices just before using them.
 */
#include "game/results/vfxController.h"

#include "engine/core/Contract.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/results/starFxController.h"

namespace {

constexpr const char* effectsTag = "Effects";

}  // namespace

void vfxController::Start() {
    currentStarImage = 0;
    currentStarFx = 0;
    currentLevel = 3;
    currentBgFx = 1;
}

void vfxController::ChangedStarImage(int i) {
    currentStarImage = i;
    PlayStarFX();
}

void vfxController::ChangedStarFX(int i) {
    currentStarFx = i;
    PlayStarFX();
}

void vfxController::ChangedLevel(int i) {
    currentLevel = i;
    PlayStarFX();
}

void vfxController::ChangedBgFx(int i) {
    currentBgFx = i;
    PlayStarFX();
}

void vfxController::PlayStarFX() {
    engine::Scene& here = scene();
    // Collected first and destroyed in a second loop, so the scene's list is not changed while it
    // is walked.
    DesStarFxObjs.clear();
    for (const auto& object : here.Objects())
        if (object && object->tag == effectsTag && !object->destroyed()) DesStarFxObjs.push_back(object.get());
    for (engine::GameObject* object : DesStarFxObjs) here.Destroy(*object);
    DesStarFxObjs.clear();

    // Zero is tested first, so slot 0 is not called. With two templates, 1 is the only other value
    // that passes.
    if (currentBgFx != 0 &&
        VR_ASSERT(currentBgFx > 0 && currentBgFx < static_cast<int>(bgFxTemplates.size()),
                  "the background effect is one of the templates"))
        bgFxTemplates[static_cast<size_t>(currentBgFx)]();

    const std::vector<EffectTemplate>* chosen = nullptr;
    // A number outside 0 to 4 returns after the background is made, and the row keeps its former
    // count.
    switch (currentStarImage) {
        case 0: chosen = &starFx01Templates; break;
        case 1: chosen = &starFx02Templates; break;
        case 2: chosen = &starFx03Templates; break;
        case 3: chosen = &starFx04Templates; break;
        case 4: chosen = &starFx05Templates; break;
        default: return;
    }
    // A variant out of range skips the star effect, but the count below is still set.
    if (VR_ASSERT(currentStarFx >= 0 && currentStarFx < static_cast<int>(chosen->size()),
                  "the star effect is one of its image's templates"))
        (*chosen)[static_cast<size_t>(currentStarFx)]();
    starFxController* row = starRow ? starRow : starFxController::myStarFxController;
    if (VR_ASSERT(row, "a star row exists to reveal the stars")) row->ea = currentLevel;
}
