#include "engine/sdk/RatingPrompt.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"

namespace engine {

RatingPrompt& RatingPrompt::Install(Engine& engine) {
    if (RatingPrompt* existing = engine.Find<RatingPrompt>()) return *existing;
    engine.Set(std::make_unique<RatingPrompt>(engine));
    return engine.Get<RatingPrompt>();
}

double RatingPrompt::Now() const { return eng.time().realtimeSinceStartup; }

bool RatingPrompt::ConditionsMet() const {
    const RatingPromptConditions& c = conditions;
    double now = Now();
    bool met = !rated && !dialog && (!c.requireInternet || online) &&
               launches >= c.minLaunchCount && customEvents >= c.minCustomEvents &&
               now - installedAt >= c.delayAfterInstallSeconds &&
               now >= c.delayAfterLaunchSeconds &&
               (!laterPressedAt || now - *laterPressedAt >= c.postponeCooldownSeconds);
    if (debugLogging) Log::Info(std::string("rating prompt: conditions ") + (met ? "met" : "not met"));
    return met;
}

bool RatingPrompt::Show(const RatingPromptTexts& texts) {
    if (!ConditionsMet()) return false;
    dialog = texts;
    return true;
}

void RatingPrompt::ForceShow(const RatingPromptTexts& texts) { dialog = texts; }

void RatingPrompt::PressRate() {
    if (!dialog) return;
    dialog.reset();
    rated = true;
    if (storeAddress.empty()) {
        Log::Warning("rating prompt: no store address is set; nothing opens");
        return;
    }
    eng.platform().OpenURL(storeAddress);
}

void RatingPrompt::PressLater() {
    if (!dialog) return;
    dialog.reset();
    laterPressedAt = Now();
}

void RatingPrompt::ClearStatistics() {
    launches = 0;
    customEvents = 0;
    installedAt = Now();
    laterPressedAt.reset();
    rated = false;
}

}  // namespace engine
