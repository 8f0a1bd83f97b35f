#pragma once
// The VIP offer. A day's end marks a VIP customer due ("VIP" = 1); the customer flow brings the
// VIP in and publishes ShowVIP once they sit. The player watches a rewarded ad to serve them
// (VIPStart: the flow starts the VIP's level, paid VIPReward per star) or sends them away
// (BackToHome, then CharacterLeave with 0 stars). Either button clears "VIP"; collect clears it
// even when no ad is ready, and the pop-up then stays until an ad plays or the player declines.
// A game closed while the pop-up is up keeps "VIP" 1, so the VIP comes back.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "game/economy/OfferAd.h"

namespace engine {
class KeyValueStore;
struct AdReward;
}  // namespace engine

class VIPView;

class VIPViewController : public engine::Component {
public:
    static constexpr const char* placement = "VIP";

    VIPView* view = nullptr;

    // Called once by the hub at start-up.
    void Init();
    void GiveReward();
    void OnTipJarRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnTipJarRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveSubscriptions();

private:
    void OnShowVIP();
    void OnCollect();
    void OnCancel();
    engine::KeyValueStore* Store() const;

    OfferAd ad{connections()};
};
