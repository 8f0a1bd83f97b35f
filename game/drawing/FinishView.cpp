/*
 * Runs a yes/no prompt by rewiring its two buttons on each Show, so the latest pair of answers
 * replaces the earlier one. An answer does not close the prompt here: it stays open until Hide is
 * called.
 */
#include "game/drawing/FinishView.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/library/ViewTransitionEvents.h"

namespace {

void Answer(engine::Component& owner, engine::ui::Button* button, engine::AudioSource* sound,
            std::function<void()> then) {
    if (!button) return;
    // Without this, answers from earlier calls would stay connected and one press would run them
    // as well.
    button->onClick.DisconnectAll();
    button->onClick.Connect(owner, [sound] {
        if (sound) sound->Play();
    });
    button->onClick.Connect(owner, [then = std::move(then)] {
        if (then) then();
    });
}

}  // namespace

void FinishView::Show(std::function<void()> yes, std::function<void()> no,
                      const std::string& title) {
    // Switching the prompt off and on again cancels the switch-off a recent Hide left pending,
    // which would otherwise close this new prompt under the player's finger.
    if (bg && bg->activeSelf()) bg->SetActive(false);
    if (bg) bg->SetActive(true);
    if (titleText) titleText->text = title;
    open = true;
    if (viewTransitionEvents) viewTransitionEvents->PlayIntro();
    Answer(*this, yesBtn, forwardAudio, std::move(yes));
    Answer(*this, noBtn, backAudio, std::move(no));
}

void FinishView::Hide() {
    open = false;
    if (viewTransitionEvents)
        viewTransitionEvents->PlayOutro();
    else if (bg)
        bg->SetActive(false);
}

void FinishView::Update() {
    // Going through the button's click event gives the escape key the same sound and answer as a
    // press on no.
    if (open && noBtn && GetEngine().input().GetKeyDown(engine::Key::Escape))
        noBtn->onClick.Invoke();
}
