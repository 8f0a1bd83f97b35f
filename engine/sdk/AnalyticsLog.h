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
// carries on (one more line if it fails again after it worked).
//
// Each line reaches the file in one append, so lines never interleave. A last line torn by a
// full disk or a kill is ended when the log opens (and after a failed append), so the next
// line stands alone and a reader can skip the torn one. Before a line would take the file past
// the build settings' analyticsLogLimitBytes, the file becomes analytics.jsonl.1 (replacing
// the older one) and a new file starts.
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
    // The file the log is rotated to.
    std::filesystem::path OlderFilePath() const;

private:
    // Appends one whole line; false when the file could not take it.
    bool Append(const std::string& line);
    void EndTornLine();

    Engine& eng;
    std::filesystem::path file;
    bool reportedFailure = false;
    // A failed append may have left part of a line.
    bool mayBeTorn = true;
    std::string lastError;
};

}  // namespace engine
