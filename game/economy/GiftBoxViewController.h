#pragma once
// The gift box: after every giftBoxDay-th level that does not end a day, the results screen's
// Play marks it due ("GiftBox" = 1); at the BackFromDrwaing that follows it is examined and
// cleared, and when the draw finds an unowned skin of the Gift type the pop-up offers it for one
// rewarded ad. A granted ad owns and equips the skin and turns the pop-up to its reward panel,
// which stays until closed. Decline (a second after the pop-up opens) and close do the same.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/economy/OfferAd.h"

namespace engine {
class KeyValueStore;
struct AdReward;
}  // namespace engine

class GiftBoxView;

class GiftBoxViewController : public engine::Component {
public:
    static constexpr const char* placement = "GiftBox";

    GiftBoxView* view = nullptr;
    // Catalogue index of the skin on offer.
    int giftIndex = 0;

    // Called once by the hub at start-up.
    void Init();
    void GiveReward();
    void OnTipJarRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnTipJarRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveTipJarSubscriptions();
    engine::Routine TurnOnButton();

private:
    void OnBackFromDrwaing();
    void OnCollect();
    void OnClose();
    engine::KeyValueStore* Store() const;

    OfferAd ad{connections()};
};
