#pragma once
// A recorded session: the seed and the build it ran with, then for every frame the input the
// frame took and the real seconds it lasted. Played into a fresh engine set up the same way
// (same seed, same build, same data folder contents), it gives the same frames, so a replay
// without a window writes the trace the windowed session wrote.
//
// The file is JSON Lines: a header, then one object a frame.
//   {"recording":"vellum-row","format":1,"build":"0.1.0","seed":42}
//   {"dt":0.016667,"in":[["screen",450,975],["down",120.5,300],["key","Escape"]]}
// Events: ["down",x,y] ["move",x,y] ["up"] ["key",NAME] ["focus",bool] ["pause",bool]
// ["screen",w,h] ["down2",x,y] ["move2",x,y] ["up2"] (a second finger) ["scroll",notches]; key names as scripts write them (Escape 1 2 3 Down Space Return).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace engine {

// The build a recording belongs to; a recording of another build is refused.
const char* BuildVersion();

struct Recording {
    static constexpr int Format = 1;

    std::string build = BuildVersion();
    uint64_t seed = 0;
    std::vector<InputFrame> frames;

    // Nothing, with one line saying what is wrong (naming the file), when the file cannot be
    // read, is not a recording, belongs to another build or has a malformed frame.
    static std::optional<Recording> Read(const std::filesystem::path& file, std::string& error);
    static std::optional<Recording> Parse(const std::string& text, const std::string& name,
                                          std::string& error);
};

// Writes a recording as the session runs, a frame at a time, each line flushed, so a session
// that ends abruptly still leaves every finished frame behind.
class RecordingWriter {
public:
    static std::optional<RecordingWriter> Open(const std::filesystem::path& file, uint64_t seed,
                                               std::string& error);
    void Write(const InputFrame& frame);
    bool good() const { return out.good(); }

private:
    RecordingWriter() = default;
    std::ofstream out;
};

std::string FrameToJson(const InputFrame& frame);

}  // namespace engine
