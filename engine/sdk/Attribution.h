#pragma once
// The stand-in for the attribution SDK: configured with the app token, started, then tracks
// milestone events by their token. Each tracked milestone becomes one record of the analytics
// log (kind "milestone", named by its token). Without an app token it does not start, and
// events before the start are dropped, as the real SDK drops them.
#include <string>

namespace engine {

class Engine;

struct AttributionConfig {
    std::string appToken;
    std::string environment = "production";
    std::string logLevel = "info";
    bool sendInBackground = true;
};

class Attribution {
public:
    explicit Attribution(Engine& engine) : eng(engine) {}

    // Creates the stand-in as an engine service.
    static Attribution& Install(Engine& engine);

    void Configure(const AttributionConfig& settings) { config = settings; }
    const AttributionConfig& Config() const { return config; }
    // Starts with the configured token; without one logs a line and stays stopped.
    void Start();
    bool IsStarted() const { return started; }
    // Returns whether the milestone was recorded.
    bool TrackEvent(const std::string& eventToken);

private:
    Engine& eng;
    AttributionConfig config;
    bool started = false;
};

}  // namespace engine
