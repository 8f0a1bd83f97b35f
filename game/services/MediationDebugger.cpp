/*
 * Passes the request on to the ad SDK, or logs a warning when there is none.
 */
#include "game/services/MediationDebugger.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/AdMediation.h"

void MediationDebugger::ShowMediationDebugger() {
    if (auto* ads = GetEngine().Find<engine::AdMediation>()) ads->ShowMediationDebugger();
    else engine::Log::Warning("MediationDebugger: no ad SDK");
}
