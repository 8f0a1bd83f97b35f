#pragma once
// The day end and its tip jar. The results screen's Play marks a day over ("NewDay" = 1) every
// tattoosPerDay-th level; at the BackFromDrwaing that follows, this screen opens over the home
// screen, the studio moves to the next day ("CurrentDay" + 1), and the player either collects
// the tip jar (RvTipJarCash x "JobPay" cash) by watching a rewarded ad or declines it, once the
// decline shows a second later.
//
//   "NewDay" 1 --BackFromDrwaing--> open, "CurrentDay" + 1 --collect or decline--> "NewDay" 0
//
// Pressing collect clears "NewDay" even when no ad is ready; the screen stays until a reward
// is granted or the player declines, never closing on a failed ad. A game closed while the
// screen is up still has "NewDay" 1, so the screen opens again after the next level.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "game/base/GameEvents.h"
#include "game/economy/OfferAd.h"

namespace engine {
class KeyValueStore;
struct AdReward;
}  // namespace engine

class CompleteToastView;
class DayCompletedView;
class MainOverlayView;

class DayCompletedViewController : public engine::Component {
public:
    static constexpr const char* placement = "TipJar";

    // Its currency label is counted up when the tip jar pays.
    MainOverlayView* mainOverlayView = nullptr;
    // Its cash-flow and cash-ring effects play when the tip jar pays.
    CompleteToastView* completeToastView = nullptr;
    DayCompletedView* view = nullptr;

    // Called once by the hub at start-up.
    void Init();
    void GiveReward();
    void OnTipJarRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnTipJarRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveTipJarSubscriptions();
    engine::Routine TurnOnButton();

    // The tip jar: the multiplier times the job pay, as the label shows it ("500", "225") and
    // as it pays (truncated toward zero).
    static float TipJar(float multiplier, int jobPay) { return multiplier * jobPay; }
    static std::string TipJarText(float tipJar);
    static int64_t TipJarPay(float tipJar);
    static std::string DayText(int dayFinished);

private:
    void OnBackFromDrwaing();
    void OnCollect();
    void OnCancel();
    float CurrentTipJar() const;
    engine::KeyValueStore* Store() const;

    OfferAd ad{connections()};
};
