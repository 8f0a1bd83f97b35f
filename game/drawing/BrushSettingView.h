#pragma once
// One tool panel of the drawing screen (colours, needle widths or brush types): a row of
// buttons, each with a selection mark and a picture. The drawing screen controller gives it one
// action per item; pressing an item, or selecting it from code, moves the mark and runs it.
#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

struct ButtonData {
    engine::ui::Button* btn = nullptr;
    engine::ui::Image* selection = nullptr;
    engine::ui::Image* icon = nullptr;
};

class BrushSettingView : public engine::Component {
public:
    engine::GameObject* bg = nullptr;
    // One per item, in item order.
    std::vector<ButtonData> btns;

    // Binds item i to btnClicked[i], replacing the item button's click handlers. Actions
    // beyond the items are left out with one log line.
    void Init(std::vector<std::function<void()>> btnClicked);
    void Show();
    void Hide();
    // Clicks the item's button, exactly as a press does; an index outside the items does
    // nothing but log.
    void SelectItem(int index);
    // Hides every item's selection mark.
    void DisableAll();
};
