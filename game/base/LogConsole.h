#pragma once
// The text of the hub's developer log console: every log line as one entry,
//   "\n" <open tag> <kind> ": " <message> "---------" <stack trace> <close tag>
// with "<color=#FFFF00>" for a warning, "<color=#FF0000>" for an error or an assertion, and no
// tag at all for a plain log line or an exception.
//
// The console keeps the most recent entries: once the text passes maxLength, the oldest
// whole entries go, so a long session cannot grow it without bound and no tag is cut in half.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/Log.h"

class LogConsole {
public:
    size_t maxLength = 200000;

    void Append(engine::LogKind kind, const std::string& message,
                const std::string& stackTrace = "");
    // The whole console text, as the copy button puts it on the clipboard.
    const std::string& Text() const { return text; }

    static std::string Entry(engine::LogKind kind, const std::string& message,
                             const std::string& stackTrace);

private:
    std::string text;
    std::deque<size_t> entryLengths;
};
