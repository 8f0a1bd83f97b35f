#pragma once
// The tattoo book's screen: references to its objects, readable through properties of the
// same meaning, showing and hiding it, and the back key. The logic is TattooBookController's.
//
// The cell template is a maker: called with the grid, it builds one cell under it and returns
// the cell's TattooGridButton. The book calls it 15 times, the first time it draws a page.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {
class GameObject;
struct Sprite;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

namespace VantorLibrary {
class ViewTransitionEvents;
}  // namespace VantorLibrary

class SDKInitializer;
class TattooGridButton;

class TattooBookView : public engine::Component {
public:
    using CellMaker = std::function<TattooGridButton&(engine::GameObject& grid)>;

    engine::GameObject* bg = nullptr;
    // Shown over a closed page.
    engine::GameObject* blocked = nullptr;
    engine::GameObject* bottomBtn = nullptr;
    engine::ui::Label* groupLimitationText = nullptr;
    VantorLibrary::ViewTransitionEvents* viewTransitionEvents = nullptr;
    CellMaker tattooBtnTemplate;
    engine::GameObject* tattooGrid = nullptr;
    // The grid's cells: columns across, each cellSize with cellSpacing between, rows down from
    // the grid's top, the whole block centred on the grid.
    int gridColumns = 3;
    engine::Vec2 cellSize{300, 300};
    engine::Vec2 cellSpacing{30, 30};
    engine::ui::Button* closeBtn = nullptr;
    engine::ui::Button* previousBtn = nullptr;
    engine::ui::Button* nextBtn = nullptr;
    engine::ui::Label* currentPage = nullptr;
    engine::ui::Label* maximumPage = nullptr;
    engine::ui::Button* tattooBtn = nullptr;
    engine::ui::Image* tattooImage = nullptr;
    std::shared_ptr<engine::Sprite> tattooOn;
    std::shared_ptr<engine::Sprite> tattooOff;
    engine::ui::Button* seasonBtn = nullptr;
    engine::ui::Image* seasonImage = nullptr;
    std::shared_ptr<engine::Sprite> seasonOn;
    std::shared_ptr<engine::Sprite> seasonOff;
    // Kept hidden whenever a page is drawn.
    engine::ui::Button* rewardVideo = nullptr;
    // Opens a closed page by a rewarded video.
    engine::ui::Button* unlockPageAdBtn = nullptr;
    // Shows the cross-promotion view again when the book closes; found in the scene when unset.
    SDKInitializer* sdkInitializer = nullptr;

    engine::GameObject* Bg() const { return bg; }
    engine::GameObject* Blocked() const { return blocked; }
    engine::GameObject* BottomBtn() const { return bottomBtn; }
    engine::ui::Label* GroupLimitationText() const { return groupLimitationText; }
    VantorLibrary::ViewTransitionEvents* ViewTransitionEvents() const {
        return viewTransitionEvents;
    }
    const CellMaker& TattooBtnTemplate() const { return tattooBtnTemplate; }
    engine::GameObject* TattooGrid() const { return tattooGrid; }
    engine::ui::Button* CloseBtn() const { return closeBtn; }
    engine::ui::Button* PreviousBtn() const { return previousBtn; }
    engine::ui::Button* NextBtn() const { return nextBtn; }
    engine::ui::Label* CurrentPage() const { return currentPage; }
    engine::ui::Label* MaximumPage() const { return maximumPage; }
    engine::ui::Button* TattooBtn() const { return tattooBtn; }
    engine::ui::Button* SeasonBtn() const { return seasonBtn; }
    engine::ui::Button* RewardVideo() const { return rewardVideo; }
    engine::ui::Button* UnlockPageAdBtn() const { return unlockPageAdBtn; }

    // Plays the intro, which shows the screen.
    void Show();
    // Plays the outro (the screen goes after its delay) and shows the cross-promotion view.
    void Hide();
    // From Show until Hide.
    bool isOpen() const { return open; }

protected:
    void Update() override;

private:
    SDKInitializer* Ads();
    bool open = false;
};
