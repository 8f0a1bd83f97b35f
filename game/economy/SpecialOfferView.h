/*
 * Holds the pop-up's widgets and switches its two roots on and off together. Each pointer starts
 * null, and a root left unset is skipped.
 */
#pragma once
// The special offer's controls, as the scene sets them; the logic is
// SpecialOfferViewController's.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Label;
}  // namespace engine::ui

class SpecialOfferView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    engine::GameObject* bg2 = nullptr;
    engine::ui::Button* collectBtn = nullptr;
    // The controller hides this for the first second after opening.
    engine::ui::Button* cancelBtn = nullptr;
    // Faded out and closed to taps while the offer is up, then restored.
    std::vector<engine::ui::CanvasGroup*> groups;
    engine::ui::Image* tattooSKin = nullptr;
    engine::ui::Label* tattooSkinName = nullptr;

    engine::GameObject* Bg() const { return bg; }
    engine::ui::Image* TattooSKin() const { return tattooSKin; }
    engine::ui::Button* CollectBtn() const { return collectBtn; }
    engine::ui::Button* CancelBtn() const { return cancelBtn; }
    const std::vector<engine::ui::CanvasGroup*>& Groups() const { return groups; }
    engine::ui::Label* TattooSkinName() const { return tattooSkinName; }

    void Show() {
        if (bg) bg->SetActive(true);
        if (bg2) bg2->SetActive(true);
    }
    void Hide() {
        if (bg) bg->SetActive(false);
        if (bg2) bg2->SetActive(false);
    }
    // Judged by the first root alone: without bg this is false even while bg2 is active.
    bool Showing() const { return bg && bg->activeSelf(); }
};
