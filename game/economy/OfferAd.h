#pragma once
// The rewarded-ad exchange of the day end and the three offers, one placement each.
//
//   Show      no ad ready: false, nothing else. Otherwise "rv_start" with the placement and
//             the caller's parameters; the previous handlers out; time scale 0; sound muted
//             for the ad; the two handlers in; the ad shown.
//   reward    the controller's done handler runs; it calls Finish and grants.
//   failure   the controller's failed handler runs; it calls Finish, unmutes, grants nothing.
//   closed before its reward: the ad service puts time and sound back and clears the bag
//             it was handed, so the handlers cannot answer another screen's ad later.
//
// The exchange sends no "rv_click" and publishes no RewardedVideoWatched: the day end and the
// offers want neither, and a placement that does (the tattoo book) sends them itself.
#include <functional>
#include <string>

#include "engine/core/Signal.h"
#include "engine/sdk/AnalyticsLog.h"

namespace engine {
struct AdReward;
}

class SDKInitializer;

class OfferAd {
public:
    using Done = std::function<void(const std::string& adUnitId, const engine::AdReward& reward)>;
    using Failed = std::function<void(const std::string& adUnitId, int errorCode)>;

    // The analytics parameter that names the placement ("Placement"; the tattoo book's videos
    // name it "Placement Name").
    std::string placementKey = "Placement";

    // The handlers are tied to the owner's bag, so they go with the owning component.
    explicit OfferAd(engine::Connections& owner) : handlers(owner) {}
    OfferAd(const OfferAd&) = delete;
    OfferAd& operator=(const OfferAd&) = delete;

    bool Ready() const;
    bool Show(const std::string& placement, engine::AnalyticsParams startParams, Done done,
              Failed failed);
    // Takes the two handlers out of the ad service's lists.
    void Remove() { handlers.Clear(); }
    // After either outcome: handlers out, time scale back to 1.
    void Finish();
    // "rv_complete" with the placement.
    void SendComplete(const std::string& placement) const;
    void Unmute() const;

private:
    static void SetTimeScale(float scale);
    engine::Connections handlers;
};
