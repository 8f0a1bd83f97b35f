/*
 * Plays one session in a window. Begin is told to hold the trace back, the recording file is
 * opened if asked for, and RunDesktop then drives the frames until play ends.
 */
#include "app/Windowed.h"

#include <iostream>
#include <optional>

#include "app/Session.h"
#include "frontend/Desktop.h"

int RunWindowed(const CommandLine& options, const char* argv0) {
    Session session(options, argv0);
    if (auto status = session.Begin(true)) return *status;
    std::optional<engine::RecordingWriter> record;
    std::string error;
    if (!options.record.empty()) {
        // Begin has set the seed whenever --record is given, so reading the optional here is
        // sound.
        record = engine::RecordingWriter::Open(options.record, *session.options.seed, error);
        if (!record) {
            std::cerr << "vellum-row: " << error << "\n";
            return 2;
        }
    }
    frontend::DesktopOptions desktop;
    // Plain pointers into this function's locals, which stay alive until RunDesktop returns.
    desktop.record = record ? &*record : nullptr;
    desktop.replay = session.replay ? &*session.replay : nullptr;
    // The trace starts with the first frame, as a replay's does, so the two can be compared.
    desktop.beforeFirstFrame = [&session] { session.StartTrace(); };
    // Only a negative result counts as failure.
    if (frontend::RunDesktop(session.engine, desktop, error) < 0) {
        std::cerr << "vellum-row: " << error << "\n";
        return 1;
    }
    return 0;
}
