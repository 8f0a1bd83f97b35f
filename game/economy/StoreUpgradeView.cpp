/*
 * Applies the window's state to whichever controls are set; cost and button can be updated while
 * the window is hidden, so it opens with current values.
 */
#include "game/economy/StoreUpgradeView.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

void StoreUpgradeView::Show() {
    if (bg) bg->SetActive(true);
}

void StoreUpgradeView::Hide() {
    if (bg) bg->SetActive(false);
}

void StoreUpgradeView::UpdateCost(const std::string& value) {
    if (currentCost) currentCost->text = value;
}

void StoreUpgradeView::UpdateButton(bool enabled) {
    if (upgradeBtn) upgradeBtn->interactable = enabled;
    if (buyEnable) buyEnable->SetActive(enabled);
    if (buyDisable) buyDisable->SetActive(!enabled);
}
