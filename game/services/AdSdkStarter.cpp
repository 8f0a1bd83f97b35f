/*
 * Start runs a single routine that waits a frame, settles which starter owns Instance, then brings
 * up the ad SDK and cross-promotion.
 */
#include "game/services/AdSdkStarter.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/CrossPromo.h"

void AdSdkStarter::Start() { StartRoutine(StartSdk()); }

engine::Routine AdSdkStarter::StartSdk() {
    co_await engine::NextFrame{};
    if (Instance && Instance != this) {
        scene().Destroy(gameObject());
        co_return;
    }
    Instance = this;
    engine::Engine& eng = GetEngine();
    engine::AdMediation* ads = eng.Find<engine::AdMediation>();
    if (!ads) {
        engine::Log::Warning("AdSdkStarter: no ad SDK; ads are disabled");
        co_return;
    }
    // The key goes in before InitializeSdk, so initialisation runs with it; missing build settings
    // skip only this step.
    if (auto* settings = eng.Find<engine::BuildSettings>()) ads->SetSdkKey(settings->sdkKey);
    engine::Log::Info("AdSdkStarter started");
    ads->InitializeSdk();
    if (auto* promo = eng.Find<engine::CrossPromo>()) promo->Init();
    co_await engine::NextFrame{};
    if (ads->IsInitialized()) engine::Log::Info("IS INITIALIZED!!!!!!");
}

void AdSdkStarter::OnDestroy() {
    // A duplicate that destroyed itself never owned Instance and must not clear the owner's
    // pointer.
    if (Instance == this) Instance = nullptr;
}
