/*
 * Turns input frames into JSON Lines text and back. RecordingWriter puts down a header when opened
 * and then a line for each frame; Recording::Read loads the file whole and hands its text to
 * Parse, which accepts the header before it looks at a frame. The JSON parser runs with exceptions
 * off and the helpers check a value's type before converting it, so malformed text ends as an
 * error message. EventToJson and EventFromJson have to agree on every verb and its argument count.
 */
#include "engine/input/Recording.h"

#include <nlohmann/json.hpp>
#include <sstream>

#ifndef VR_BUILD_VERSION
// Parse compares builds by this text alone, so builds that both fall back to it accept each
// other's recordings if the format matches.
#define VR_BUILD_VERSION "unversioned"
#endif

namespace engine {

namespace {

using nlohmann::json;
using Kind = InputEvent::Kind;

struct KeyName {
    Key key;
    const char* name;
};
// Serves both directions: NameOf when writing, EventFromJson when reading. A new Key needs a row
// here, or it is written as "Escape" and replayed as that key.
constexpr KeyName keyNames[] = {
    {Key::Escape, "Escape"},  {Key::Alpha1, "1"},
    {Key::Alpha2, "2"},       {Key::Alpha3, "3"},
    {Key::DownArrow, "Down"}, {Key::Space, "Space"},
    {Key::Return, "Return"},
};

const char* NameOf(Key key) {
    for (const auto& k : keyNames)
        if (k.key == key) return k.name;
    return "Escape";
}

json EventToJson(const InputEvent& e) {
    switch (e.kind) {
        case Kind::PointerDown:
            return json::array({"down", e.position.x, e.position.y});
        case Kind::PointerMove:
            return json::array({"move", e.position.x, e.position.y});
        case Kind::PointerUp:
            return json::array({"up"});
        case Kind::Key:
            return json::array({"key", NameOf(e.key)});
        case Kind::Focus:
            return json::array({"focus", e.flag});
        case Kind::Pause:
            return json::array({"pause", e.flag});
        case Kind::Screen:
            return json::array({"screen", e.position.x, e.position.y});
        case Kind::SecondDown:
            return json::array({"down2", e.position.x, e.position.y});
        case Kind::SecondMove:
            return json::array({"move2", e.position.x, e.position.y});
        case Kind::SecondUp:
            return json::array({"up2"});
        case Kind::Scroll:
            return json::array({"scroll", e.position.x});
    }
    // Reached only by a kind outside the enum; EventFromJson refuses an empty array.
    return json::array();
}

// Screen pixels well past any screen; beyond that a number is damage, not a position (and
// would not fit a float).
constexpr double positionLimit = 1e7;

// Writes to out only on success.
bool Coordinate(const json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    // Phrased as a negated range test so that NaN, which fails every comparison, is refused too.
    if (!(v >= -positionLimit && v <= positionLimit)) return false;
    out = static_cast<float>(v);
    return true;
}

// The size counts the verb, as in ["down", 120.5, 300], and is tested first because indexing a
// const array past its end is undefined. If only y is bad, out.x has already changed, so the
// caller must drop the event.
bool Point(const json& j, Vec2& out) {
    return j.size() == 3 && Coordinate(j[1], out.x) && Coordinate(j[2], out.y);
}

// A header field of the expected kind, or the fallback: a damaged header reads as "not a
// recording", never as an exception.
std::string TextField(const json& header, const char* key) {
    auto it = header.find(key);
    return it != header.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A missing or non-integer field, 1.0 included, reads as 0. That never equals Format, which is 1,
// so such a header ends in the mismatch message.
long long WholeField(const json& header, const char* key) {
    auto it = header.find(key);
    return it != header.end() && it->is_number_integer() ? it->get<long long>() : 0;
}

// Strict on purpose of exact replay: an unknown verb, a wrong argument count or an unknown key
// name falls through to the final nullopt rather than being skipped.
std::optional<InputEvent> EventFromJson(const json& j) {
    if (!j.is_array() || j.empty() || !j[0].is_string()) return std::nullopt;
    std::string verb = j[0].get<std::string>();
    InputEvent e;
    if (verb == "down" || verb == "move" || verb == "screen" || verb == "down2" ||
        verb == "move2") {
        if (!Point(j, e.position)) return std::nullopt;
        e.kind = verb == "down"    ? Kind::PointerDown
                 : verb == "move"  ? Kind::PointerMove
                 : verb == "down2" ? Kind::SecondDown
                 : verb == "move2" ? Kind::SecondMove
                                   : Kind::Screen;
        return e;
    }
    if (verb == "up" && j.size() == 1) return InputEvent::Up();
    if (verb == "up2" && j.size() == 1) return InputEvent::SecondUp();
    if (verb == "scroll" && j.size() == 2) {
        float notches = 0;
        // More notches than this in one frame is damage, not a wheel.
        if (!Coordinate(j[1], notches) || notches < -1000 || notches > 1000) return std::nullopt;
        return InputEvent::Scroll(notches);
    }
    if ((verb == "focus" || verb == "pause") && j.size() == 2 && j[1].is_boolean())
        return verb == "focus" ? InputEvent::FocusChange(j[1].get<bool>())
                               : InputEvent::PauseChange(j[1].get<bool>());
    if (verb == "key" && j.size() == 2 && j[1].is_string()) {
        for (const auto& k : keyNames)
            if (j[1].get<std::string>() == k.name) return InputEvent::KeyPress(k.key);
    }
    return std::nullopt;
}

// A line that is not valid JSON arrives as a discarded value, which is not an object, so it is
// refused here as well.
std::optional<InputFrame> FrameFromJson(const json& j) {
    if (!j.is_object() || !j.contains("dt") || !j["dt"].is_number()) return std::nullopt;
    InputFrame frame;
    frame.dt = j["dt"].get<double>();
    // Zero and 10 seconds pass; -0.1 and 10.5 do not.
    if (!(frame.dt >= 0) || frame.dt > 10) return std::nullopt;
    // FrameToJson leaves "in" out when a frame has no events, so its absence is normal.
    if (j.contains("in")) {
        if (!j["in"].is_array()) return std::nullopt;
        for (const json& e : j["in"]) {
            auto event = EventFromJson(e);
            // One bad event rejects the frame, and through Parse the whole recording.
            if (!event) return std::nullopt;
            frame.events.push_back(*event);
        }
    }
    return frame;
}

}  // namespace

const char* BuildVersion() { return VR_BUILD_VERSION; }

std::string FrameToJson(const InputFrame& frame) {
    // The library prints a double with enough digits to read back the same value, so a replay
    // steps by exactly the recorded time.
    json j = {{"dt", frame.dt}};
    if (!frame.events.empty()) {
        json events = json::array();
        for (const InputEvent& e : frame.events) events.push_back(EventToJson(e));
        j["in"] = std::move(events);
    }
    return j.dump();
}

std::optional<Recording> Recording::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    // Opening a directory as a stream can succeed on some platforms, hence the separate test; the
    // error_code overload keeps it from throwing.
    if (!in || std::filesystem::is_directory(file, ec)) {
        error = "cannot read recording " + file.string();
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), file.string(), error);
}

std::optional<Recording> Recording::Parse(const std::string& text, const std::string& name,
                                          std::string& error) {
    std::istringstream in(text);
    std::string line;
    Recording out;
    // Empty text gives a null header and broken JSON a discarded one; neither is an object, so
    // both get the same refusal below.
    json header = std::getline(in, line) ? json::parse(line, nullptr, false) : json();
    // The seed must be a non-negative integer: 42 passes, -1 and 42.0 do not, so the conversion to
    // uint64_t below cannot wrap or truncate.
    if (!header.is_object() || TextField(header, "recording") != "vellum-row" ||
        !header.contains("seed") || !header["seed"].is_number_unsigned()) {
        error = name + " is not a vellum-row recording";
        return std::nullopt;
    }
    out.build = TextField(header, "build");
    long long format = WholeField(header, "format");
    if (format != Format || out.build != BuildVersion()) {
        error = name + " was recorded by build " + (out.build.empty() ? "?" : out.build) +
                " (format " + std::to_string(format) + "); this is build " +
                BuildVersion() + " (format " + std::to_string(Format) + ")";
        return std::nullopt;
    }
    out.seed = header["seed"].get<uint64_t>();
    int number = 1;
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        auto frame = FrameFromJson(json::parse(line, nullptr, false));
        if (!frame) {
            error = name + ":" + std::to_string(number) + ": not a recorded frame";
            return std::nullopt;
        }
        out.frames.push_back(std::move(*frame));
    }
    return out;
}

std::optional<RecordingWriter> RecordingWriter::Open(const std::filesystem::path& file,
                                                     uint64_t seed, std::string& error) {
    RecordingWriter w;
    // An existing file is emptied as soon as it is opened.
    w.out.open(file, std::ios::binary | std::ios::trunc);
    if (!w.out) {
        error = "cannot write recording " + file.string();
        return std::nullopt;
    }
    json header = {{"recording", "vellum-row"},
                   {"format", Recording::Format},
                   {"build", BuildVersion()},
                   {"seed", seed}};
    w.out << header.dump() << '\n';
    w.out.flush();
    return w;
}

// A failed write is not reported here; the stream stays in its failed state, which good() shows,
// and later writes do nothing.
void RecordingWriter::Write(const InputFrame& frame) {
    out << FrameToJson(frame) << '\n';
    out.flush();
}

}  // namespace engine
