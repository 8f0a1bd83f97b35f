#pragma once
// The headless runner: plays the build's scenes at a fixed step from a scenario script and
// writes a trace (JSON Lines). Commands are a table, so later capabilities add their own
// (`ads ...`, `autodraw`) without touching the runner.
//
// A command is parsed up front (a malformed line fails before the first frame) and run as a
// task polled once a frame until it is done or fails. A failure stops the run with its line
// number and reason on the error stream and exit status 1.
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/input/InputEvent.h"
#include "engine/runner/InputPlayback.h"
#include "engine/runner/Script.h"

namespace engine {

class Engine;

class ScriptRunner {
public:
    // What a command's task says after each poll.
    struct Status {
        enum class Kind { Done, Continue, Fail, Quit } kind = Kind::Done;
        std::string reason;
        static Status Done() { return {}; }
        static Status Continue() { return {Kind::Continue, {}}; }
        static Status Fail(std::string why) { return {Kind::Fail, std::move(why)}; }
        static Status Quit() { return {Kind::Quit, {}}; }
    };
    // Polled before each frame: return Continue to have one more frame run.
    using Task = std::function<Status()>;

    struct Command {
        int minArgs = 0;
        int maxArgs = 0;
        std::string usage;
        // Checks the arguments at parse time; returns the reason when they are malformed.
        std::function<std::optional<std::string>(const std::vector<std::string>&)> validate;
        // Makes the task that runs the command.
        std::function<Task(ScriptRunner&, const std::vector<std::string>&)> start;
    };

    explicit ScriptRunner(Engine& engine);
    ~ScriptRunner();

    // Adds or replaces a command. A verb with words ("ads ready") is registered as "ads" and
    // sees the rest as arguments.
    void AddCommand(const std::string& verb, Command command);

    // Parses a whole script. On failure sets error to "line N: reason".
    std::optional<std::vector<ScriptLine>> Parse(const std::string& text, std::string& error) const;

    // Runs a parsed script; returns the exit status (0 ran to the end or quit, 1 failed).
    int Run(const std::vector<ScriptLine>& script, std::ostream& errors);

    // The same run a frame at a time, for a host that owns the frame loop (a browser page
    // must return to the browser between frames): Start, then Advance once per host frame
    // until it returns the exit status. Advance runs at most one game frame.
    void Start(std::vector<ScriptLine> script);
    std::optional<int> Advance(std::ostream& errors);

    // Writes the trace as JSON Lines to this stream (also log lines and store changes).
    void TraceTo(std::ostream* out);

    // Runs one frame at the runner's step, with the input sent since the last one.
    void Frame();
    // The runner's pointer and keys: queued for the next frame and played through
    // inputFilter, as the window plays a finger's input. Commands that press, move or lift
    // the pointer send it here.
    void Send(const InputEvent& event) { pending.push_back(event); }
    // Set by what covers the game (the ad stand-in's overlays take their taps out here).
    InputFilter inputFilter;
    Engine& engine() { return eng; }
    FixedStepClock clock;
    const std::string& scriptName() const { return name; }
    void SetScriptName(std::string n) { name = std::move(n); }

    // Renders the current frame to a PNG; set by the program when a front end is linked.
    std::function<bool(const std::string& file, std::string& error)> screenshot;

private:
    // The error for a line whose command is not known, naming the subcommands of a known
    // first word ("ads").
    std::string UnknownCommand(const std::vector<std::string>& words) const;
    void AddBuiltInCommands();
    Engine& eng;
    std::map<std::string, Command> commands;
    std::vector<InputEvent> pending;
    std::ostream* traceOut = nullptr;
    int logListener = 0;
    std::string name = "script";
    // Start/Advance's place in the script.
    std::vector<ScriptLine> stepped;
    size_t steppedLine = 0;
    // A command's task may hold on to its arguments, so they live as long as it does.
    std::vector<std::string> steppedArgs;
    Task steppedTask;
};

}  // namespace engine
