#pragma once
// The application log: every diagnostic of the engine and the game goes through here.
// Listeners hear each line as it is written (the game's console and the runner's trace
// subscribe); with no listener, lines go to standard error.
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogKind { Log, Warning, Error, Assert, Exception };

const char* LogKindName(LogKind kind);

class Log {
public:
    using Listener = std::function<void(LogKind, const std::string&)>;

    static void Info(const std::string& text) { Write(LogKind::Log, text); }
    static void Warning(const std::string& text) { Write(LogKind::Warning, text); }
    static void Error(const std::string& text) { Write(LogKind::Error, text); }
    static void Assert(const std::string& text) { Write(LogKind::Assert, text); }
    static void Exception(const std::string& text) { Write(LogKind::Exception, text); }
    static void Write(LogKind kind, const std::string& text);

    // Returns an id for RemoveListener. A listener added while a line is being delivered
    // hears from the next line on.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Lines also go to standard error when true (the default when no listener is set).
    static void SetEcho(bool echo);

private:
    struct Entry {
        int id;
        Listener listener;
    };
    static std::vector<Entry>& Listeners();
};

}  // namespace engine
