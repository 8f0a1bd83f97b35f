/*
 * Switches the results screen between its blank evaluating look, open and closing. The closing
 * flag links the last two: Hide raises it while bg may still be active for the outro, IsOpen reads
 * it and Show lowers it. Show does not clear the previous result; that takes ResetData.
 */
#include "game/results/CompleteToastView.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/Shown.h"
#include "game/library/ViewTransitionEvents.h"

namespace {

void ResetStar(const StarDara& star) {
    SetShown(star.starParticle, false);
    SetShown(star.holder, false);
    if (star.starFill) star.starFill->SetFillAmount(0);
}

}  // namespace

// Touches neither closing nor the canvas group, so it does not unlock a screen on its way out.
void CompleteToastView::ResetData() {
    for (auto* label : {text0Star, text1Star, text2Star, text3Star, textPerfect, completedText})
        SetShown(label, false);
    for (const StarDara* star : {&star1, &star2, &star3}) ResetStar(*star);
    if (rewardText) rewardText->text.clear();
    for (auto* object : {sunShine, celebrationSection, stars, rewardsWindow, claimAdVFX,
                         starClaimAdVFX, nextUnlockHolder, getMoreStars, bonusHolder})
        SetShown(object, false);
    for (auto* button : {playBtn, restartBtn, starAdBonusBtn, adBonusBtn, continueBtn})
        SetShown(button, false);
    SetShown(blueBg, false);
    SetShown(evaluatingText, true);
    if (windowBg) {
        windowBg->anchoredPosition = {0, closedWindowY};
        windowBg->SetSizeWithCurrentAnchors({closedWindowWidth, closedWindowHeight});
    }
}

void CompleteToastView::UpdateData(std::shared_ptr<engine::Sprite> tattoo) {
    if (refImg) refImg->sprite = std::move(tattoo);
}

void CompleteToastView::Show() {
    // Switching bg off and on stops the outro's pending switch-off, which runs on bg.
    if (closing && bg && bg->activeSelf()) bg->SetActive(false);
    // Still set after an outro that ran to its end, since only this line lowers it.
    closing = false;
    // Undoes the lock from Hide and any fade the outro left.
    if (canvasGroup) {
        canvasGroup->interactable = true;
        canvasGroup->alpha = 1;
    }
    if (viewTransitionEvents) viewTransitionEvents->PlayIntro();
    SetShown(bg, true);
    SetShown(bg1, true);
}

void CompleteToastView::Hide() {
    // A second call during the outro stops here, so the outro is not started twice.
    if (!IsOpen()) return;
    closing = true;
    if (canvasGroup) canvasGroup->interactable = false;
    if (viewTransitionEvents)
        viewTransitionEvents->PlayOutro();
    else
        SetShown(bg, false);
}

// An inactive parent of bg also makes this false.
bool CompleteToastView::IsOpen() const { return bg && bg->activeInHierarchy() && !closing; }
