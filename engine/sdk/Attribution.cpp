/*
 * Forwards milestones to the analytics log once an app token has allowed a start; a milestone that
 * cannot be recorded gives false.
 */
#include "engine/sdk/Attribution.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AnalyticsLog.h"

namespace engine {

Attribution& Attribution::Install(Engine& engine) {
    if (Attribution* existing = engine.Find<Attribution>()) return *existing;
    engine.Set(std::make_unique<Attribution>(engine));
    return engine.Get<Attribution>();
}

void Attribution::Start() {
    if (started) return;
    // Configure has to run first. A refused start changes nothing, so Start can be called again
    // after a token is set.
    if (config.appToken.empty()) {
        Log::Warning("attribution: no app token is set; milestones are not sent");
        return;
    }
    started = true;
}

bool Attribution::TrackEvent(const std::string& eventToken) {
    if (!started || eventToken.empty()) return false;
    AnalyticsLog* log = eng.Find<AnalyticsLog>();
    return log && log->Write("milestone", eventToken, {});
}

}  // namespace engine
