#pragma once
// The home overlay's controls, as the scene sets them. The view only holds them; the logic is
// MainOverlayController's. Any reference may be left unset: a screen without that control.
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
struct Sprite;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

class MainOverlayView : public engine::Component {
public:
    // The overlay's root: Show and Hide switch it on and off.
    engine::GameObject* bg = nullptr;
    // Opens the settings screen; wired in the scene, not by the controller.
    engine::ui::Button* settingsBtn = nullptr;
    engine::ui::Button* hintBtn = nullptr;
    engine::ui::Button* debugBtn = nullptr;
    // The group of bottom buttons (start, book, gun skins), hidden during a level.
    engine::GameObject* bottomBtn = nullptr;
    engine::ui::Button* startTatoo = nullptr;
    engine::ui::Button* tattooBook = nullptr;
    engine::ui::Button* gunSkins = nullptr;
    // The book button's two pictures.
    std::shared_ptr<engine::Sprite> tattooBookDisabled;
    std::shared_ptr<engine::Sprite> tattooBookEnabled;
    engine::ui::Label* currencyText = nullptr;
    engine::ui::Label* starText = nullptr;
    // The star counter, hidden from the end of the zoom into a level until the player is back.
    engine::GameObject* starsGo = nullptr;
    // The badge on the book button.
    engine::GameObject* bookNotification = nullptr;
    engine::ui::Button* specialOffer = nullptr;
    // The special offer's countdown, "mm:ss".
    engine::ui::Label* specialOfferText = nullptr;

    engine::ui::Button* Settings() const { return settingsBtn; }
    engine::ui::Button* HintBtn() const { return hintBtn; }
    engine::ui::Button* DebugBtn() const { return debugBtn; }
    engine::ui::Button* TattooBook() const { return tattooBook; }
    engine::ui::Button* StartTatoo() const { return startTatoo; }
    engine::ui::Button* TattooGunSkin() const { return gunSkins; }
    const std::shared_ptr<engine::Sprite>& TattooBookDisabled() const { return tattooBookDisabled; }
    const std::shared_ptr<engine::Sprite>& TattooBookEnabled() const { return tattooBookEnabled; }
    engine::GameObject* BottomBtn() const { return bottomBtn; }
    engine::ui::Label* Currency() const { return currencyText; }
    engine::ui::Label* StarAmount() const { return starText; }
    engine::GameObject* StarsGo() const { return starsGo; }
    engine::GameObject* BookNotification() const { return bookNotification; }
    engine::ui::Button* SpecialOffer() const { return specialOffer; }
    engine::ui::Label* SpecialOfferText() const { return specialOfferText; }

    void Show();
    void Hide();
};
