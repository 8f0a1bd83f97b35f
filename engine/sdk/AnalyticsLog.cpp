#include "engine/sdk/AnalyticsLog.h"

#include <chrono>
#include <ctime>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

AnalyticsLog::AnalyticsLog(Engine& engine, std::filesystem::path dataFolder)
    : eng(engine), file(dataFolder.empty() ? dataFolder : dataFolder / fileName) {}

AnalyticsLog& AnalyticsLog::Install(Engine& engine, const std::filesystem::path& dataFolder) {
    engine.Set(std::make_unique<AnalyticsLog>(engine, dataFolder));
    return engine.Get<AnalyticsLog>();
}

nlohmann::json AnalyticsLog::ParamsToJson(const AnalyticsParams& params) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : params) {
        if (const int* i = std::get_if<int>(&value)) out[key] = {{"type", "int"}, {"value", *i}};
        else if (const float* f = std::get_if<float>(&value))
            out[key] = {{"type", "float"}, {"value", *f}};
        else out[key] = {{"type", "string"}, {"value", std::get<std::string>(value)}};
    }
    return out;
}

bool AnalyticsLog::Write(const std::string& kind, const std::string& name,
                         const AnalyticsParams& params) {
    if (!Allowed()) return false;
    nlohmann::json json = ParamsToJson(params);
    eng.Trace("analytics", {{"name", name}, {"params", json}});
    if (file.empty()) return true;
    nlohmann::json line = {{"kind", kind},
                           {"name", name},
                           {"time", eng.time().realtimeSinceStartup},
                           {"utc", UtcNow()},
                           {"params", json}};
    std::ofstream out(file, std::ios::app | std::ios::binary);
    out << line.dump() << '\n';
    out.flush();
    if (!out && !reportedFailure) {
        reportedFailure = true;
        Log::Error("analytics: cannot append to " + file.string() + "; events are not kept");
    }
    return static_cast<bool>(out);
}

}  // namespace engine
