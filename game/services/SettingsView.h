#pragma once
// The settings screen's view: its root and controls, and showing and hiding it. While it is
// open the gun does not paint (and afterwards paints only if it could before) and the cross-promotion view is hidden; the close button and
// the back key (Escape, checked every frame while the screen is open) close it.
//
// Each of the three on/off buttons has as its first child an off marker, shown while the
// option is off; the controller keeps them in step with the store.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Toggle;
}  // namespace ui
}  // namespace engine

namespace VantorLibrary {
class ViewTransitionEvents;
}  // namespace VantorLibrary

class SDKInitializer;

class SettingsView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    VantorLibrary::ViewTransitionEvents* viewTransitionEvents = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Button* gdprBtn = nullptr;
    engine::ui::Button* vibrationBtn = nullptr;
    engine::ui::Button* musicBtn = nullptr;
    engine::ui::Button* soundBtn = nullptr;
    engine::ui::Button* debugBtn = nullptr;
    engine::GameObject* debugPanel = nullptr;
    engine::ui::Toggle* leftHandControl = nullptr;
    // Marks every ink with a symbol of its own, for players who cannot tell the inks apart.
    engine::ui::Toggle* inkSymbols = nullptr;
    // Hides and shows the cross-promotion view; found in the scene when unset.
    SDKInitializer* sdkInitializer = nullptr;

    engine::ui::Button* Close() const { return closeBtn; }
    engine::ui::Button* GDPR() const { return gdprBtn; }
    engine::ui::Button* Vibration() const { return vibrationBtn; }
    engine::ui::Button* Music() const { return musicBtn; }
    engine::ui::Button* Sound() const { return soundBtn; }
    engine::ui::Button* Debug() const { return debugBtn; }
    engine::GameObject* DebugPanel() const { return debugPanel; }
    engine::ui::Toggle* LeftHandControl() const { return leftHandControl; }
    engine::ui::Toggle* InkSymbols() const { return inkSymbols; }

    // Stops drawing, plays the intro (which shows bg) and hides the cross-promotion view.
    void Show();
    // Allows drawing again if it was allowed when the screen opened, plays the outro (which hides bg after its delay) and shows the
    // cross-promotion view again.
    void Hide();
    // Open from Show until Hide.
    bool isOpen() const { return open; }

protected:
    void Update() override;

private:
    SDKInitializer* Ads();

    bool open = false;
    bool drawingWasAllowed = false;
};
