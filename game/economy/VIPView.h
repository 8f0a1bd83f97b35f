#pragma once
// The VIP offer's controls, as the scene sets them; the logic is VIPViewController's.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::ui {
class Button;
class Label;
}  // namespace engine::ui

class VIPView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    // The VIP's pay per star.
    engine::ui::Label* priceText = nullptr;
    engine::ui::Button* collectBtn = nullptr;
    engine::ui::Button* cancelBtn = nullptr;

    engine::ui::Label* PriceText() const { return priceText; }
    engine::ui::Button* CollectBtn() const { return collectBtn; }
    engine::ui::Button* CancelBtn() const { return cancelBtn; }

    void Show() {
        if (bg) bg->SetActive(true);
    }
    void Hide() {
        if (bg) bg->SetActive(false);
    }
    bool Showing() const { return bg && bg->activeSelf(); }
};
