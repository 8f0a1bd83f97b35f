// Fuzzes the recording reader: the bytes are a whole recording file (a header line, then one
// frame a line), as --replay reads it from disk. A refused file gets one line naming it; an
// accepted one must survive writing its frames again and reading them back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/Recording.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_recording: %s\n", what);
    std::abort();
}

std::string Header(const engine::Recording& r) {
    return std::string("{\"recording\":\"vellum-row\",\"format\":") +
           std::to_string(engine::Recording::Format) + ",\"build\":\"" + engine::BuildVersion() +
           "\",\"seed\":" + std::to_string(r.seed) + "}\n";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto recording = engine::Recording::Parse(text, "fuzz.jsonl", error);
    if (!recording) {
        if (error.rfind("fuzz.jsonl", 0) != 0) Fail("a refusal that does not name the file");
        if (error.find('\n') != std::string::npos) Fail("a refusal of more than one line");
        return 0;
    }
    std::string again = Header(*recording);
    for (const engine::InputFrame& frame : recording->frames)
        again += engine::FrameToJson(frame) + "\n";
    auto reread = engine::Recording::Parse(again, "again.jsonl", error);
    if (!reread) Fail("a written recording that does not read back");
    if (reread->seed != recording->seed || reread->frames != recording->frames)
        Fail("a recording that changes when written and read again");
    return 0;
}
