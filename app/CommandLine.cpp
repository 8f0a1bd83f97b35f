/*
 * Turns the program's argument strings into a CommandLine value in a single pass from left to
 * right, then checks the options against each other. TakeValue fetches the word after an option
 * and moves the loop past it; numbers go through engine::ParseScriptInteger and a range check
 * before they are stored. The first problem found fills error and ends the parse with nullopt, so
 * a caller gets either a complete, consistent set of options or one message.
 */
#include "app/CommandLine.h"

#include "engine/runner/Script.h"

namespace {
// On success i is left on the value, so the caller's ++i lands on the next option. On failure i
// and out are untouched.
bool TakeValue(const std::vector<std::string>& args, size_t& i, std::string& out,
               std::string& error) {
    // Refusing an empty value lets the checks at the end of Parse read an empty string as "option
    // not given". Only a leading "--" marks the next word as an option, so a single "-" passes, as
    // --frame-times needs for standard output. "--trace --demo" fails here instead of writing to a
    // file named "--demo".
    if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
        error = args[i] + " needs a value";
        return false;
    }
    out = args[++i];
    return true;
}
// "L,B,R,T": four whole numbers from 0 to 100000.
bool ParseInsets(const std::string& text, std::array<float, 4>& insets) {
    size_t start = 0;
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',', start);
        bool last = i == 3;
        // The first three numbers must be followed by a comma and the fourth must not. "1,2,3"
        // fails at i = 2, where no comma is left, and "1,2,3,4,5" fails at i = 3, where one still
        // is.
        if (last != (comma == std::string::npos)) return false;
        std::string part = text.substr(start, last ? std::string::npos : comma - start);
        auto n = engine::ParseScriptInteger(part);
        if (!n || *n < 0 || *n > 100000) return false;
        insets[static_cast<size_t>(i)] = static_cast<float>(*n);
        // After the fourth number comma is npos and this wraps to 0, which is harmless because the
        // loop ends there.
        start = comma + 1;
    }
    return true;
}
}  // namespace

// The defaults quoted here are plain text, so a change to screenshotFrames in the header has to be
// repeated by hand.
const char* CommandLine::Usage() {
    return "usage: vellum-row [options]\n"
           "  (no options)            play in a window\n"
           "  --data-dir DIR          where saved progress, analytics and drawings live\n"
           "                          (default: $XDG_DATA_HOME/vellum-row or ~/.local/share/vellum-row)\n"
           "  --seed N                random seed\n"
           "  --headless --script FILE [--trace FILE]\n"
           "                          play a scenario script without a window, writing a trace\n"
           "  --script FILE           play a scenario script in the window, a step a frame; the\n"
           "                          session ends with the script\n"
           "  --frame-times FILE      in the window, write a line a frame (- for standard output):\n"
           "                          the frame's number, when it ended (ms since 1970), its work\n"
           "                          (ms, until drawn, without the wait for the screen) and\n"
           "                          whether the finger was down (1/0)\n"
           "  --record FILE           record a windowed session's input\n"
           "  --replay FILE           replay a recorded session (with --headless: no window)\n"
           "  --demo                  play in a window, the bot drawing a few levels\n"
           "  --screenshot FILE [--frames N]\n"
           "                          render N frames (default 5) offscreen, save a PNG, quit\n"
           "  --consent N             the ad network's consent state: 0 undetermined, 1 applies\n"
           "                          (default), 2 does not apply\n"
           "  --remote KEY=VALUE      a remote variable (repeatable)\n"
           "  --online                count the device as online (the rating prompt needs it)\n"
           "  --settings FILE         build settings: SDK key, ad unit ids, tokens, store pages\n"
           "  --safe-area L,B,R,T     screen pixels off each side of the safe area (a phone's\n"
           "                          notch and home bar)\n"
           "  --help                  this text\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              std::string& error) {
    CommandLine c;
    // TakeValue also advances i. A repeated option overwrites its earlier value, except --remote,
    // which adds to a list.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a later bad argument still gives an error instead
            // of the usage text.
            c.help = true;
        } else if (a == "--demo") {
            c.demo = true;
        } else if (a == "--headless") {
            c.headless = true;
        } else if (a == "--script") {
            if (!TakeValue(args, i, c.script, error)) return std::nullopt;
        } else if (a == "--frame-times") {
            if (!TakeValue(args, i, c.frameTimes, error)) return std::nullopt;
        } else if (a == "--trace") {
            if (!TakeValue(args, i, c.trace, error)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!TakeValue(args, i, c.dataDir, error)) return std::nullopt;
        } else if (a == "--record") {
            if (!TakeValue(args, i, c.record, error)) return std::nullopt;
        } else if (a == "--replay") {
            if (!TakeValue(args, i, c.replay, error)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!TakeValue(args, i, c.screenshot, error)) return std::nullopt;
        } else if (a == "--frames") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            auto n = engine::ParseScriptInteger(value);
            // The upper bound also keeps the cast to int below from losing digits.
            if (!n || *n < 1 || *n > 1000000) {
                error = "--frames needs a frame count, not \"" + value + "\"";
                return std::nullopt;
            }
            c.screenshotFrames = static_cast<int>(*n);
        } else if (a == "--consent") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            auto n = engine::ParseScriptInteger(value);
            if (!n || *n < 0 || *n > 2) {
                error = "--consent needs 0 (undetermined), 1 (applies) or 2 (does not apply)";
                return std::nullopt;
            }
            // Left unset when the option is absent, so "not given" stays distinct from state 0.
            c.consent = static_cast<int>(*n);
        } else if (a == "--remote") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            // Splits at the first '=', so "a=b=c" gives key "a" and value "b=c". "a=" is accepted
            // with an empty value; "=b" is refused for its empty key.
            size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0) {
                error = "--remote needs KEY=VALUE, not \"" + value + "\"";
                return std::nullopt;
            }
            c.remote.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        } else if (a == "--online") {
            c.online = true;
        } else if (a == "--settings") {
            if (!TakeValue(args, i, c.settings, error)) return std::nullopt;
        } else if (a == "--safe-area") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            // ParseInsets may fill some entries before it fails, so it works on a local and
            // safeArea is set only from a full result.
            std::array<float, 4> insets{};
            if (!ParseInsets(value, insets)) {
                error = "--safe-area needs four whole numbers of pixels L,B,R,T, not \"" + value +
                        "\"";
                return std::nullopt;
            }
            c.safeArea = insets;
        } else if (a == "--seed") {
            if (!TakeValue(args, i, value, error)) return std::nullopt;
            auto n = engine::ParseScriptInteger(value);
            // Negative numbers are refused before the cast, which would turn them into huge
            // unsigned seeds.
            if (!n || *n < 0) {
                error = "--seed needs a whole number, not \"" + value + "\"";
                return std::nullopt;
            }
            c.seed = static_cast<uint64_t>(*n);
        } else {
            // Stray words end up here too: in "--seed 5 7" the 7 is reported as an unknown option.
            error = "unknown option \"" + a + "\" (try --help)";
            return std::nullopt;
        }
    }
    // These checks wait until the loop is done, so the order of the options on the command line
    // does not matter.
    if (c.headless && c.script.empty() && c.replay.empty() && c.screenshot.empty()) {
        error = "--headless needs --script FILE, --replay FILE or --screenshot FILE";
        return std::nullopt;
    }
    // Without this, main would pick the replay in a headless run, since it tests for that first,
    // and the script would be silently ignored.
    if (!c.script.empty() && !c.replay.empty()) {
        error = "--script and --replay both drive the game; give one of them";
        return std::nullopt;
    }
    // Only the windowed script is restricted here. With --headless, --script and --screenshot may
    // be given together.
    if (!c.script.empty() && !c.headless && (c.demo || !c.record.empty() || !c.screenshot.empty())) {
        error = "--script in the window plays its input itself; it cannot be combined with --demo, "
                "--record or --screenshot (add --headless for a screenshot at the end)";
        return std::nullopt;
    }
    if (!c.frameTimes.empty() && (c.headless || !c.screenshot.empty())) {
        error = "--frame-times times the window's frames; it cannot be combined with --headless or --screenshot";
        return std::nullopt;
    }
    if (c.demo && (c.headless || !c.replay.empty())) {
        error = "--demo plays in the window; it cannot be combined with --headless or --replay";
        return std::nullopt;
    }
    if (!c.record.empty() && c.headless) {
        error = "--record records a windowed session; it cannot be combined with --headless";
        return std::nullopt;
    }
    return c;
}
