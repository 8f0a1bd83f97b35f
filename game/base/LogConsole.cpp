/*
 * Formats log lines into tagged entries and keeps them in one string, with a queue of entry
 * lengths that shows where the oldest ones end.
 */
#include "game/base/LogConsole.h"

std::string LogConsole::Entry(engine::LogKind kind, const std::string& message,
                              const std::string& stackTrace) {
    const char* open = "";
    const char* close = "";
    if (kind == engine::LogKind::Warning) {
        open = "<color=#FFFF00>";
        close = "</color>";
    } else if (kind == engine::LogKind::Error || kind == engine::LogKind::Assert) {
        open = "<color=#FF0000>";
        close = "</color>";
    }
    return std::string("\n") + open + engine::LogKindName(kind) + ": " + message + "---------" +
           stackTrace + close;
}

void LogConsole::Append(engine::LogKind kind, const std::string& message,
                        const std::string& stackTrace) {
    std::string entry = Entry(kind, message, stackTrace);
    text += entry;
    entryLengths.push_back(entry.size());
    // The newest entry always stays, even when it alone is longer than the limit.
    size_t drop = 0;
    // The loop only counts what must go, and the text is then cut once. With a limit of 10 and
    // entries of 6, 5 and 4, dropping the 6 leaves 9 and stops.
    while (text.size() - drop > maxLength && entryLengths.size() > 1) {
        drop += entryLengths.front();
        entryLengths.pop_front();
    }
    if (drop > 0) text.erase(0, drop);
}
