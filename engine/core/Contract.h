#pragma once
// Contract errors: a reference a scene builder must set and did not, a call in a state its
// contract rules out. Such an error is the code's fault, never the player's, so it must fail
// the tests that reach it, while a player who meets it keeps playing:
//
//   if (!VR_ASSERT(drawView, "the drawing screen's controller has its view")) return;
//
// VR_ASSERT(condition, what) is true when the condition holds. When it does not, it is false,
// and the first time at that place it writes one Assert line to the log ("contract broken:
// WHAT (CONDITION) at FILE:LINE"); the trace carries the line, so whole-game tests see it.
// Every time it also calls the failure handler, which tests set to fail the running test.
// `what` is only evaluated on failure.
#include <functional>
#include <string>

namespace engine {

// Called on every broken contract with the log line's text; none by default.
using ContractFailureHandler = std::function<void(const std::string& text)>;
// Returns the handler it replaces.
ContractFailureHandler SetContractFailureHandler(ContractFailureHandler handler);

// The macro's slow path: reports a broken contract; `reported` is the place's own flag.
bool ContractBroken(bool& reported, const char* condition, const std::string& what,
                    const char* file, int line);

}  // namespace engine

#define VR_ASSERT(condition, what)                                                         \
    (static_cast<bool>(condition) ||                                                       \
     [](const char* file, int line, const std::string& text) {                             \
         static bool reported = false;                                                     \
         return ::engine::ContractBroken(reported, #condition, text, file, line);          \
     }(__FILE__, __LINE__, what))
