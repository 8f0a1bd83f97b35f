#pragma once
// The special offer: a gun skin of the Unique type for one rewarded ad. The first start of the
// game only arms it ("SpecialOffer" = 1); every later start with at least two levels done draws
// an unowned Unique skin and offers it. Declining (a second after it opens) publishes
// SpecialOfferActive, and the home screen keeps a button for 300 s that reopens the same skin
// (ShowSpecialOffer, no new draw); a granted ad owns and equips the skin and publishes
// SpecialOfferClaimed, which takes the button away.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/economy/OfferAd.h"

namespace engine {
class KeyValueStore;
struct AdReward;
}  // namespace engine

class SpecialOfferView;

class SpecialOfferViewController : public engine::Component {
public:
    static constexpr const char* placement = "SpecialOffer";
    // Completed levels a start-up needs before it offers anything.
    static constexpr int levelsBeforeOffer = 2;

    SpecialOfferView* view = nullptr;
    int giftIndex = 0;

    // Called once by the hub at start-up.
    void Init();
    // Opens the pop-up for the current giftIndex.
    void ShowOffer();
    void GiveReward();
    void OnTipJarRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnTipJarRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveTipJarSubscriptions();
    engine::Routine TurnOnButton();

protected:
    void Update() override;

private:
    void OnCollect();
    void OnCancel();
    engine::KeyValueStore* Store() const;

    OfferAd ad{connections()};
};
