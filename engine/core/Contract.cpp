#include "engine/core/Contract.h"

#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace {

ContractFailureHandler& Handler() {
    static ContractFailureHandler handler;
    return handler;
}

// The source file's own name: the place is named the same on every machine that builds it.
std::string FileName(const char* file) {
    std::string path = file;
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

ContractFailureHandler SetContractFailureHandler(ContractFailureHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

bool ContractBroken(bool& reported, const char* condition, const std::string& what,
                    const char* file, int line) {
    std::string text = "contract broken: " + what + " (" + condition + ") at " + FileName(file) +
                       ":" + std::to_string(line);
    if (!reported) {
        reported = true;
        Log::Assert(text);
    }
    if (Handler()) Handler()(text);
    return false;
}

}  // namespace engine
