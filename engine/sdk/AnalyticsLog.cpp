/*
 * Records analytics events to the engine's trace and, when there is a data folder, as one JSON
 * object per line in a file. Write builds the record and Append stores it, first repairing an
 * unfinished last line and then moving a full file aside. A flag remembers that the file may end
 * in mid-line, so a failed write spoils one line and not the next one too.
 */
#include "engine/sdk/AnalyticsLog.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/sdk/BuildSettings.h"

namespace engine {

namespace {

// The text takes twenty characters plus the terminator, so it fits the buffer for any four-digit
// year.
std::string UtcNow() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

}  // namespace

// An empty folder leaves the path empty, which Write takes as "trace only". Otherwise a tail left
// by an earlier run is ended before anything is appended.
AnalyticsLog::AnalyticsLog(Engine& engine, std::filesystem::path dataFolder)
    : eng(engine), file(dataFolder.empty() ? dataFolder : dataFolder / fileName) {
    if (!file.empty()) EndTornLine();
}

AnalyticsLog& AnalyticsLog::Install(Engine& engine, const std::filesystem::path& dataFolder) {
    engine.Set(std::make_unique<AnalyticsLog>(engine, dataFolder));
    return engine.Get<AnalyticsLog>();
}

// Starts as an object so that no parameters give {} and not null. The type tag keeps an int apart
// from a float; a float is widened to double, so 0.1f is written as about 0.100000001.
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
    bool written = Append(line.dump() + "\n");
    // Logs once per run of failures; the next successful write arms the message again.
    if (!written && !reportedFailure) {
        reportedFailure = true;
        Log::Error("analytics: cannot append to " + file.string() + " (" + lastError +
                   "); events are not kept until it works again");
    }
    if (written) reportedFailure = false;
    return written;
}

std::filesystem::path AnalyticsLog::OlderFilePath() const {
    std::filesystem::path older = file;
    older += ".1";
    return older;
}

// Opens without creating, so a missing file counts as whole. Any other failure keeps the flag set
// and Append tries again. For a 120-byte file it reads the byte at offset 119 and, unless that is
// a newline, writes one at offset 120.
void AnalyticsLog::EndTornLine() {
    int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        mayBeTorn = errno != ENOENT;
        return;
    }
    char last = '\n';
    off_t size = ::lseek(fd, 0, SEEK_END);
    bool ended = size <= 0 || (::pread(fd, &last, 1, size - 1) == 1 && last == '\n');
    if (!ended) ended = ::pwrite(fd, "\n", 1, size) == 1;
    ::close(fd);
    mayBeTorn = !ended;
}

bool AnalyticsLog::Append(const std::string& text) {
    if (mayBeTorn) EndTornLine();
    const auto* settings = eng.Find<BuildSettings>();
    const long long limit = settings ? settings->analyticsLogLimitBytes
                                     : BuildSettings::defaultAnalyticsLogLimitBytes;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    // With a limit of 1000 and 950 bytes on disk, a 50-byte line still fits and a 51-byte line
    // rotates first. An empty file is never rotated, so a line longer than the limit is still
    // written. The rename replaces the previous older file; if it fails, appending goes on in the
    // current one.
    if (!error && size > 0 && size + text.size() > static_cast<std::uintmax_t>(limit)) {
        std::filesystem::rename(file, OlderFilePath(), error);
        if (error)
            Log::Warning("analytics: cannot rotate " + file.string() + " to " +
                         OlderFilePath().string() + " (" + error.message() +
                         "); it keeps growing");
    }
    int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        lastError = std::strerror(errno);
        return false;
    }
    // One write, so the line goes in whole or, on a full disk, as one torn tail.
    ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) lastError = std::strerror(errno);
    else if (static_cast<std::size_t>(written) != text.size()) lastError = "the disk is full";
    ::close(fd);
    if (written == static_cast<ssize_t>(text.size())) return true;
    // Only a partial write leaves a torn tail: 80 of 200 bytes sets the flag, while an error or
    // zero bytes adds nothing to the file.
    if (written != 0) mayBeTorn = true;
    return false;
}

}  // namespace engine
