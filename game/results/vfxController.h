#pragma once
// Chooses the effects of a star row: which star image and which of its variants is made,
// which background effect goes behind it (0: none), and how many stars the row created last
// (starFxController::myStarFxController) reveals. Each Changed... stores its value and plays
// the choice at once: every object tagged "Effects" is removed (at the end of the frame) and
// the chosen ones are made. A scene with more than one row names the one to set in starRow;
// the class-wide latest row is only right while a single row was ever created.
//
// A template makes one copy of its effect in the scene, tagged "Effects", and returns it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class starFxController;

class vfxController : public engine::Component {
public:
    using EffectTemplate = std::function<engine::GameObject&()>;

    // One array per star image, each with that image's variants.
    std::vector<EffectTemplate> starFx01Templates;
    std::vector<EffectTemplate> starFx02Templates;
    std::vector<EffectTemplate> starFx03Templates;
    std::vector<EffectTemplate> starFx04Templates;
    std::vector<EffectTemplate> starFx05Templates;
    // The effects removed by the last play; cleared once they are marked, since they go at the
    // end of that frame.
    std::vector<engine::GameObject*> DesStarFxObjs;
    // Index 0 means no background effect.
    std::vector<EffectTemplate> bgFxTemplates;
    int currentStarImage = 0;
    int currentStarFx = 0;
    int currentLevel = 3;
    int currentBgFx = 1;
    // The row whose count is set; none: starFxController::myStarFxController.
    starFxController* starRow = nullptr;

    void ChangedStarImage(int i);
    void ChangedStarFX(int i);
    void ChangedLevel(int i);
    void ChangedBgFx(int i);
    void PlayStarFX();

protected:
    void Start() override;
};
