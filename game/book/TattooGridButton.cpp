/*
 * Dresses one grid cell for a tattoo and turns a press on it into a replay. Initialize resets the
 * look and wires the press, while ShowPicture and ClearPicture swap only the picture. OnClick
 * reads the indices and name stored by those calls, so they must describe the cell before it can
 * be pressed.
 */
#include "game/book/TattooGridButton.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/Shown.h"
#include "game/book/TattooBookController.h"
#include "game/services/SDKInitializer.h"

void TattooGridButton::SetBackground(const std::shared_ptr<engine::Sprite>& look) {
    if (bg) bg->sprite = look;
}

void TattooGridButton::Initialize(bool enabled, bool current, int stars,
                                  std::shared_ptr<engine::Sprite> sprite, int tattooIndex,
                                  int groupIndex) {
    SetBackground(locked);
    if (!enabled) {
        SetShown(active, false);
        SetShown(disable, true);
        if (button) button->interactable = false;
        return;
    }
    for (engine::GameObject* star : {star1, star2, star3}) SetShown(star, false);
    if (button) button->interactable = true;
    SetShown(active, true);
    SetShown(disable, false);
    // Read before the move below empties the pointer; a null sprite leaves the name empty until
    // ShowPicture supplies it.
    tattooName = sprite ? sprite->name : std::string();
    if (tattoo) tattoo->sprite = std::move(sprite);
    if (current) SetBackground(selected);
    // Negative stars mean not completed, so 0 still earns the passed background.
    if (stars >= 0) {
        SetBackground(passed);
        SetShown(star1, stars >= 1);
        SetShown(star2, stars >= 2);
        SetShown(star3, stars >= 3);
    }
    this->tattooIndex = tattooIndex;
    this->groupIndex = groupIndex;
    pressHandlers.Clear();
    if (button) button->onClick.Connect(pressHandlers, [this] { OnClick(); });
}

void TattooGridButton::ShowPicture(std::shared_ptr<engine::Sprite> sprite,
                                   const std::string& name) {
    tattooName = name;
    if (tattoo) tattoo->sprite = std::move(sprite);
}

void TattooGridButton::ClearPicture() {
    // Drops only this cell's reference; the name stays for analytics.
    if (tattoo) tattoo->sprite.reset();
}

void TattooGridButton::OnClick() {
    GameManager::SelectedLevel = tattooIndex;
    GameManager::SelectedGroup = groupIndex;
    GameManager::doChange = true;
    // The level sent counts across pages: index 4 in group 2 gives 4 + 15 * 2 = 34.
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent(
            "Level Replay",
            {{"Level", tattooIndex + TattooBookController::pageSize * groupIndex},
             {"Content ID", tattooName}},
            true);
    if (controller) controller->Hide();
    // Published last, once the selection is already stored.
    GameEvents::Publish(GameEvents::CharacterReset{});
}
