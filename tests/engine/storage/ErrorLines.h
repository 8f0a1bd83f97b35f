#pragma once
// Collects the error lines the log receives while the object lives.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace storagetest {

class ErrorLines {
public:
    ErrorLines() {
        id = engine::Log::AddListener([this](engine::LogKind kind, const std::string& text) {
            if (kind == engine::LogKind::Error) lines.push_back(text);
        });
    }
    ~ErrorLines() { engine::Log::RemoveListener(id); }
    ErrorLines(const ErrorLines&) = delete;
    ErrorLines& operator=(const ErrorLines&) = delete;

    std::vector<std::string> lines;

private:
    int id = 0;
};

}  // namespace storagetest
