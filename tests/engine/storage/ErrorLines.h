#pragma once
// Collects the error lines the log receives while the object lives.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine::testing {

class ErrorLines {
public:
    ErrorLines() {
        id = Log::AddListener([this](LogKind kind, const std::string& text) {
            if (kind == LogKind::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() { Log::RemoveListener(id); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;

private:
    int id = 0;
};

}  // namespace engine::testing
