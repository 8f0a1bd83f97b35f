#pragma once
// One cell of the tattoo book's grid: the tattoo's picture on one of three backgrounds
// (locked, selected = the next one to draw, passed = completed) with up to three star marks.
// Initialize sets the cell for a page; a press of an enabled cell replays its tattoo.
//
//   disabled   locked background, `disable` shown, not pressable; nothing else changes
//   enabled    stars hidden, then: current -> selected; stars >= 0 -> passed (over selected)
//              with 3+ -> star1..3, 2 -> star1, star2, 1 -> star1, 0 -> none
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {
class GameObject;
struct Sprite;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

class TattooBookController;

class TattooGridButton : public engine::Component {
public:
    // --- Set in the template -------------------------------------------------------------
    engine::ui::Button* button = nullptr;
    engine::ui::Image* tattoo = nullptr;
    engine::ui::Image* bg = nullptr;
    engine::GameObject* active = nullptr;
    engine::GameObject* disable = nullptr;
    engine::GameObject* star1 = nullptr;
    engine::GameObject* star2 = nullptr;
    engine::GameObject* star3 = nullptr;
    std::shared_ptr<engine::Sprite> passed;
    std::shared_ptr<engine::Sprite> selected;
    std::shared_ptr<engine::Sprite> locked;
    // The book the cell belongs to; set when the book makes its cells.
    TattooBookController* controller = nullptr;

    // --- Set by Initialize ---------------------------------------------------------------
    int tattooIndex = 0;
    int groupIndex = 0;

    void Initialize(bool enabled, bool current, int stars, std::shared_ptr<engine::Sprite> sprite,
                    int tattooIndex, int groupIndex);
    // The replay: this tattoo becomes the next customer's request and the flow starts over.
    void OnClick();
    // Lets go of the tattoo picture the cell shows, so a released page holds no memory here.
    void ClearPicture();
    // The tattoo's picture (none while it is still on its way) and its identity.
    void ShowPicture(std::shared_ptr<engine::Sprite> sprite, const std::string& name);

    // The tattoo's identity in the progress and in analytics; empty for a disabled cell.
    const std::string& contentId() const { return tattooName; }

private:
    void SetBackground(const std::shared_ptr<engine::Sprite>& look);

    std::string tattooName;
    // The press listener: cleared and connected again at every Initialize, so a press runs
    // OnClick once however often the cell was set up.
    engine::Connections pressHandlers{connections()};
};
