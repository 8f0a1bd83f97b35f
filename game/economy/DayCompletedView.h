#pragma once
// The day-end screen's controls, as the scene sets them; the logic is DayCompletedViewController's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Label;
}  // namespace engine::ui

class DayCompletedView : public engine::Component {
public:
    // The screen's two roots, shown and hidden together.
    engine::GameObject* bg = nullptr;
    engine::GameObject* bg2 = nullptr;
    // The day just finished.
    engine::ui::Label* dayText = nullptr;
    // Collects the tip jar by watching a rewarded ad.
    engine::ui::Button* collectBtn = nullptr;
    // The tip jar's amount.
    engine::ui::Label* collectText = nullptr;
    engine::ui::Button* cancelBtn = nullptr;
    // The player's cash.
    engine::ui::Label* moneyTxt = nullptr;
    // Other interface groups, faded out while the screen is up.
    std::vector<engine::ui::CanvasGroup*> groups;

    engine::ui::Label* DayText() const { return dayText; }
    engine::ui::Button* CollectBtn() const { return collectBtn; }
    engine::ui::Label* CollectText() const { return collectText; }
    engine::ui::Button* CancelBtn() const { return cancelBtn; }
    engine::ui::Label* MoneyTxt() const { return moneyTxt; }
    const std::vector<engine::ui::CanvasGroup*>& Groups() const { return groups; }

    void Show() { SetRoots(true); }
    void Hide() { SetRoots(false); }
    bool Showing() const { return bg && bg->activeSelf(); }

private:
    void SetRoots(bool on) {
        if (bg) bg->SetActive(on);
        if (bg2) bg2->SetActive(on);
    }
};
