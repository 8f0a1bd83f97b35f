#pragma once
// What the hub needs of the ad service: whether an interstitial is ready, showing it, the
// service's outcome lists for a closed or failed interstitial and a granted reward, and the
// attribution milestone for rewarded videos. The ad service implements it; the hub holds it as
// a scene reference.
//
// A handler added to an outcome list stays until removed by its handle. Removing a handle
// that is not (or no longer) in a list does nothing.
#include <functional>
#include <string>

class IInterstitialService {
public:
    using Handle = int;
    using InterstitialDone = std::function<void(const std::string& adUnitId)>;
    using InterstitialFailed = std::function<void(const std::string& adUnitId, int errorCode)>;
    using RewardDone = std::function<void(const std::string& adUnitId,
                                          const std::string& rewardLabel, int amount)>;

    virtual ~IInterstitialService() = default;

    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;

    virtual Handle AddInterstitialDone(InterstitialDone handler) = 0;
    virtual Handle AddInterstitialFailed(InterstitialFailed handler) = 0;
    virtual Handle AddRewardDone(RewardDone handler) = 0;
    virtual void RemoveHandler(Handle handle) = 0;

    virtual void SendAttributionWatchedRewarded(int count) = 0;
};
