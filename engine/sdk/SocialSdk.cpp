/*
 * Registers one social service per engine and drives it from a frame service. Init stores its
 * callbacks and sets a pending flag, and the next Advance settles that request. App events do not
 * depend on this state: they go to the engine's analytics log, or nowhere when the engine has
 * none.
 */
#include "engine/sdk/SocialSdk.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

SocialSdk& SocialSdk::Install(Engine& engine) {
    if (SocialSdk* existing = engine.Find<SocialSdk>()) return *existing;
    engine.Set(std::make_unique<SocialSdk>(engine));
    // The service is looked up on every frame instead of being captured, so a frame without one
    // does nothing.
    engine.AddFrameService([&engine](double dt) {
        if (SocialSdk* social = engine.Find<SocialSdk>()) social->Advance(dt);
    });
    return engine.Get<SocialSdk>();
}

void SocialSdk::Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame) {
    onInit = std::move(onInitComplete);
    onHide = std::move(onHideGame);
    pending = true;
}

void SocialSdk::ActivateApp() { ++activated; }

void SocialSdk::LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                            const AnalyticsParams& parameters) {
    AnalyticsLog* log = eng.Find<AnalyticsLog>();
    if (!log) return;
    if (!valueToSum) {
        log->Write("event", name, parameters);
        return;
    }
    AnalyticsParams withValue = parameters;
    withValue["_valueToSum"] = *valueToSum;
    log->Write("event", name, withValue);
}

void SocialSdk::Advance(double) {
    if (!pending) return;
    pending = false;
    initialized = !failInitialization;
    if (!initialized) Log::Warning("social: initialisation did not complete");
    // This runs after a failed start too; IsInitialized tells the two outcomes apart.
    if (onInit) onInit();
}

}  // namespace engine
