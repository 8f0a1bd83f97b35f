// Fuzzes the scenario-script parser: the bytes are a whole script, checked against the
// runner's built-in commands and the ad commands. Each line is also split on its own and its
// words read as numbers, as the commands' argument checks do.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/runner/Script.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdScriptCommands.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_script: %s\n", what);
    std::abort();
}

// One engine and one runner for the whole run: parsing reads only the command table, so a
// fresh runner per input would only cost time.
engine::ScriptRunner& Runner() {
    static engine::Engine engine;
    static engine::ScriptRunner runner(engine);
    static bool withAds = [] {
        engine::AddAdScriptCommands(runner);
        return true;
    }();
    (void)withAds;
    return runner;
}

std::string Joined(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

void CheckWords(const std::string& line) {
    std::string error;
    std::optional<std::vector<std::string>> words = engine::SplitScriptWords(line, error);
    if (!words) {
        if (error.empty()) Fail("a refused line without a reason");
        return;
    }
    for (const std::string& word : *words) {
        if (std::optional<double> number = engine::ParseScriptNumber(word))
            if (!std::isfinite(*number)) Fail("a script number that is not finite");
        engine::ParseScriptInteger(word);
    }
}

// A parsed line's text must say what its words say: splitting it again gives the same words
// (a two-word verb comes back as two words, hence the comparison of the joined forms).
void CheckParsed(const std::vector<engine::ScriptLine>& lines) {
    int previous = 0;
    for (const engine::ScriptLine& line : lines) {
        if (line.line <= previous) Fail("line numbers out of order");
        previous = line.line;
        if (line.words.empty()) Fail("a parsed line without a verb");
        std::string error;
        std::optional<std::vector<std::string>> again = engine::SplitScriptWords(line.text, error);
        if (!again || Joined(*again) != Joined(line.words))
            Fail("a parsed line's text does not split into its words");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<std::vector<engine::ScriptLine>> lines = Runner().Parse(text, error);
    if (lines)
        CheckParsed(*lines);
    else if (error.rfind("line ", 0) != 0)
        Fail("a refused script whose reason does not name the line");
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) CheckWords(line);
    return 0;
}
