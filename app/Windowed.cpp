#include "app/Windowed.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>

#include "app/Session.h"
#include "app/WindowScript.h"
#include "engine/input/Input.h"
#include "frontend/Desktop.h"

int RunWindowed(const CommandLine& options, const char* argv0) {
    Session session(options, argv0);
    if (auto status = session.Begin(true)) return *status;
    std::optional<engine::RecordingWriter> record;
    std::string error;
    if (!options.record.empty()) {
        record = engine::RecordingWriter::Open(options.record, *session.options.seed, error);
        if (!record) {
            std::cerr << "vellum-row: " << error << "\n";
            return 2;
        }
    }
    std::ofstream frameFile;
    std::ostream* frameTimes = nullptr;
    if (options.frameTimes == "-") {
        frameTimes = &std::cout;
    } else if (!options.frameTimes.empty()) {
        frameFile.open(options.frameTimes, std::ios::trunc);
        if (!frameFile) {
            std::cerr << "vellum-row: cannot write frame times " << options.frameTimes << "\n";
            return 2;
        }
        frameTimes = &frameFile;
    }
    // The window gives one step a frame, so every step of the script is drawn.
    std::optional<WindowScript> script;
    if (!options.script.empty()) {
        script.emplace(session, std::chrono::milliseconds(0));
        if (auto failed = script->Load(options.script, error)) {
            std::cerr << "vellum-row: " << error << "\n";
            return *failed;
        }
    }
    frontend::DesktopOptions desktop;
    desktop.record = record ? &*record : nullptr;
    desktop.replay = session.replay ? &*session.replay : nullptr;
    // The trace starts with the first frame, as a replay's does, so the two can be compared.
    desktop.beforeFirstFrame = [&session] { session.StartTrace(); };
    if (frameTimes) {
        desktop.finishFrames = true;
        desktop.afterFrame = [&](int frames, double seconds) {
            auto now = std::chrono::system_clock::now().time_since_epoch();
            char line[96];
            std::snprintf(line, sizeof line, "%d %.3f %.3f %d\n", frames,
                          std::chrono::duration<double, std::milli>(now).count(), seconds * 1000,
                          session.engine.input().GetMouseButton(0) ? 1 : 0);
            // Flushed a line at a time: a benchmark reads the first frame while the game runs.
            *frameTimes << line << std::flush;
        };
    }
    if (script) {
        // The session ends with the script, as a headless run does.
        desktop.scripted = [&script, &session] {
            if (!script->Frame()) session.engine.quitRequested = true;
            return true;
        };
    }
    if (frontend::RunDesktop(session.engine, desktop, error) < 0) {
        std::cerr << "vellum-row: " << error << "\n";
        return 1;
    }
    if (script) {
        std::cerr << script->errors();
        if (!script->status()) std::cerr << "vellum-row: the window closed before the script's end\n";
        return script->status().value_or(1);
    }
    return 0;
}
