// Linked into a second build of the program for the crash-consistency tests, never into the
// game itself. Before main runs it installs a hook on the save points (engine/storage/
// FaultPoint.h):
//
//   VR_SAVE_POINT_LOG=FILE   appends each point's name to FILE as it is reached
//   VR_KILL_AT_SAVE_POINT=N  the process kills itself with SIGKILL on reaching the Nth point
//                            (counted from 1 since the start), before that step is done
//   VR_SLOW_WORKER_MS=MS     a point reached off the main thread (the engine's worker) waits
//                            MS first, as on a slow disk, so a test sees the frame loop run
//                            ahead of the worker
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/storage/FaultPoint.h"

namespace {

long killAt = 0;
long slowWorkerMs = 0;
// Set before main runs, so on the main thread.
std::thread::id mainThread;
// The engine's worker reaches save points too, beside the frame loop.
std::atomic<long> reached{0};
int logFd = -1;

void OnSavePoint(const char* point) {
    if (slowWorkerMs > 0 && std::this_thread::get_id() != mainThread)
        std::this_thread::sleep_for(std::chrono::milliseconds(slowWorkerMs));
    const long count = ++reached;
    if (logFd >= 0) {
        // One write per line, so a kill right after it leaves whole lines.
        char line[128];
        std::size_t length = std::strlen(point);
        if (length > sizeof line - 2) length = sizeof line - 2;
        std::memcpy(line, point, length);
        line[length] = '\n';
        (void)::write(logFd, line, length + 1);
    }
    if (killAt > 0 && count == killAt) ::kill(::getpid(), SIGKILL);
}

[[maybe_unused]] const bool installed = [] {
    mainThread = std::this_thread::get_id();
    if (const char* at = std::getenv("VR_KILL_AT_SAVE_POINT")) killAt = std::atol(at);
    if (const char* ms = std::getenv("VR_SLOW_WORKER_MS")) slowWorkerMs = std::atol(ms);
    if (const char* file = std::getenv("VR_SAVE_POINT_LOG"))
        logFd = ::open(file, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    engine::FaultPoint::SetHook(OnSavePoint);
    return true;
}();

}  // namespace
