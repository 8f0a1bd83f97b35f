/*
 * Sends a line to standard error while echo is on, then, unless a delivery is already under way,
 * to the listeners in the order they were added. The list, the id counter and the flags are shared
 * by the whole process.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
int nextListenerId = 1;
bool echo = true;
bool writing = false;
}  // namespace

const char* LogKindName(LogKind kind) {
    switch (kind) {
        case LogKind::Log: return "Log";
        case LogKind::Warning: return "Warning";
        case LogKind::Error: return "Error";
        case LogKind::Assert: return "Assert";
        case LogKind::Exception: return "Exception";
    }
    return "Log";
}

// A function-local static is built on first use, so static initialisers in other files can already
// subscribe.
std::vector<Log::Entry>& Log::Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}

void Log::Write(LogKind kind, const std::string& text) {
    if (echo) std::fprintf(stderr, "[%s] %s\n", LogKindName(kind), text.c_str());
    // A listener that logs must not recurse into the listeners forever.
    if (writing) return;
    writing = true;
    // Walks a copy because a listener may add or remove listeners; one removed during delivery can
    // still hear this line.
    auto snapshot = Listeners();
    for (auto& entry : snapshot) entry.listener(kind, text);
    writing = false;
}

int Log::AddListener(Listener listener) {
    int id = nextListenerId++;
    Listeners().push_back({id, std::move(listener)});
    return id;
}

void Log::RemoveListener(int id) {
    auto& list = Listeners();
    list.erase(std::remove_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; }),
               list.end());
}

void Log::SetEcho(bool value) { echo = value; }

}  // namespace engine
