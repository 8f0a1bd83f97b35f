#pragma once
// The stand-in for the rating prompt: it decides from its display conditions whether it may
// show, and then holds a modal dialog (title, message, a rate and a later button) that the
// front end draws. Rate opens the store address, when one is set, and the prompt never shows
// again; Later starts the cool-down.
//
// The statistics (launches, custom events, when Later was pressed) live for the process: the
// stand-in counts this launch as the first.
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
    explicit RatingPrompt(Engine& engine) : eng(engine) {}

    // Creates the stand-in as an engine service.
    static RatingPrompt& Install(Engine& engine);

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
    void LogCustomEvent() { ++customEvents; }
    // Forgets launches, events, the cool-down and a given rating.
    void ClearStatistics();

private:
    double Now() const;
    Engine& eng;
    std::optional<RatingPromptTexts> dialog;
    int launches = 1;
    int customEvents = 0;
    double installedAt = 0;
    std::optional<double> laterPressedAt;
    bool rated = false;
};

}  // namespace engine
