/*
 * Turns a finished drawing into a result screen and then into saved progress. TattooSelected and
 * CharacterSelected leave the context behind, TattooCompleted starts ShowView, and TattooScore
 * starts Evaluate, which ends ShowView's waiting loop and plays the stars. Continue or a watched
 * star ad then runs EvaluateDone, which uncovers the pay and the Play button. The routines share
 * stars, reward and total: Evaluate sets them, EvaluateDone and the star ad raise total, and only
 * OnPlay writes total to the store and pays out reward. So OnPlay relies on the earlier steps
 * having run.
 */
#include "game/results/CompleteToastController.h"

#include <cmath>
#include <limits>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/base/AudioManager.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/content/Character.h"
#include "game/content/TattooConfig.h"
#include "game/drawing/Drawable.h"
#include "game/results/CompleteToastView.h"
#include "game/results/CompletitionCheckerBehaviour.h"
#include "game/results/ReturningCustomers.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"

using engine::NextFrame;
using engine::WaitForSeconds;

namespace {

float FrameTime(const engine::Component& owner) { return owner.GetEngine().time().deltaTime; }

// Shortest form of a page requirement: 45 shows as "45", 12.5 as "12.5".
std::string ShortFloat(float value) {
    std::string text = std::to_string(value);
    // std::to_string writes six decimals, so 45 arrives as "45.000000", loses its zeros and then
    // the bare point. Without this test a text with no point, such as "100", would be cut down to
    // "1".
    if (text.find('.') != std::string::npos) {
        while (!text.empty() && text.back() == '0') text.pop_back();
        if (!text.empty() && text.back() == '.') text.pop_back();
    }
    return text;
}

// Activates the object before playing, since a hidden effect would not be seen. An animator takes
// precedence and plays the named state; the particle system is tried only when there is no
// animator, and then the state name is not used.
void PlayEffect(engine::GameObject* effect, const std::string& state) {
    if (!effect) return;
    effect->SetActive(true);
    if (auto* animator = effect->GetComponent<engine::Animator>())
        animator->Play(state);
    else if (auto* particles = effect->GetComponent<engine::ParticleSystem>())
        particles->Play();
}

}  // namespace

// --- Scoring rules -----------------------------------------------------------------------

int CompleteToastController::StarsEarned(float stars) {
    // Tested from the highest threshold down, each one inclusive, so the first match is the best
    // rating. The value is a fraction of 1 (a score of 80 comes in as 0.8), and NaN fails every
    // comparison and earns 0.
    if (stars >= star3Max) return 3;
    if (stars >= star2Max) return 2;
    if (stars >= star1Max) return 1;
    return 0;
}

engine::ui::Label* CompleteToastController::RatingLabel(const CompleteToastView& view,
                                                        float stars) {
    if (stars >= star3Max) return view.textPerfect;
    if (stars >= star2Max) return view.text3Star;
    if (stars >= star1Max) return view.text2Star;
    // Reaching star1Max already gives the 2-star label, so the labels run one step ahead of
    // StarsEarned. This line takes whatever lies below star1Max but is not exactly 0.
    if (stars != 0) return view.text1Star;
    return view.text0Star;
}

// Pays base times the fraction, rounded down, plus firstLevelBonus on the first level. A fraction
// of 0, a negative one or NaN pays nothing from base, but the first-level bonus is still added.
int CompleteToastController::Reward(float stars, int base, bool firstLevel) {
    // In single precision, as the thresholds: 250 x 0.12 is 30 there, 29.99... in double.
    float pay = stars > 0 ? static_cast<float>(base) * stars : 0.0f;
    int whole = 0;
    // A score far past 100 must not wrap the pay around; 2^31 is exact in float.
    constexpr float limit = 2147483648.0f;
    // Converting a float that does not fit into int is undefined behaviour, so the limit is tested
    // before the cast. Written as a negated "less than", the test sends NaN to the cap as well.
    if (!(pay < limit)) whole = std::numeric_limits<int>::max();
    else whole = static_cast<int>(pay);
    if (!firstLevel) return whole;
    // Compares against the maximum less the bonus, because adding first and checking afterwards
    // would already have overflowed.
    return whole > std::numeric_limits<int>::max() - firstLevelBonus
               ? std::numeric_limits<int>::max()
               : whole + firstLevelBonus;
}

// Finds the first page that needs more than totalTemp stars and the requirements on either side of
// it. With pages at 0, 45 and 90, total 40 and totalTemp 46, index is 2, prev 45 and next 90, and
// unlocked is true because 45 lies above the old total and within the new one. The search stops at
// the first match, so the pages must be in rising order of requirement.
CompleteToastController::NextPage CompleteToastController::FindNextPage(const TattooConfig* pages,
                                                                        int total,
                                                                        int totalTemp) {
    NextPage page;
    if (!pages) return page;
    const auto& groups = pages->Tattoos();
    const int count = static_cast<int>(groups.size());
    if (count == 0) return page;
    // With every page reached the next page is past the last one, which keeps the last
    // page's requirement as the goal and lets reaching it be announced like any other.
    page.index = count;
    for (int i = 0; i < count; ++i) {
        if (groups[static_cast<size_t>(i)].StarsRequired() > static_cast<float>(totalTemp)) {
            page.index = i;
            break;
        }
    }
    // Both lookups are clamped to the list. At index 0 prev and next are both the first page's
    // requirement, and past the end both are the last page's, so the two can be equal.
    page.prev = groups[static_cast<size_t>(page.index > 0 ? page.index - 1 : 0)].StarsRequired();
    page.next = groups[static_cast<size_t>(page.index < count ? page.index : count - 1)]
                    .StarsRequired();
    // True only in the round that crosses the requirement: the new total reaches it and the old
    // one did not. A requirement of 0 is left out, since such a page was open from the start.
    page.unlocked = page.prev != 0 && page.prev <= static_cast<float>(totalTemp) &&
                    page.prev > static_cast<float>(total);
    return page;
}

// --- Start-up and messages ---------------------------------------------------------------

void CompleteToastController::Init() {
    // These two selections are only remembered here. The character decides between VIP and regular
    // pay in StarsAnimation, and the tattoo supplies the picture, the save key and the level
    // index, so both have to be sent before the drawing is completed.
    GameEvents::Receive<GameEvents::CharacterSelected>().Subscribe(
        *this, [this](const GameEvents::CharacterSelected& e) {
            // A message without a character counts as a regular customer.
            selectedCharacterIsVip = e.character && e.character->IsVip();
        });
    GameEvents::Receive<GameEvents::TattooScore>().Subscribe(
        *this, [this](const GameEvents::TattooScore& e) { TattooScore(e); });
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& e) {
            data = e.tattooData;
            tattooIndex = e.index;
        });
    GameEvents::Receive<GameEvents::TattooCompleted>().Subscribe(
        *this, [this](const GameEvents::TattooCompleted&) { OnTattooCompleted(); });
    GameEvents::Receive<GameEvents::AdsReady>().Subscribe(
        *this, [this](const GameEvents::AdsReady&) { OnAdsReady(); });
    // Going home and drawing the tattoo again both leave the result behind.
    GameEvents::Receive<GameEvents::BackToHome>().Subscribe(
        *this, [this](const GameEvents::BackToHome&) { CloseView(); });
    GameEvents::Receive<GameEvents::RestartLevel>().Subscribe(
        *this, [this](const GameEvents::RestartLevel&) { CloseView(); });

    if (CompleteToastView* view = completeToastView) {
        // Buttons the scene leaves unset are skipped, so a view without, say, a restart button
        // still works.
        auto wire = [this](engine::ui::Button* button, std::function<void()> action) {
            if (button) button->onClick.Connect(*this, std::move(action));
        };
        wire(view->playBtn, [this] { OnPlay(); });
        wire(view->restartBtn, [this] { OnRestart(); });
        wire(view->adBonusBtn, [this] { OnCashBonus(); });
        wire(view->starAdBonusBtn, [this] { OnStarBonus(); });
        wire(view->continueBtn, [this] { OnContinue(); });
        // Sharing has no destination in this game.
        wire(view->shareBtn, [] {});
    }
    if (!mainOverlayView && GameManager::Instance)
        mainOverlayView = GameManager::Instance->HomeOverlayView();
    // Remembered before any result is shown, because ShowView shrinks and moves this holder when
    // AB_MREC is 1 and OnPlay puts it back from these two values. Reading them later could pick up
    // the shrunken state.
    if (settingsBGHolder) {
        settingsOriginalPos = settingsBGHolder->anchoredPosition;
        settingsOriginalScale = settingsBGHolder->transform().localScale;
    }
}

void CompleteToastController::TattooScore(const GameEvents::TattooScore& evnt) {
    // A score that arrives while the result's background is not active in the hierarchy is
    // dropped, and no reward or stars come of it.
    if (!completeToastView || !completeToastView->bg || !completeToastView->bg->activeInHierarchy())
        return;
    // Infinity (something counted, nothing to divide by) is no more a score than 0 / 0.
    float fraction = std::isfinite(evnt.score) ? evnt.score / 100 : std::nanf("");
    // A new score opens a new result, so Play may bank once more. scoreArrived is set before
    // Evaluate starts, which lets the loop in ShowView fill the pictures and finish on its next
    // pass.
    playPressed = false;
    scoreArrived = true;
    StartRoutine(Evaluate(fraction));
}

void CompleteToastController::OnTattooCompleted() {
    // Cleared before ShowView starts; a flag left over from the previous drawing would end the new
    // evaluating phase on its first pass.
    scoreArrived = false;
    // The drawing is final now: its files are written aside while the result shows, so Play
    // only has to move them into place.
    if (GameManager* hub = GameManager::Instance; hub && hub->returningCustomers) {
        if (const engine::Texture* drawing = Drawing())
            hub->returningCustomers->Stage(*drawing, StrokeLog());
    }
    StartRoutine(ShowView());
}

// The texture is borrowed: the sprite on drawImg owns it, so the pointer is good only while that
// sprite keeps it. Null when the view, the image or its sprite is missing.
const engine::Texture* CompleteToastController::Drawing() const {
    if (!completeToastView || !completeToastView->drawImg || !completeToastView->drawImg->sprite)
        return nullptr;
    return completeToastView->drawImg->sprite->texture.get();
}

std::vector<uint8_t> CompleteToastController::StrokeLog() {
    return Penwork::Drawable::Instance ? Penwork::Drawable::Instance->strokeLog().Encode()
                                       : std::vector<uint8_t>{};
}

void CompleteToastController::CloseView() {
    if (completeToastView) completeToastView->Hide();
}

bool CompleteToastController::Open() const {
    return completeToastView && completeToastView->IsOpen();
}

void CompleteToastController::OnAdsReady() {
    if (!completeToastView || !completeToastView->blueBgHolder) return;
    if (auto* rect = completeToastView->blueBgHolder->GetComponent<engine::ui::RectTransform>()) {
        // Both vertical offsets get the same value, so the holder keeps the height its anchors
        // give it and only shifts by 318 units.
        rect->SetOffsetMin({0, -318});
        rect->SetOffsetMax({0, -318});
    }
}

engine::KeyValueStore* CompleteToastController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

// -1 stands for "no store" and goes out like that in the analytics events.
int CompleteToastController::CurrentLevel() const {
    auto* store = Store();
    return store ? GameManager::CurrentLevel(*store) : -1;
}

// Stars is NaN when the score was not a finite number. Analytics and the home screen get 0
// instead, while the field keeps NaN for the rating code.
float CompleteToastController::SentStars() const { return std::isnan(stars) ? 0.0f : stars; }

// --- Opening -----------------------------------------------------------------------------

engine::Routine CompleteToastController::ShowView() {
    CompleteToastView* view = completeToastView;
    if (!view) co_return;
    GameManager* hub = GameManager::Instance;
    // In this layout the screen is made smaller and the banner gives way to the MRec ad. OnPlay
    // swaps the ads back and restores the settings holder.
    if (hub && hub->AB_MREC == 1) {
        const engine::Vec3 small{0.7f, 0.7f, 1};
        if (completeToast) {
            completeToast->SetOffsetMax({completeToast->offsetMax().x, -410});
            completeToast->SetOffsetMin({completeToast->offsetMin().x, 410});
            completeToast->transform().localScale = small;
        }
        if (toastBGHolder) {
            toastBGHolder->transform().localScale = small;
            toastBGHolder->anchoredPosition = {0, 415};
        }
        if (settingsBGHolder) {
            settingsBGHolder->transform().localScale = small;
            settingsBGHolder->anchoredPosition = {0, 420};
        }
        if (SDKInitializer* ads = GameManager::AdService()) {
            ads->HideBannerAds(false);
            ads->ShowMRec();
        }
    }
    view->ResetData();
    if (auto* store = Store()) {
        int lvlDone = SaveKeys::LvlDone.Read(*store);
        // While the level counter is 0 or 1 the stored current level is left alone; from 2 on it
        // follows the tattoo that was just drawn.
        if (lvlDone != 0 && lvlDone != 1) GameManager::SetCurrentLevel(*store, tattooIndex);
    }
    view->UpdateData(data.tattoo.Load());
    view->Show();
    SetShown(view->evaluatingText, true);

    static const char* const dots[] = {"Evaluating", "Evaluating.", "Evaluating..",
                                       "Evaluating..."};
    // Follows the checker frame by frame: with half of fullPixelCount visited, both pictures are
    // half filled.
    while (true) {
        // With no checker the count is taken as complete, so the loop ends at once and does not
        // wait for pixels nobody counts.
        int p = completitionChecker ? completitionChecker->PixelCount() : fullPixelCount;
        // A check that was refused (no reference, or one of another size) visits no pixel,
        // yet reports its score all the same: the evaluating phase is over then too.
        if (p >= fullPixelCount || scoreArrived) {
            if (view->refImg) view->refImg->SetFillAmount(1);
            if (view->drawImg) view->drawImg->SetFillAmount(1);
            co_return;
        }
        float fill = static_cast<float>(p) / fullPixelCount;
        if (view->refImg) view->refImg->SetFillAmount(fill);
        if (view->drawImg) view->drawImg->SetFillAmount(fill);
        // Each of the four texts stays for four frames: counts 0 to 3 show no dot, 12 to 15 show
        // three. From 16 to 20 the text is left as it is, which holds the three dots a little
        // longer before the cycle restarts. The upper bound of 16 also keeps the index inside the
        // array.
        if (frameCount >= 20) {
            frameCount = 0;
        } else if (frameCount < 16 && view->evaluatingText) {
            view->evaluatingText->text = dots[frameCount / 4];
        }
        ++frameCount;
        co_await NextFrame{};
    }
}

// --- Evaluating --------------------------------------------------------------------------

engine::Routine CompleteToastController::Evaluate(float fraction) {
    CompleteToastView* view = completeToastView;
    if (!view) co_return;
    // Cleared until StarsAnimation works out the new pay, so the previous drawing's reward cannot
    // carry over into this result.
    reward = 0;
    stars = fraction;
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent("Level Achieved",
                                {{"Level", CurrentLevel()},
                                 {"SpecialLevel", GameManager::SpecialLevel},
                                 {"Content ID", data.tattoo.Name()},
                                 {"Rank", SentStars()}},
                                true);
    auto* store = Store();
    // The total before this drawing. It stays unchanged through Evaluate, which works with
    // totalTemp; EvaluateDone adds the earned stars.
    total = store ? SaveKeys::TotalStars.Read(*store) : 0;

    if (view->windowBg) {
        const engine::Vec2 fromPos = view->windowBg->anchoredPosition;
        const engine::Rect start = view->windowBg->rect();
        const engine::Vec2 fromSize{start.width, start.height};
        const engine::Vec2 toPos{0, 104.7f};
        const engine::Vec2 toSize{1123.7f, 1661.8f};
        if (view->blueBg) {
            view->blueBg->color = engine::Color(1, 1, 1, 0);
            SetShown(view->blueBg, true);
        }
        // t grows by twice the frame time, so the window takes about half a second to move and
        // grow.
        for (float t = 0; t < 1; t += 2 * FrameTime(*this)) {
            view->windowBg->anchoredPosition = fromPos + (toPos - fromPos) * t;
            view->windowBg->SetSizeWithCurrentAnchors(fromSize + (toSize - fromSize) * t);
            if (view->blueBg) view->blueBg->color.a = 0.48f * t;
            co_await NextFrame{};
        }
        // The loop stops once t reaches 1 and its last drawn step lies short of that, so the end
        // values are set outright. The other animations here finish in the same way.
        view->windowBg->anchoredPosition = toPos;
        view->windowBg->SetSizeWithCurrentAnchors(toSize);
        if (view->blueBg) view->blueBg->color.a = 0.48f;
    }

    SetShown(RatingLabel(*view, fraction), true);
    SetShown(view->evaluatingText, false);
    SetShown(view->sunShine, true);
    SetShown(view->celebrationSection, true);
    co_await WaitForSeconds{0.6f};

    SetShown(view->stars, true);
    // Awaited, not started on the side: it also computes reward, which has to be there before any
    // button leading to EvaluateDone appears.
    co_await StarsAnimation(fraction, false);

    // Partly earned stars, third first. Fills above 1 show as full.
    auto moveFill = [this](engine::ui::Image* fill, float target) -> engine::Routine {
        // The captured this lives in the lambda object and not in the routine's own frame, so
        // moveFill has to outlive every run. Awaiting each run inside Evaluate ensures that;
        // handing one to StartRoutine would not.
        if (!fill) co_return;
        const float from = fill->fillAmount();
        for (float t = 0; t < 1; t += FrameTime(*this)) {
            fill->SetFillAmount(from + (target - from) * t);
            co_await NextFrame{};
        }
        fill->SetFillAmount(target);
    };
    // Holders appear for the stars that were missed. With thresholds of 0.3, 0.6 and 0.9, a
    // fraction of 0.75 shows only the third star and fills it to (0.75 - 0.6) / 0.3, one half. NaN
    // fails all three tests and shows none.
    if (fraction < star3Max) {
        SetShown(view->star3.holder, true);
        if (fraction > star2Max)
            co_await moveFill(view->star3.starFill, (fraction - star2Max) / (star2Max - star1Max));
    }
    if (fraction < star2Max) {
        SetShown(view->star2.holder, true);
        if (fraction > star1Max)
            co_await moveFill(view->star2.starFill, (fraction - star1Max) / star1Max);
    }
    if (fraction < star1Max) {
        SetShown(view->star1.holder, true);
        if (fraction / star1Max > 0) co_await moveFill(view->star1.starFill, fraction / star1Max);
    }
    co_await WaitForSeconds{0.6f};

    // A preview for the labels and sliders only. Nothing is added to total until EvaluateDone
    // runs.
    const int totalTemp = SaveKeys::AddSaturating(total, StarsEarned(fraction));
    SetShown(view->nextUnlockHolder, true);
    SetShown(view->unlockStars, true);
    if (view->myStars) view->myStars->text = std::to_string(totalTemp);
    GameManager* hub = GameManager::Instance;
    NextPage page = FindNextPage(hub ? hub->tattooConfig() : nullptr, total, totalTemp);
    if (view->unlockStars) view->unlockStars->text = ShortFloat(page.next);
    // page.index is the zero-based index of the next page, which equals the one-based number of
    // the page just reached: with the second page newly open, index is 2.
    if (page.unlocked)
        if (SDKInitializer* ads = GameManager::AdService())
            ads->SendAnalyticsEvent("Page Unlocked", {{"Page Number", page.index}}, true);
    for (engine::ui::Slider* slider : {view->starsLeft, view->bonusStarsSlider}) {
        if (!slider) continue;
        slider->SetMinValue(page.prev);
        slider->SetMaxValue(page.next);
        slider->SetValue(page.prev);
    }
    int frame = 0;
    const float temp = static_cast<float>(totalTemp);
    for (float t = 0; t < 1; t += FrameTime(*this), ++frame) {
        if (view->starsLeft) view->starsLeft->SetValue(page.prev + (temp - page.prev) * t);
        // The bonus slider runs starBonus further than the plain one, showing where the total
        // would stand after the star ad.
        if (view->bonusStarsSlider)
            view->bonusStarsSlider->SetValue(page.prev + (temp + starBonus - page.prev) * t);
        if (frame % 2 == 0) Vibrations::LightVibration();
        co_await NextFrame{};
    }
    if (view->starsLeft) view->starsLeft->SetValue(temp);
    if (view->bonusStarsSlider) view->bonusStarsSlider->SetValue(temp + starBonus);

    co_await WaitForSeconds{0.3f};
    SetShown(view->getMoreStars, true);
    SetShown(view->starAdBonusBtn, true);
    SetShown(view->starClaimAdVFX, true);
    // The ad offer stands alone for two seconds before Continue appears beside it.
    co_await WaitForSeconds{2.0f};
    SetShown(view->continueBtn, true);
}

engine::Routine CompleteToastController::StarsAnimation(float fraction, bool updateText) {
    CompleteToastView* view = completeToastView;
    if (!view) co_return;
    auto reveal = [](engine::AudioSource* sound, float pitch) {
        if (!sound) return;
        sound->SetPitch(pitch);
        sound->Play();
    };
    // The stars come one after another, 0.3 seconds apart. Each threshold implies the ones below
    // it, so a perfect result passes through all three blocks.
    if (fraction >= star1Max) {
        SetShown(view->star1.starParticle, true);
        Vibrations::LightVibration();
        reveal(view->sfxStarReveal, 1);
        co_await WaitForSeconds{0.3f};
    }
    if (fraction >= star2Max) {
        SetShown(view->star2.starParticle, true);
        Vibrations::LightVibration();
        reveal(view->sfxStarReveal, 1.05f);
        co_await WaitForSeconds{0.3f};
    }
    if (fraction >= star3Max) {
        SetShown(view->star3.starParticle, true);
        Vibrations::HeavyVibration();
        reveal(view->sfxPerfectReveal, 1);
        co_await WaitForSeconds{0.3f};
    }
    GameManager* hub = GameManager::Instance;
    // VIP pay needs both a VIP customer and the GameManager that holds the amount; otherwise the
    // regular reward applies.
    const int base = selectedCharacterIsVip && hub ? hub->VIPReward : regularReward;
    auto* store = Store();
    // OnPlay raises LvlDone, so it is still 0 throughout the first level's result, and also when
    // that level is restarted before Play.
    const bool firstLevel = store && SaveKeys::LvlDone.Read(*store) == 0;
    reward = Reward(fraction, base, firstLevel);
    // With false only the reward is computed, and EvaluateDone counts the texts up later.
    if (updateText) {
        if (view->adBonusText) co_await CountTo(0, WithCashBonus(reward), view->adBonusText, 0);
        co_await CountTo(0, reward, view->rewardText, 0);
    }
}

// --- Closing -----------------------------------------------------------------------------

engine::Routine CompleteToastController::EvaluateDone(float fraction, bool bonus) {
    CompleteToastView* view = completeToastView;
    if (!view) co_return;
    // The buttons that start this routine are hidden before its first wait, because every run adds
    // the earned stars to total again.
    SetShown(view->continueBtn, false);
    SetShown(view->starAdBonusBtn, false);
    SetShown(view->getMoreStars, false);
    SetShown(view->starClaimAdVFX, false);

    const int earned = StarsEarned(fraction);
    total = SaveKeys::AddSaturating(total, earned);
    if (auto* store = Store()) {
        // The tattoo's own star count is stored at once under its name, while total waits for
        // Play. A tattoo without a name has no key to store under and is skipped.
        const std::string key = data.tattoo.Name();
        if (!key.empty()) {
            int saved = store->GetInt(key, 0);
            if (BestStars(saved, earned) != saved) store->SetInt(key, earned);
        }
    }
    if (bonus) SetShown(view->bonusHolder, true);
    co_await DepleteBonusStarsSlider();
    co_await WaitForSeconds{0.6f};

    SetShown(view->nextUnlockHolder, false);
    SetShown(view->adBonusBtn, true);
    SetShown(view->claimAdVFX, true);
    // Started rather than awaited, so both amounts count up side by side and the buttons below
    // appear without delay.
    StartRoutine(CountTo(0, WithCashBonus(reward), view->adBonusText, 0));
    SetShown(view->rewardsWindow, true);
    if (reward <= 0) {
        if (view->rewardText) view->rewardText->text = "0";
    } else {
        StartRoutine(CountTo(0, reward, view->rewardText, 0));
    }
    {
        GameManager* hub = GameManager::Instance;
        const long long cash = hub ? hub->wallet.standardCurrency.Value() : 0;
        // The pay reaches the wallet only with Play, so it is added here to tell whether an
        // upgrade will be affordable then.
        SetShown(view->notification, hub && hub->UpgradeAvailable(cash + reward));
    }
    SetShown(view->playBtn, true);
    SetShown(view->restartBtn, true);
    auto* store = Store();
    const int lvlDone = store ? SaveKeys::LvlDone.Read(*store) : 0;
    // LvlDone does not include the level on screen yet: 0 means this is the first one, which
    // checks for the upgrade introduction. The rating prompt waits until at least two levels have
    // been banked.
    if (lvlDone == 0 && GameManager::Instance) GameManager::Instance->CheckForUpgradeOB();
    if (lvlDone > 1)
        if (SDKInitializer* ads = GameManager::AdService()) ads->ShowRatingPrompt();
}

engine::Routine CompleteToastController::DepleteBonusStarsSlider() {
    engine::ui::Slider* slider = completeToastView ? completeToastView->bonusStarsSlider : nullptr;
    if (!slider) co_return;
    const float from = slider->value();
    for (float elapsed = 0; elapsed <= 1; elapsed += FrameTime(*this)) {
        // Reads total afresh in every frame, so the stars OnRewardDoneStars adds right after
        // starting EvaluateDone are still counted in the slider's goal.
        slider->SetValue(from + (static_cast<float>(total) - from) * elapsed);
        co_await NextFrame{};
    }
    slider->SetValue(static_cast<float>(total));
}

void CompleteToastController::OnContinue() {
    if (Open()) StartRoutine(EvaluateDone(stars, false));
}

// --- Offers ------------------------------------------------------------------------------

void CompleteToastController::SendEvent(const std::string& name, const std::string& placement) {
    if (SDKInitializer* ads = GameManager::AdService())
        ads->SendAnalyticsEvent(name, {{"Level", CurrentLevel()}, {"Placement Name", placement}},
                                true);
}

// Reports the click even when no ad can be shown; rv_start follows only when one is ready. False
// means nothing was connected, muted or shown.
bool CompleteToastController::StartRewarded(const char* placement, bool forStars) {
    SendEvent("rv_click", placement);
    SDKInitializer* ads = GameManager::AdService();
    if (!ads || !ads->IsRewardedAdReady()) return false;
    // The two reward signals belong to SDKInitializer and not to one offer. Handlers left from an
    // earlier ad would answer this one too and pay twice, so they go before new ones are
    // connected.
    RemoveSubscriptions();
    SendEvent("rv_start", placement);
    SDKInitializer::OnRewardDone.Connect(
        rewardHandlers, [this, forStars](const std::string& unit, const engine::AdReward& paid) {
            if (forStars)
                OnRewardDoneStars(unit, paid);
            else
                OnRewardDoneCash(unit, paid);
        });
    SDKInitializer::OnRewardFailed.Connect(
        rewardHandlers, [this](const std::string& unit, int code) { OnRewardFailed(unit, code); });
    // Muted before the ad shows: an ad that fails at once must find the sound muted, or its
    // failure would bring the sound back before the mute and leave the game silent.
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->MuteForAd();
    ads->ShowRewardedAd(rewardHandlers);
    return true;
}

void CompleteToastController::OnStarBonus() {
    if (Open()) StartRewarded("Star bonus", true);
}
void CompleteToastController::OnCashBonus() {
    if (Open()) StartRewarded("Cash bonus", false);
}

void CompleteToastController::RemoveSubscriptions() { rewardHandlers.Clear(); }

void CompleteToastController::OnRewardDoneStars(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    SendEvent("rv_complete", "Star bonus");
    RemoveSubscriptions();
    // Evaluate may still be in its two-second wait, and would bring Continue back after
    // EvaluateDone has hidden it. It has to stop before the new routine starts, or that one would
    // be stopped with it.
    StopAllRoutines();
    StartRoutine(EvaluateDone(stars, true));
    // Added on top of the earned stars, which EvaluateDone adds itself. With 40 stars, 2 earned
    // and a bonus of 3, total ends at 45.
    total = SaveKeys::AddSaturating(total, starBonus);
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

void CompleteToastController::OnRewardDoneCash(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    SendEvent("rv_complete", "Cash bonus");
    RemoveSubscriptions();
    const int bonus = CashBonus(reward);
    if (CompleteToastView* view = completeToastView) {
        SetShown(view->adBonusBtn, false);
        SetShown(view->claimAdVFX, false);
        StartRoutine(CountTo(reward, WithCashBonus(reward), view->rewardText, 0));
    }
    // The bonus alone is paid right away. reward keeps its value although the label counts up to
    // the larger sum, because OnPlay still pays reward; raising it here would pay the bonus twice.
    GameEvents::Publish(GameEvents::AddToWallet{bonus, 0});
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

void CompleteToastController::OnRewardFailed(const std::string&, int) {
    // A failed ad only drops the handlers and brings the sound back. The offer's button and the
    // running routines are untouched, so the player can try again or go on.
    RemoveSubscriptions();
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

// --- Play and Restart --------------------------------------------------------------------

void CompleteToastController::OnPlay() {
    // One level banks once: a second press while the screen closes must not pay again.
    if (playPressed || !Open()) return;
    playPressed = true;
    GameManager* hub = GameManager::Instance;
    SDKInitializer* ads = GameManager::AdService();
    // The drawing's files first: a slow disk must not put them after the level's commit.
    if (hub && hub->returningCustomers) hub->returningCustomers->FinishStaging();
    {
        // The level's counters, flags, stars and pay, and whatever the messages below make
        // other screens save, reach the disk together when this scope ends.
        engine::KeyValueStore::Transaction level(Store(), "the finished level");
        if (auto* store = Store()) {
            const int played = SaveKeys::AddSaturating(SaveKeys::GamesPlayed.Read(*store), 1);
            SaveKeys::GamesPlayed.Write(*store, played);
            const int perDay = hub ? hub->tattoosPerDay : 0;
            const int giftDay = hub ? hub->giftBoxDay : 0;
            // A day or gift-box length of 0 from a bad scene setting must not divide by zero.
            if (perDay > 0 && played % perDay == 0) {
                SaveKeys::NewDay.Write(*store, 1);
                SaveKeys::VIP.Write(*store, 1);
            } else if (giftDay > 0 && played % giftDay == 0) {
                SaveKeys::GiftBox.Write(*store, 1);
            }
            SaveKeys::TotalStars.Write(*store, total);
            SaveKeys::LvlDone.Write(*store,
                                    SaveKeys::AddSaturating(SaveKeys::LvlDone.Read(*store), 1));
        }
        // Init subscribed CloseView to this message, so publishing it also closes the result. What
        // follows uses the fields, which closing the view in CloseView does not reset.
        GameEvents::Publish(GameEvents::BackToHome{});
        GameEvents::Publish(GameEvents::BackFromDrwaing{SentStars()});
        GameEvents::Publish(GameEvents::CheckInterstitial{});
        if (reward > 0) {
            GameEvents::Publish(GameEvents::AddToWallet{reward, 0});
            if (hub && mainOverlayView) {
                // Read after AddToWallet was published, so it is taken as the balance with the pay
                // in it. With 1,000 there and a reward of 250, the label counts from 750 to 1,000.
                const int64_t cash = hub->wallet.standardCurrency.Value();
                StartRoutine(
                    CountTo(cash - reward, cash, GameManager::CurrencyLabel(mainOverlayView), 1));
            }
            if (!Marketing::hideVfx && completeToastView) {
                PlayEffect(completeToastView->cashFlowVFX, "CashFlow");
                PlayEffect(completeToastView->cashRingVFX, "UpgBtn");
            }
        }
        // tattooIndex counts from 0 and the event from 1, so the first tattoo is reported as level
        // 1.
        if (ads) ads->SendAttributionLevelUpEvent(tattooIndex + 1);
    }
    // The finished drawing goes to the customer's folder of drawings.
    if (hub && completeToastView && completeToastView->drawImg &&
        completeToastView->drawImg->sprite)
        hub->returningCustomers->TattooCompleted(Drawing(), StrokeLog());
    if (hub && hub->AB_MREC == 1) {
        if (ads) {
            ads->HideMRec();
            ads->ShowBannerAds();
        }
        if (settingsBGHolder) {
            settingsBGHolder->anchoredPosition = settingsOriginalPos;
            settingsBGHolder->transform().localScale = settingsOriginalScale;
        }
    }
}

// Leaves the result without banking it: total is not written and reward is not paid. The tattoo's
// own star count, if EvaluateDone has already stored it, stays.
void CompleteToastController::OnRestart() {
    // A result already left (by Play or an earlier Restart) has no tattoo to draw again.
    if (!Open()) return;
    GameEvents::Publish(GameEvents::CheckInterstitial{});
    GameEvents::Publish(GameEvents::RestartLevel{});
    int level = tattooIndex - 1;
    if (auto* store = Store()) GameManager::SetCurrentLevel(*store, level);
    SDKInitializer* ads = GameManager::AdService();
    // Everything below only talks to the ad service, so stopping here skips no game state.
    if (!ads) return;
    ads->SendAnalyticsEvent("Level Reset",
                            {{"Level", CurrentLevel()},
                             {"SpecialLevel", GameManager::SpecialLevel},
                             {"Content ID", data.tattoo.Name()}},
                            true);
    if (GameManager::Instance && GameManager::Instance->AB_MREC == 1) ads->HideMRec();
}

// --- Counting ----------------------------------------------------------------------------

std::string CompleteToastController::FormatCurrency(int64_t value) {
    const bool negative = value < 0;
    // Through unsigned, so the most negative value has a magnitude too.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits = std::to_string(magnitude);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one with six
        // left and one with three left, giving "1,234,567". The test on i keeps a comma from
        // leading "123".
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return negative ? "-" + text : text;
}

// Counts a label from start to target over countDuration seconds, buzzing on every other frame.
// The controller is looked up through GameManager; without one, half a second and the engine
// Vibrations knows are used. The label is a plain pointer written in each frame, so it must live
// as long as the count.
engine::Routine CompleteToastController::CountTo(int64_t start, int64_t target,
                                                 engine::ui::Label* text, float delay,
                                                 std::string prefix, std::string suffix) {
    co_await WaitForSeconds{delay};
    if (!text) co_return;
    GameManager* hub = GameManager::Instance;
    CompleteToastController* screen = hub ? hub->completeToastController : nullptr;
    const float duration = screen ? screen->countDuration : 0.5f;
    engine::Engine* engine = screen ? &screen->GetEngine() : Vibrations::BoundEngine();
    if (screen && screen->completeToastView && screen->completeToastView->moneyCount)
        screen->completeToastView->moneyCount->Play();
    int frame = 0;
    // With no engine there is no clock to advance elapsed, so the loop is skipped and the target
    // appears at once. A duration of 0 skips it too, which also keeps the division below from
    // dividing by zero.
    for (float elapsed = 0; elapsed < duration && engine; ++frame) {
        const double value =
            static_cast<double>(start) + static_cast<double>(target - start) * elapsed / duration;
        text->text = prefix + std::to_string(static_cast<int64_t>(value)) + suffix;
        if (frame % 2 == 0) Vibrations::LightVibration();
        co_await NextFrame{};
        elapsed += engine->time().deltaTime;
    }
    // Sets the exact target whatever the last step showed. Only this final text has thousands
    // separators: 1250 counts up as "1250" and ends as "1,250".
    text->text = prefix + FormatCurrency(target) + suffix;
}
