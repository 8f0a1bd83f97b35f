/*
 * Runs the day-end screen from opening to payout or refusal. Init ties the handlers to game events
 * and buttons; a BackFromDrwaing message then advances the saved day and opens the screen when the
 * NewDay flag is 1. Collect goes through the ad exchange, whose reward handler ends in GiveReward,
 * while decline closes the screen without paying. The tip jar amount is not stored: the label and
 * the payout each work it out afresh from the hub's multiplier and the saved job pay.
 */
#include "game/economy/DayCompletedViewController.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/economy/DayCompletedView.h"
#include "game/economy/Popup.h"
#include "game/economy/SavedInt.h"
#include "game/results/CompleteToastController.h"
#include "game/results/CompleteToastView.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"
#include "game/studio/MainOverlayView.h"

namespace {

// A null effect is skipped, and one without an Animator is still switched on.
void ShowAndAnimate(engine::GameObject* effect, const std::string& state) {
    if (!effect) return;
    effect->SetActive(true);
    if (auto* animator = effect->GetComponent<engine::Animator>()) animator->Play(state);
}

}  // namespace

engine::KeyValueStore* DayCompletedViewController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

// Seven significant digits without trailing zeros: 2.5 x 45 shows as "112.5", though it pays 112.
// From 10000000 up the format turns to exponent form, "1e+07".
std::string DayCompletedViewController::TipJarText(float tipJar) {
    char text[48];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(tipJar));
    return text;
}

int64_t DayCompletedViewController::TipJarPay(float tipJar) {
    // A remote multiplier of nonsense size must not wrap the wallet.
    if (!std::isfinite(tipJar) || tipJar <= 0) return 0;
    // As a float the int32 maximum rounds up to 2147483648, so the test must be >=; the floats
    // below it all fit.
    if (tipJar >= static_cast<float>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    return static_cast<int64_t>(tipJar);
}

std::string DayCompletedViewController::DayText(int dayFinished) {
    return "DAY " + std::to_string(dayFinished) + " DONE";
}

// Without a hub the multiplier falls back to 5, and without a store the job pay to its key's
// default.
float DayCompletedViewController::CurrentTipJar() const {
    const GameManager* hub = GameManager::Instance;
    const float multiplier = hub ? hub->RvTipJarCash : 5.0f;
    engine::KeyValueStore* store = Store();
    return TipJar(multiplier,
                  store ? SaveKeys::JobPay.Read(*store) : SaveKeys::JobPay.defaultValue);
}

void DayCompletedViewController::Init() {
    if (engine::KeyValueStore* store = Store()) {
        CheckSavedInt(*store, SaveKeys::CurrentDay, "day end");
        CheckSavedInt(*store, SaveKeys::NewDay, "day end");
    }
    // Subscribed before the view is tested, so days advance even when no view is set.
    GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
        *this, [this](const GameEvents::BackFromDrwaing&) { OnBackFromDrwaing(); });
    GameEvents::Receive<GameEvents::UpdatedWallet>().Subscribe(
        *this, [this](const GameEvents::UpdatedWallet& m) {
            if (view && view->moneyTxt) view->moneyTxt->text = std::to_string(m.standard);
        });
    if (!view) return;
    if (view->collectBtn) view->collectBtn->onClick.Connect(*this, [this] { OnCollect(); });
    if (view->cancelBtn) view->cancelBtn->onClick.Connect(*this, [this] { OnCancel(); });
    if (view->collectText) view->collectText->text = TipJarText(CurrentTipJar());
    // Sets the starting balance; later changes arrive through the UpdatedWallet subscription
    // above.
    if (view->moneyTxt && GameManager::Instance)
        view->moneyTxt->text =
            std::to_string(GameManager::Instance->wallet.standardCurrency.Value());
}

void DayCompletedViewController::OnBackFromDrwaing() {
    engine::KeyValueStore* store = Store();
    // NewDay is only read here. Collect and decline clear it, so it stays 1 while the screen waits
    // for an answer.
    if (!store || SaveKeys::NewDay.Read(*store) != 1) return;
    const int day = SaveKeys::CurrentDay.Read(*store) + 1;
    SaveKeys::CurrentDay.Write(*store, day);
    if (!view) return;
    view->Show();
    StartRoutine(TurnOnButton());
    SetShown(view->cancelBtn, false);
    // The saved day has already moved on, so the label steps back one: a stored 3 becomes 4 and
    // the label reads "DAY 3 DONE".
    if (view->dayText) view->dayText->text = DayText(day - 1);
    if (view->collectText) view->collectText->text = TipJarText(CurrentTipJar());
    Popup::FadeOut(view->groups);
    if (SDKInitializer* ads = GameManager::AdService()) ads->HideCrossPromo();
}

engine::Routine DayCompletedViewController::TurnOnButton() {
    co_await engine::WaitForSeconds{1};
    // The view is tested after the wait, when the button is about to be touched.
    if (view) SetShown(view->cancelBtn, true);
}

void DayCompletedViewController::OnCollect() {
    Vibrations::LightVibration();
    engine::KeyValueStore* store = Store();
    if (store) SaveKeys::NewDay.Write(*store, 0);
    // CurrentDay was raised when the screen opened, so the day reported to analytics is one less;
    // without a store it is 0.
    const int dayFinished = store ? SaveKeys::CurrentDay.Read(*store) - 1 : 0;
    ad.Show(
        placement, {{"Day", dayFinished}},
        [this](const std::string& unit, const engine::AdReward& r) { OnTipJarRewardDone(unit, r); },
        [this](const std::string& unit, int code) { OnTipJarRewardFailed(unit, code); });
}

void DayCompletedViewController::OnTipJarRewardDone(const std::string&, const engine::AdReward&) {
    ad.SendComplete(placement);
    // Finish comes before the grant so that time runs at normal scale again when the count-up and
    // effects start. It leaves the sound muted, which GiveReward undoes.
    ad.Finish();
    GiveReward();
}

void DayCompletedViewController::OnTipJarRewardFailed(const std::string&, int) {
    ad.Finish();
    ad.Unmute();
}

void DayCompletedViewController::RemoveTipJarSubscriptions() { ad.Remove(); }

void DayCompletedViewController::GiveReward() {
    if (view) {
        Popup::Restore(view->groups);
        if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
        view->Hide();
    }
    ad.Unmute();
    const int64_t bonus = TipJarPay(CurrentTipJar());
    GameEvents::Publish(GameEvents::AddToWallet{bonus, 0});
    GameManager* hub = GameManager::Instance;
    if (hub && mainOverlayView && mainOverlayView->Currency()) {
        // Read after the bonus is published, and the starting figure is worked back from it: with
        // 1200 in the wallet and a bonus of 500, the label counts from 700 to 1200.
        const int64_t cash = hub->wallet.standardCurrency.Value();
        StartRoutine(
            CompleteToastController::CountTo(cash - bonus, cash, mainOverlayView->Currency(), 1));
    }
    // Only the effects depend on this flag; the payout has been published by now.
    if (!Marketing::hideVfx && completeToastView) {
        ShowAndAnimate(completeToastView->cashFlowVFX, "CashFlow");
        ShowAndAnimate(completeToastView->cashRingVFX, "UpgBtn");
    }
}

void DayCompletedViewController::OnCancel() {
    Vibrations::LightVibration();
    if (engine::KeyValueStore* store = Store()) SaveKeys::NewDay.Write(*store, 0);
    // Ends every routine of this component, which covers a tip jar count-up as well as the button
    // delay.
    StopAllRoutines();
    if (!view) return;
    view->Hide();
    Popup::Restore(view->groups);
    if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
}
