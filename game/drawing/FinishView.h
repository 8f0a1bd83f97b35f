#pragma once
// The drawing screen's yes/no prompt ("FINISH?", "RESET?"). Show sets the title and the two
// answers and plays the intro; Hide plays the outro, which switches the prompt off when it is
// done. While the prompt is open, the escape key answers no.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
class GameObject;
namespace ui {
class Button;
class Label;
}  // namespace ui
}  // namespace engine

namespace VantorLibrary {
class ViewTransitionEvents;
}  // namespace VantorLibrary

class FinishView : public engine::Component {
public:
    VantorLibrary::ViewTransitionEvents* viewTransitionEvents = nullptr;
    engine::GameObject* bg = nullptr;
    engine::ui::Button* noBtn = nullptr;
    engine::ui::Button* yesBtn = nullptr;
    engine::AudioSource* backAudio = nullptr;
    engine::AudioSource* forwardAudio = nullptr;
    engine::ui::Label* titleText = nullptr;

    engine::ui::Button* No() const { return noBtn; }
    engine::ui::Button* Yes() const { return yesBtn; }

    // Replaces both buttons' click handlers: each plays its sound, then runs its answer.
    void Show(std::function<void()> yes, std::function<void()> no, const std::string& title);
    void Hide();
    // Between Show and Hide.
    bool IsOpen() const { return open; }

protected:
    void Update() override;

private:
    // The outro keeps the prompt on screen for a moment; escape must not answer it again then.
    bool open = false;
};
