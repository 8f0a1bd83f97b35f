#pragma once
// The upgrade window's controls, as the scene sets them; the logic is StoreUpgradeController's.
// Any reference may be left unset: a window without that control.
//
// The onboarding overlay (blockerPanel, topBlockerPanel, handIcon) lives inside the window, so
// it guides the player only while the window is open and never covers another screen; the
// buy button stays free under it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
class ParticleSystem;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

class StoreUpgradeView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    engine::ui::Button* upgradeBtn = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    // The buy button's two looks: affordable and not.
    engine::GameObject* buyEnable = nullptr;
    engine::GameObject* buyDisable = nullptr;
    engine::GameObject* upgradeAvailable = nullptr;
    engine::GameObject* upgradeMaxed = nullptr;
    engine::ui::Label* currentCost = nullptr;
    engine::GameObject* notificationIcon = nullptr;
    // The celebration effect's template (an inactive object); each upgrade plays a copy.
    engine::ParticleSystem* upgradeVFX = nullptr;
    // The free upgrade by rewarded video.
    engine::ui::Button* adUpgrade = nullptr;
    engine::GameObject* blockerPanel = nullptr;
    engine::GameObject* handIcon = nullptr;
    engine::GameObject* topBlockerPanel = nullptr;
    // The furnishing objects of the studio floor in the order the upgrades reveal them.
    std::vector<engine::GameObject*> upgrades;
    engine::ui::Label* adAvailableTimer = nullptr;

    engine::ui::Button* UpgradeBtn() const { return upgradeBtn; }
    engine::ui::Button* CloseBtn() const { return closeBtn; }
    const std::vector<engine::GameObject*>& Upgrades() const { return upgrades; }
    engine::GameObject* UpgradeAvailable() const { return upgradeAvailable; }
    engine::GameObject* UpgradeMaxed() const { return upgradeMaxed; }
    engine::GameObject* NotificationIcon() const { return notificationIcon; }
    engine::ParticleSystem* UpgradeVFX() const { return upgradeVFX; }
    engine::GameObject* BlockerPanel() const { return blockerPanel; }
    engine::GameObject* HandIcon() const { return handIcon; }
    engine::GameObject* TopBlockerPanel() const { return topBlockerPanel; }
    engine::ui::Label* AdAvailableTimer() const { return adAvailableTimer; }
    engine::ui::Button* AdUpgrade() const { return adUpgrade; }

    void Show();
    void Hide();
    bool Showing() const { return bg && bg->activeSelf(); }
    void UpdateCost(const std::string& value);
    // Interactable, with buyEnable shown, or not, with buyDisable.
    void UpdateButton(bool enabled);
};
