#pragma once
// The results screen's objects, as the scene sets them. The view holds references only; the
// logic lives in CompleteToastController. The properties read the same references under the
// names the controller's code uses.
#include <memory>

#include "engine/core/Component.h"
#include "game/results/StarDara.h"

namespace engine {
class AudioSource;
class GameObject;
struct Sprite;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Label;
class RectTransform;
class Slider;
}  // namespace ui
}  // namespace engine

namespace VantorLibrary {
class ViewTransitionEvents;
}

class CompleteToastView : public engine::Component {
public:
    engine::ui::Label* rewardText = nullptr;
    // The five rating labels; exactly one shows per result.
    engine::ui::Label* text0Star = nullptr;
    engine::ui::Label* text1Star = nullptr;
    engine::ui::Label* text2Star = nullptr;
    engine::ui::Label* text3Star = nullptr;
    engine::ui::Label* textPerfect = nullptr;
    engine::ui::Label* completedText = nullptr;
    StarDara star1, star2, star3;
    // The screen's root: the screen counts as open while it is active.
    engine::GameObject* bg = nullptr;
    VantorLibrary::ViewTransitionEvents* viewTransitionEvents = nullptr;
    engine::GameObject* bg1 = nullptr;
    // The group over the whole screen: Hide locks every control under it at once, and the
    // scene's outro may fade it out.
    engine::ui::CanvasGroup* canvasGroup = nullptr;
    // The reference and the drawing side by side; their fill shows the evaluating progress.
    engine::ui::Image* refImg = nullptr;
    engine::ui::Image* drawImg = nullptr;
    engine::ui::Button* playBtn = nullptr;
    engine::ui::Button* restartBtn = nullptr;
    engine::ui::Button* adBonusBtn = nullptr;
    // The label on the Cash bonus button, counted up to the bonus.
    engine::ui::Label* adBonusText = nullptr;
    engine::ui::RectTransform* windowBg = nullptr;
    engine::GameObject* sunShine = nullptr;
    engine::GameObject* celebrationSection = nullptr;
    engine::GameObject* stars = nullptr;
    engine::GameObject* rewardsWindow = nullptr;
    engine::ui::Label* evaluatingText = nullptr;
    engine::ui::Image* blueBg = nullptr;
    engine::GameObject* blueBgHolder = nullptr;
    engine::AudioSource* moneyCount = nullptr;
    engine::AudioSource* sfxStarReveal = nullptr;
    engine::AudioSource* sfxPerfectReveal = nullptr;
    engine::GameObject* cashFlowVFX = nullptr;
    engine::GameObject* cashRingVFX = nullptr;
    engine::GameObject* claimAdVFX = nullptr;
    engine::GameObject* notification = nullptr;
    engine::GameObject* nextUnlockHolder = nullptr;
    engine::ui::Label* myStars = nullptr;
    engine::ui::Label* unlockStars = nullptr;
    engine::ui::Slider* starsLeft = nullptr;
    engine::ui::Slider* bonusStarsSlider = nullptr;
    engine::GameObject* getMoreStars = nullptr;
    engine::ui::Button* starAdBonusBtn = nullptr;
    engine::GameObject* starClaimAdVFX = nullptr;
    engine::ui::Button* continueBtn = nullptr;
    engine::GameObject* bonusHolder = nullptr;
    engine::ui::Button* shareBtn = nullptr;

    engine::ui::Button* Play() const { return playBtn; }
    engine::ui::Button* Restart() const { return restartBtn; }
    engine::ui::Button* AdBonus() const { return adBonusBtn; }
    engine::ui::Button* StarsAdBonus() const { return starAdBonusBtn; }
    engine::ui::Button* ContinueBtn() const { return continueBtn; }
    engine::ui::Label* EvaluatingText() const { return evaluatingText; }
    engine::ui::Label* RewardText() const { return rewardText; }
    engine::ui::RectTransform* WindowBg() const { return windowBg; }

    // Hides everything a result shows, empties the stars and the pay, shows "Evaluating" and
    // puts the window back to its closed size.
    void ResetData();
    void UpdateData(std::shared_ptr<engine::Sprite> tattoo);
    // Plays the intro, then opens bg and bg1, unlocked. A switch-off still pending from the
    // last Hide is cancelled, so it cannot close the screen just opened.
    void Show();
    // Closes the screen: locks its controls at once, so nothing on it can be pressed while it
    // goes, then plays the outro, which switches bg off once the outro had its time (at once
    // when the scene gives no transitions). Nothing happens when the screen is not open.
    void Hide();
    // Open, and not on its way out.
    bool IsOpen() const;

    static constexpr float closedWindowY = 158;
    static constexpr float closedWindowWidth = 1123.7f;
    static constexpr float closedWindowHeight = 974;

private:
    bool closing = false;
};
