#pragma once
// The stand-in for the rating prompt: it decides from its display conditions whether it may
// show, and then holds a modal dialog (title, message, a rate and a later button) that the
// front end draws. Rate opens the store address, when one is set, and the prompt never shows
// again; Later starts the cool-down.
//
// Its statistics outlive the process, as a real prompt library's do, in the key-value store
// under keys of its own ("RatingPrompt." and a name; none of them is the game's): launches,
// custom events, when it was first installed, how often it asked, when Later was pressed (so a
// player who said "Not now" is not asked again at the next start), and whether the player
// rated. Times are wall-clock seconds since 1970 written as text. Without a store the
// statistics live for the process.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace engine {

class Engine;

struct RatingPromptConditions {
    bool requireInternet = true;
    int minLaunchCount = 0;
    int minCustomEvents = 0;
    double delayAfterInstallSeconds = 0;
    double delayAfterLaunchSeconds = 1;
    double postponeCooldownSeconds = 172800;
};

struct RatingPromptTexts {
    std::string title;
    std::string message;
    std::string rateButton;
    std::string laterButton;
    bool operator==(const RatingPromptTexts&) const = default;
};

class RatingPrompt {
public:
    explicit RatingPrompt(Engine& engine);

    // Creates the stand-in as an engine service and counts this launch.
    static RatingPrompt& Install(Engine& engine);

    // Wall-clock seconds since 1970; the system clock unless replaced (headless runs and tests
    // replace it so their traces stay the same from run to run).
    std::function<int64_t()> wallClock;
    // A scripted run's wall clock: it starts at 2026-01-01 00:00 UTC and moves with the run's
    // fixed step, so two runs of a script write the same trace.
    static constexpr int64_t scriptedEpoch = 1767225600;
    void UseScriptedClock();

    // The store keys of the prompt's statistics.
    static constexpr const char* LaunchesKey = "RatingPrompt.launches";
    static constexpr const char* CustomEventsKey = "RatingPrompt.customEvents";
    static constexpr const char* InstalledAtKey = "RatingPrompt.installedAt";
    static constexpr const char* AskedKey = "RatingPrompt.asked";
    static constexpr const char* LaterPressedAtKey = "RatingPrompt.laterPressedAt";
    static constexpr const char* RatedKey = "RatingPrompt.rated";

    RatingPromptConditions conditions;
    // No connection is reachable from here unless the command line says so (--online).
    bool online = false;
    // Opened by the rate button; empty opens nothing.
    std::string storeAddress;
    bool debugLogging = false;

    // True when every display condition holds now.
    bool ConditionsMet() const;
    // Shows the dialog when the conditions hold; returns whether it shows.
    bool Show(const RatingPromptTexts& texts);
    // Shows the dialog whatever the conditions.
    void ForceShow(const RatingPromptTexts& texts);
    const std::optional<RatingPromptTexts>& Dialog() const { return dialog; }

    void PressRate();
    void PressLater();
    void LogCustomEvent();
    // Forgets launches, events, the times asked, the cool-down and a given rating; the install
    // time becomes now.
    void ClearStatistics();

    int Launches() const { return ReadInt(LaunchesKey); }
    // How many times the dialog has been shown.
    int TimesAsked() const { return ReadInt(AskedKey); }
    bool Rated() const { return ReadInt(RatedKey) != 0; }

private:
    int64_t WallNow() const;
    int ReadInt(const char* key) const;
    void WriteInt(const char* key, int value);
    std::optional<int64_t> ReadTime(const char* key) const;
    void WriteTime(const char* key, std::optional<int64_t> seconds);
    void Asked(const RatingPromptTexts& texts);

    Engine& eng;
    std::optional<RatingPromptTexts> dialog;
    // The statistics when the engine has no store.
    std::map<std::string, std::string> unstored;
};

}  // namespace engine
