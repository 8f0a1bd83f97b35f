#pragma once
// What the hub needs of the ad service: whether an interstitial is ready, showing it, the
// service's outcome lists for a closed or failed interstitial and a granted reward, and the
// attribution milestone for rewarded videos. The ad service implements it; the hub holds it as
// a scene reference.
//
// A handler added to an outcome list stays until its Connection is disconnected or destroyed.
#include <functional>
#include <string>

#include "engine/core/Signal.h"

class IInterstitialService {
public:
    using InterstitialDone = std::function<void(const std::string& adUnitId)>;
    using InterstitialFailed = std::function<void(const std::string& adUnitId, int errorCode)>;
    using RewardDone = std::function<void(const std::string& adUnitId,
                                          const std::string& rewardLabel, int amount)>;

    virtual ~IInterstitialService() = default;

    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;

    [[nodiscard]] virtual engine::Connection AddInterstitialDone(InterstitialDone handler) = 0;
    [[nodiscard]] virtual engine::Connection AddInterstitialFailed(InterstitialFailed handler) = 0;
    [[nodiscard]] virtual engine::Connection AddRewardDone(RewardDone handler) = 0;

    virtual void SendAttributionWatchedRewarded(int count) = 0;
};
