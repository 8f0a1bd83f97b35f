#pragma once
// Where the stand-ins of the analytics and attribution services send what they would have
// sent: one JSON line per app event or milestone appended to analytics.jsonl in the data
// folder, and the same record in the runner's trace as {"type":"analytics","name","params"}.
//
//   {"kind":"event","name":"Level Start","time":12.5,"utc":"2024-05-01T10:00:00Z",
//    "params":{"Level":{"type":"int","value":3},"Content ID":{"type":"string","value":"T1"}}}
//
// Nothing at all is written, to the file or the trace, unless the consent gate says yes; with
// no gate set the answer is no. A file that cannot be written logs one error line and the game
// carries on.
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Engine;

using AnalyticsValue = std::variant<int, float, std::string>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class AnalyticsLog {
public:
    static constexpr const char* fileName = "analytics.jsonl";

    // An empty folder keeps the records out of any file (they still reach the trace).
    AnalyticsLog(Engine& engine, std::filesystem::path dataFolder);

    // Creates the log as an engine service.
    static AnalyticsLog& Install(Engine& engine, const std::filesystem::path& dataFolder);

    // Asked before every record; true lets it through.
    std::function<bool()> consentGate;
    bool Allowed() const { return consentGate && consentGate(); }

    // Writes one record when consent allows; returns whether it was written.
    bool Write(const std::string& kind, const std::string& name, const AnalyticsParams& params);

    // {"key": {"type": "int"|"float"|"string", "value": ...}, ...}
    static nlohmann::json ParamsToJson(const AnalyticsParams& params);

    const std::filesystem::path& FilePath() const { return file; }

private:
    Engine& eng;
    std::filesystem::path file;
    bool reportedFailure = false;
};

}  // namespace engine
