#pragma once
// The results screen's score breakdown: the "See where" button, shown once the final check has
// reported, and the panel it opens, with the drawing over the reference in the four looks of
// the classes, their counts and the score worked out from them.
//
// The component sits on an object of its own that stays active, so that it hears the score
// while the results screen is still closed; the scene sets the references.
#include <array>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class Texture;
namespace ui {
class Button;
class Image;
class Label;
}  // namespace ui
}  // namespace engine

class CompletitionChecker;

class ScoreBreakdownView : public engine::Component {
public:
    CompletitionChecker* checker = nullptr;
    engine::ui::Button* seeWhereBtn = nullptr;
    // The panel's root, closed until the button is pressed.
    engine::GameObject* panel = nullptr;
    engine::ui::Image* picture = nullptr;
    engine::ui::Button* closeBtn = nullptr;
    // The counts, in the legend's order (matched, wrong ink, outside, bare).
    std::array<engine::ui::Label*, 4> counts{};
    std::array<engine::ui::Image*, 4> swatches{};
    // What the whole-tattoo score divides by.
    engine::ui::Label* tattooPixels = nullptr;
    // The points from the counts, and the score from the points.
    engine::ui::Label* points = nullptr;
    engine::ui::Label* score = nullptr;

    // Opens the panel on the last final check's breakdown; without one it stays closed and
    // logs why.
    void Open();
    void Close();

protected:
    // Draws the legend's swatches, wires the buttons and subscribes to TattooSelected,
    // TattooCompleted and TattooScore.
    void Start() override;

private:
    void ShowButton(bool shown);
    std::shared_ptr<engine::Texture> pictureTexture;
};
