/*
 * Splits script lines into words and reads numbers strictly. Bad input comes back as an empty
 * optional, never as a partial result.
 */
#include "engine/runner/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace engine {

std::optional<std::vector<std::string>> SplitScriptWords(const std::string& line,
                                                         std::string& error) {
    std::vector<std::string> words;
    size_t i = 0, n = line.size();
    while (i < n) {
        char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Seen only where a word would begin: a#b stays one word, while a #b is the word a and a
        // comment.
        if (c == '#') break;
        std::string word;
        if (c == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char q = line[i++];
                // Other backslashes are kept as they are, so "a\b" gives a\b.
                if (q == '\\' && i < n && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    word += q;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return std::nullopt;
            }
        } else {
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
        }
        // A closed pair of quotes with nothing between them still adds a word.
        words.push_back(word);
    }
    return words;
}

std::optional<double> ParseScriptNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // The end check refuses trailing text such as 1.5x, errno refuses values out of range, and
    // isfinite refuses inf and nan, which strtod accepts.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<long long> ParseScriptInteger(const std::string& text) {
    if (text.empty()) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size()) return std::nullopt;
    return v;
}

}  // namespace engine
