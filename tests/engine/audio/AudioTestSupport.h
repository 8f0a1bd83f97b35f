#pragma once
// Helpers for the audio tests: a log catcher and WAV images built byte by byte, so a test
// can break exactly one field of a file.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace audiotest {

// Collects error lines while alive.
struct LogCatcher {
    std::vector<std::string> errors;
    int id;
    LogCatcher() {
        id = engine::Log::AddListener([this](engine::LogKind kind, const std::string& text) {
            if (kind == engine::LogKind::Error) errors.push_back(text);
        });
    }
    ~LogCatcher() { engine::Log::RemoveListener(id); }
};

inline void Put32(std::vector<uint8_t>& b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(v >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void PutTag(std::vector<uint8_t>& b, const char* tag) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(tag[i]));
}

struct WavSpec {
    uint16_t format = 1;
    uint16_t channels = 1;
    uint32_t rate = 8000;
    uint16_t bits = 16;
    int blockAlignDelta = 0;
    std::vector<int16_t> samples = {0, 16384, -16384, 32767};
    int dataSizeDelta = 0;  // added to the data chunk's declared size
    int riffSizeDelta = 0;
    bool withFmt = true;
    bool withData = true;
    // An odd-sized chunk before fmt, to check the padding byte is skipped.
    bool leadingOddChunk = false;
};

inline std::vector<uint8_t> MakeWav(const WavSpec& s) {
    std::vector<uint8_t> body;
    PutTag(body, "WAVE");
    if (s.leadingOddChunk) {
        PutTag(body, "LIST");
        Put32(body, 3);
        body.insert(body.end(), {'a', 'b', 'c', 0});
    }
    if (s.withFmt) {
        PutTag(body, "fmt ");
        Put32(body, 16);
        Put16(body, s.format);
        Put16(body, s.channels);
        Put32(body, s.rate);
        Put32(body, s.rate * s.channels * s.bits / 8);
        Put16(body, uint16_t(s.channels * s.bits / 8 + s.blockAlignDelta));
        Put16(body, s.bits);
    }
    if (s.withData) {
        PutTag(body, "data");
        Put32(body, uint32_t(int(s.samples.size() * 2) + s.dataSizeDelta));
        for (int16_t v : s.samples) Put16(body, uint16_t(v));
    }
    std::vector<uint8_t> file;
    PutTag(file, "RIFF");
    Put32(file, uint32_t(int(body.size()) + s.riffSizeDelta));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

}  // namespace audiotest
