/*
 * Decides whether the rating dialog may open and keeps the statistics behind that decision.
 * Install records the first install time and counts the launch, Show checks the conditions and
 * opens the dialog, and the two press methods close it and store the player's answer, which later
 * checks read back. All statistics pass through four small read and write helpers, which use the
 * key-value store when the engine has one and an in-memory map otherwise.
 */
#include "engine/sdk/RatingPrompt.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// The whole text must be consumed: "120" gives 120, while "1.5" and "120s" stop early and count as
// no time.
std::optional<int64_t> ParseSeconds(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return std::nullopt;
    return static_cast<int64_t>(value);
}

}  // namespace

RatingPrompt::RatingPrompt(Engine& engine) : eng(engine) {
    wallClock = [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
}

RatingPrompt& RatingPrompt::Install(Engine& engine) {
    // Returning early here keeps a second Install from counting the same launch twice.
    if (RatingPrompt* existing = engine.Find<RatingPrompt>()) return *existing;
    engine.Set(std::make_unique<RatingPrompt>(engine));
    RatingPrompt& prompt = engine.Get<RatingPrompt>();
    // A damaged install time also reads as absent, so it is replaced by the current time here and
    // the delay after install starts over.
    if (!prompt.ReadTime(InstalledAtKey)) prompt.WriteTime(InstalledAtKey, prompt.WallNow());
    prompt.WriteInt(LaunchesKey, prompt.ReadInt(LaunchesKey) + 1);
    return prompt;
}

void RatingPrompt::UseScriptedClock() {
    // The cast drops the fraction: 12.9 seconds into the run gives scriptedEpoch + 12.
    wallClock = [&e = eng] {
        return scriptedEpoch + static_cast<int64_t>(e.time().realtimeSinceStartup);
    };
}

int64_t RatingPrompt::WallNow() const { return wallClock ? wallClock() : 0; }

int RatingPrompt::ReadInt(const char* key) const {
    if (const auto* store = eng.Find<KeyValueStore>()) return store->GetInt(key, 0);
    auto it = unstored.find(key);
    return it == unstored.end() ? 0 : std::atoi(it->second.c_str());
}

void RatingPrompt::WriteInt(const char* key, int value) {
    if (auto* store = eng.Find<KeyValueStore>())
        store->SetInt(key, value);
    else
        unstored[key] = std::to_string(value);
}

// A time that is not a whole number of seconds counts as absent, with one log line, so a damaged
// value neither blocks the prompt for ever nor stops the game.
std::optional<int64_t> RatingPrompt::ReadTime(const char* key) const {
    std::string text;
    if (const auto* store = eng.Find<KeyValueStore>()) {
        text = store->GetString(key, "");
    } else if (auto it = unstored.find(key); it != unstored.end()) {
        text = it->second;
    }
    auto seconds = ParseSeconds(text);
    if (!seconds && !text.empty())
        Log::Warning(std::string("rating prompt: ") + key + " \"" + text +
                     "\" is not a time in seconds; taken as never");
    return seconds;
}

void RatingPrompt::WriteTime(const char* key, std::optional<int64_t> seconds) {
    auto* store = eng.Find<KeyValueStore>();
    if (!seconds) {
        if (store)
            store->DeleteKey(key);
        else
            unstored.erase(key);
        return;
    }
    // Kept as text so that the 64-bit value does not go through the int statistics; ReadTime
    // parses it back.
    std::string text = std::to_string(*seconds);
    if (store)
        store->SetString(key, text);
    else
        unstored[key] = text;
}

bool RatingPrompt::ConditionsMet() const {
    const RatingPromptConditions& c = conditions;
    // The delay after launch counts this run's time; the others count the wall clock, since
    // they span restarts.
    double sinceLaunch = eng.time().realtimeSinceStartup;
    int64_t now = WallNow();
    // A missing install time counts as now, and one later than the clock counts as zero seconds
    // ago. With the default cool-down of 172800 seconds, Later pressed at 1000 blocks the prompt
    // until 173800. An open dialog also fails the check, so Show cannot replace it.
    std::optional<int64_t> installedAt = ReadTime(InstalledAtKey);
    std::optional<int64_t> laterPressedAt = ReadTime(LaterPressedAtKey);
    bool met = !Rated() && !dialog && (!c.requireInternet || online) &&
               Launches() >= c.minLaunchCount && ReadInt(CustomEventsKey) >= c.minCustomEvents &&
               static_cast<double>(std::max<int64_t>(0, now - installedAt.value_or(now))) >=
                   c.delayAfterInstallSeconds &&
               sinceLaunch >= c.delayAfterLaunchSeconds &&
               (!laterPressedAt ||
                static_cast<double>(now - *laterPressedAt) >= c.postponeCooldownSeconds);
    if (debugLogging)
        Log::Info(std::string("rating prompt: conditions ") + (met ? "met" : "not met"));
    return met;
}

void RatingPrompt::Asked(const RatingPromptTexts& texts) {
    dialog = texts;
    WriteInt(AskedKey, TimesAsked() + 1);
}

bool RatingPrompt::Show(const RatingPromptTexts& texts) {
    if (!ConditionsMet()) return false;
    Asked(texts);
    return true;
}

// Unlike Show, this replaces a dialog that is already open and counts as another time asked.
void RatingPrompt::ForceShow(const RatingPromptTexts& texts) { Asked(texts); }

void RatingPrompt::PressRate() {
    if (!dialog) return;
    dialog.reset();
    // Stored before the address is looked at, so the player counts as rated even when no page
    // opens.
    WriteInt(RatedKey, 1);
    if (storeAddress.empty()) {
        Log::Warning("rating prompt: no store address is set; nothing opens");
        return;
    }
    eng.platform().OpenURL(storeAddress);
}

void RatingPrompt::PressLater() {
    // Without an open dialog a press is ignored, so a stray call cannot start the cool-down.
    if (!dialog) return;
    dialog.reset();
    WriteTime(LaterPressedAtKey, WallNow());
}

void RatingPrompt::LogCustomEvent() { WriteInt(CustomEventsKey, ReadInt(CustomEventsKey) + 1); }

// This run's launch is forgotten too: Launches stays 0 until the next Install, so a minimum of 1
// is not met before then. An open dialog stays open.
void RatingPrompt::ClearStatistics() {
    WriteInt(LaunchesKey, 0);
    WriteInt(CustomEventsKey, 0);
    WriteInt(AskedKey, 0);
    WriteInt(RatedKey, 0);
    WriteTime(LaterPressedAtKey, std::nullopt);
    WriteTime(InstalledAtKey, WallNow());
}

}  // namespace engine
