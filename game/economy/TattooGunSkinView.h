#pragma once
// The gun-skin window's controls, as the scene sets them; the logic is
// TattooGunSkinController's. Any reference may be left unset: a window without that control.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {
struct Sprite;
namespace ui {
class Button;
class Label;
class ScrollRect;
}  // namespace ui
}  // namespace engine

class TattooGunSkinView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    // The horizontal carousel; its content holds one entry per skin, 600 units apart.
    engine::ui::ScrollRect* scrollRect = nullptr;
    engine::ui::Button* purchaseBtn = nullptr;
    engine::ui::Button* watchAdBtn = nullptr;
    engine::ui::Label* adContext = nullptr;
    engine::ui::Label* skinPrice = nullptr;
    engine::ui::Label* skinName = nullptr;
    // The equipped marker.
    engine::GameObject* selected = nullptr;
    // Equips an owned skin.
    engine::ui::Button* select = nullptr;
    // Entry frames: the equipped skin's, odd indices', even indices'.
    std::shared_ptr<engine::Sprite> selectedFrame;
    std::shared_ptr<engine::Sprite> frame1;
    std::shared_ptr<engine::Sprite> frame2;
    engine::GameObject* locked = nullptr;

    engine::GameObject* Bg() const { return bg; }
    engine::ui::ScrollRect* ScrollRect() const { return scrollRect; }
    engine::ui::Button* PurchaseBtn() const { return purchaseBtn; }
    engine::ui::Button* WatchAdBtn() const { return watchAdBtn; }
    engine::ui::Label* AdContext() const { return adContext; }
    engine::ui::Label* SkinPrice() const { return skinPrice; }
    engine::ui::Label* SkinName() const { return skinName; }
    engine::GameObject* Selected() const { return selected; }
    engine::ui::Button* Select() const { return select; }
    const std::shared_ptr<engine::Sprite>& SelectedFrame() const { return selectedFrame; }
    const std::shared_ptr<engine::Sprite>& Frame1() const { return frame1; }
    const std::shared_ptr<engine::Sprite>& Frame2() const { return frame2; }
    engine::GameObject* Locked() const { return locked; }

    void Show();
    // Also brings the cross-promotion card back, which the home screen's button took away.
    void Hide();
    bool Showing() const { return bg && bg->activeSelf(); }
};
