#pragma once
// A scenario script: one command a line, `#` starts a comment outside double quotes.
// Parsing checks every line against the runner's command table, so a malformed line fails
// before the first frame.
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct ScriptLine {
    int line = 0;
    std::string text;               // the line as written (comment included), spaces trimmed
    std::vector<std::string> words;  // verb first; "quoted text" is one word without quotes
};

// Splits a line into words; quoted words keep spaces, \" and \\ escape inside them.
// Returns nothing and sets error for an unterminated quote.
std::optional<std::vector<std::string>> SplitScriptWords(const std::string& line,
                                                         std::string& error);

// Parses numbers the way scripts write them; nothing when the text is not wholly a number.
std::optional<double> ParseScriptNumber(const std::string& text);
std::optional<long long> ParseScriptInteger(const std::string& text);

}  // namespace engine
