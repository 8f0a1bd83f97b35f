#pragma once
// The stand-in for the social SDK the game uses only to log app events. Initialisation
// completes on the next frame (the real one answers asynchronously); app events go to the
// analytics log (AnalyticsLog.h) whether or not it initialised, as the real SDK queues them.
#include <functional>
#include <optional>
#include <string>

#include "engine/sdk/AnalyticsLog.h"

namespace engine {

class Engine;

class SocialSdk {
public:
    explicit SocialSdk(Engine& engine) : eng(engine) {}

    // Creates the stand-in as an engine service, advanced every frame.
    static SocialSdk& Install(Engine& engine);

    // When true, initialisation completes without the SDK becoming initialised.
    bool failInitialization = false;

    bool IsInitialized() const { return initialized; }
    // onInitComplete runs on the next Advance; onHideGame is kept for the SDK's pause overlay,
    // which the stand-in never shows.
    void Init(std::function<void()> onInitComplete, std::function<void(bool)> onHideGame);
    void ActivateApp();
    int activations() const { return activated; }

    // Logs an app event with its parameters. The value to sum, when given, joins the
    // parameters as "_valueToSum".
    void LogAppEvent(const std::string& name, std::optional<float> valueToSum,
                     const AnalyticsParams& parameters);

    void Advance(double unscaledDt);

private:
    Engine& eng;
    bool initialized = false;
    bool pending = false;
    int activated = 0;
    std::function<void()> onInit;
    std::function<void(bool)> onHide;
};

}  // namespace engine
