/*
 * Parses scenario scripts against a table of commands and plays them into the engine. Parse checks
 * every line and stores its full verb as the first word; Start takes the lines, and Advance turns
 * the current one into a task and polls it. A task that continues gets one frame and is polled
 * again afterwards; one that is done gives way to the next line at once, with no frame between.
 * Input waits in the pending list until Frame hands it to PlayFrame. Validators run at parse time,
 * and the start functions rely on them when they read their arguments.
 */
#include "engine/runner/ScriptRunner.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runner/FingerTap.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;
using Status = ScriptRunner::Status;
using Task = ScriptRunner::Task;

// Gives the message for the first bad word, or nothing when all are numbers, as validators do. It
// stops at the end of the arguments, so a short list passes here and must be caught by the count
// check in Parse.
std::optional<std::string> Numbers(const Args& args, size_t from, size_t count) {
    for (size_t i = from; i < from + count && i < args.size(); ++i)
        if (!ParseScriptNumber(args[i])) return "\"" + args[i] + "\" is not a number";
    return std::nullopt;
}

// The number check comes first because the next line dereferences the parsed value. The argument
// at i must exist.
std::optional<std::string> NonNegative(const Args& args, size_t i) {
    if (auto bad = Numbers(args, i, 1)) return bad;
    if (*ParseScriptNumber(args[i]) < 0) return "\"" + args[i] + "\" must not be negative";
    return std::nullopt;
}

// Stream formatting drops trailing zeros: -12.5 stays -12.5, where std::to_string would give
// -12.500000.
std::string FormatDb(float db) {
    std::ostringstream text;
    text << db;
    return text.str();
}

// Dereferences without a check, so the command's validator must have passed both words, at i and i
// + 1, through Numbers or NonNegative.
Vec2 Point(const Args& a, size_t i) {
    return {static_cast<float>(*ParseScriptNumber(a[i])),
            static_cast<float>(*ParseScriptNumber(a[i + 1]))};
}

// Names are matched exactly, case included. The key command's validator refuses what gives nothing
// here, which lets its start function dereference the result.
std::optional<Key> KeyNamed(const std::string& name) {
    if (name == "Escape") return Key::Escape;
    if (name == "1") return Key::Alpha1;
    if (name == "2") return Key::Alpha2;
    if (name == "3") return Key::Alpha3;
    if (name == "Down") return Key::DownArrow;
    return std::nullopt;
}

// Only marks the intent: the function runs once because it returns Done, Fail or Quit. One that
// returned Continue would be polled again after a frame.
Task Once(std::function<Status()> f) { return f; }

// Runs the pointer through a press, `frames` frames of motion from a to b, and a release.
Task PointerGesture(ScriptRunner& r, Vec2 a, Vec2 b, double seconds) {
    // At least one frame, so the division by frames below is sound. With a step of 0.02, 0.5
    // seconds give 25 frames and 0 seconds give 1.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / r.clock.step)));
    // The count lives on the heap because the lambda is not mutable and a std::function may be
    // copied; all copies then share one count.
    auto step = std::make_shared<int>(0);
    return [&r, a, b, frames, step]() -> Status {
        int s = (*step)++;
        if (s == 0) {
            r.Send(InputEvent::Down(a));
            return Status::Continue();
        }
        if (s <= frames) {
            // With 4 frames the motion goes to 0.25, 0.5, 0.75 and 1 of the way, so the last move
            // is at b. When both ends are equal nothing is sent, but the frames still pass with
            // the pointer held.
            if (!(a == b)) r.Send(InputEvent::Move(Vec2::Lerp(a, b, static_cast<float>(s) / frames)));
            return Status::Continue();
        }
        // The release gets a frame of its own after the last move, and Continue makes that frame
        // run before the next line starts. A gesture of 25 motion frames thus takes 27 in all.
        if (s == frames + 1) {
            r.Send(InputEvent::Up());
            return Status::Continue();
        }
        return Status::Done();
    };
}

// Two fingers about `centre`, side by side, from `from` to `to` pixels apart: both go down,
// move for `frames` frames and lift, the primary on the left.
Task PinchGesture(ScriptRunner& r, Vec2 centre, float from, float to, double seconds) {
    // Same rounding and same count of polls as in PointerGesture.
    int frames = std::max(1, static_cast<int>(std::lround(seconds / r.clock.step)));
    auto step = std::make_shared<int>(0);
    return [&r, centre, from, to, frames, step]() -> Status {
        int s = (*step)++;
        // Each finger stands half the distance from the centre. Going from 100 to 300 pixels in 4
        // frames, step 1 is 150 apart, so the fingers are 75 to the left and 75 to the right.
        auto apart = [&](int at) {
            float half = (from + (to - from) * static_cast<float>(at) / frames) / 2;
            return Vec2{half, 0};
        };
        // The primary finger goes down first and lifts last, so the second one is never sent as
        // held on its own.
        if (s == 0) {
            r.Send(InputEvent::Down(centre - apart(0)));
            r.Send(InputEvent::SecondDown(centre + apart(0)));
            return Status::Continue();
        }
        if (s <= frames) {
            r.Send(InputEvent::Move(centre - apart(s)));
            r.Send(InputEvent::SecondMove(centre + apart(s)));
            return Status::Continue();
        }
        if (s == frames + 1) {
            r.Send(InputEvent::SecondUp());
            r.Send(InputEvent::Up());
            return Status::Continue();
        }
        return Status::Done();
    };
}

// Null both when there is no current scene and when nothing lies at the path; the commands report
// either as a missing object.
GameObject* FindPath(ScriptRunner& r, const std::string& path) {
    Scene* scene = r.engine().scenes().current();
    return scene ? scene->Find(path) : nullptr;
}

}  // namespace

// The built-in commands are in the table from the start, so a later AddCommand with the same verb
// replaces one of them.
ScriptRunner::ScriptRunner(Engine& engine) : eng(engine) { AddBuiltInCommands(); }

// The listeners that TraceTo installs capture this runner and must be gone before it is. The
// engine is used here, so it has to outlive a runner that traces.
ScriptRunner::~ScriptRunner() {
    if (logListener) Log::RemoveListener(logListener);
    if (traceOut) {
        eng.SetTraceSink(nullptr);
        if (auto* store = eng.Find<KeyValueStore>()) store->SetChangeListener(nullptr);
    }
}

// A verb may be one word or two words with a single space between them, which is how Parse looks
// them up. A command has to be added before a script that uses it is parsed.
void ScriptRunner::AddCommand(const std::string& verb, Command command) {
    commands[verb] = std::move(command);
}

void ScriptRunner::Frame() {
    // The clock supplies the length of the frame, and the events gathered since the last frame go
    // with it.
    InputFrame frame{clock.Next(), std::move(pending)};
    // A moved-from vector has no promised content, so it is emptied explicitly. This happens
    // before the frame is played, so that input sent while it runs is kept for the next one.
    pending.clear();
    PlayFrame(eng, std::move(frame), inputFilter);
}

// Writes each engine event as one line of JSON. The stream is borrowed and must stay alive as long
// as the runner traces. The key-value store is looked up only here, so changes are traced only for
// a store the engine already has at this call.
void ScriptRunner::TraceTo(std::ostream* out) {
    traceOut = out;
    if (!out) return;
    // An indent of -1 keeps each event on a single line. The replace handler swaps invalid UTF-8
    // for a replacement character, where the default handler would throw on text that is not well
    // formed.
    eng.SetTraceSink([this](const nlohmann::json& event) {
        *traceOut << event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    });
    // Log lines are sent through the engine's trace and not written directly, so they reach the
    // stream in the same form as other events. The returned handle is what the destructor removes.
    logListener = Log::AddListener([this](LogKind kind, const std::string& text) {
        eng.Trace("log", {{"kind", LogKindName(kind)}, {"text", text}});
    });
    if (auto* store = eng.Find<KeyValueStore>()) {
        store->SetChangeListener(
            [this](const std::string& key, const std::optional<KeyValueStore::Value>& value) {
                // No value means that the key was deleted, which is traced as an event of its own.
                if (value)
                    eng.Trace("kv", {{"key", key}, {"value", KeyValueStore::ToText(*value)}});
                else
                    eng.Trace("kv-delete", {{"key", key}});
            });
    }
}

namespace {

// A word of a script as a log line can show it: bytes that are not printable ASCII (a binary
// file given as the script) are written as \xNN, and a long word is cut.
std::string Printable(const std::string& word) {
    // The limit counts bytes of the word, not of the output: 40 unprintable bytes grow to 160
    // characters, plus the dots.
    constexpr size_t shown = 40;
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < word.size() && i < shown; ++i) {
        // Plain char may be signed, and a byte such as 0xff would then be negative and index
        // outside the hex digits.
        const auto c = static_cast<unsigned char>(word[i]);
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            // The high half of the byte comes first: 0x1b gives the digits at 1 and 11, written as
            // \x1b.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (word.size() > shown) out += "...";
    return out;
}

}  // namespace

// Picks one of three messages: the verb is unknown, it needs a second word, or its second word is
// unknown. The list of words must not be empty, which Parse ensures by skipping blank lines first.
std::string ScriptRunner::UnknownCommand(const std::vector<std::string>& words) const {
    const std::string& verb = words[0];
    std::string known;
    // Collects the second words of the commands that begin with this verb and a space: for
    // "expect", the entry "expect kv" adds kv. The length test makes sure something follows the
    // space.
    for (const auto& [name, command] : commands)
        if (name.size() > verb.size() + 1 && name.compare(0, verb.size() + 1, verb + " ") == 0)
            known += (known.empty() ? "" : ", ") + name.substr(verb.size() + 1);
    if (known.empty()) return "unknown command \"" + Printable(verb) + "\"";
    // Here the verb has matched the start of a registered name, so it can be shown as it is,
    // without Printable.
    if (words.size() < 2) return "\"" + verb + "\" needs one of: " + known;
    return "unknown " + verb + " command \"" + Printable(words[1]) + "\" (known: " + known + ")";
}

// All or nothing: the first bad line sets the error and discards the lines before it. An empty
// script is valid and gives an empty list, which differs from the empty optional of a failure.
std::optional<std::vector<ScriptLine>> ScriptRunner::Parse(const std::string& text,
                                                           std::string& error) const {
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank lines and comments are counted too, so the number matches what an editor shows.
        ++number;
        std::string why;
        auto words = SplitScriptWords(raw, why);
        if (!words) {
            error = "line " + std::to_string(number) + ": " + why;
            return std::nullopt;
        }
        if (words->empty()) continue;
        // Two-word verbs ("expect kv") first, then one-word ones.
        std::string verb = (*words)[0];
        size_t argFrom = 1;
        // For the line expect kv score 5 the verb becomes "expect kv" and the arguments are score
        // and 5.
        if (words->size() > 1 && commands.count(verb + " " + (*words)[1])) {
            verb += " " + (*words)[1];
            argFrom = 2;
        }
        auto it = commands.find(verb);
        if (it == commands.end()) {
            error = "line " + std::to_string(number) + ": " + UnknownCommand(*words);
            return std::nullopt;
        }
        Args args(words->begin() + static_cast<long>(argFrom), words->end());
        const Command& c = it->second;
        // The count has to be checked before the validator runs, because validators index their
        // arguments without looking at the size.
        if (static_cast<int>(args.size()) < c.minArgs || static_cast<int>(args.size()) > c.maxArgs) {
            error = "line " + std::to_string(number) + ": usage: " + c.usage;
            return std::nullopt;
        }
        if (c.validate)
            if (auto bad = c.validate(args)) {
                error = "line " + std::to_string(number) + ": " + *bad + " (usage: " + c.usage + ")";
                return std::nullopt;
            }
        ScriptLine line;
        line.line = number;
        // The full verb is stored as one word, even when the script had two, so that Advance can
        // find the command by the first word alone.
        line.words.push_back(verb);
        line.words.insert(line.words.end(), args.begin(), args.end());
        size_t first = raw.find_first_not_of(" \t");
        line.text = raw.substr(first == std::string::npos ? 0 : first);
        // With Windows line ends, getline leaves the carriage return on the line; it would
        // otherwise show up in the trace.
        while (!line.text.empty() && (line.text.back() == '\r' || line.text.back() == ' '))
            line.text.pop_back();
        lines.push_back(std::move(line));
    }
    return lines;
}

// Blocks until the script ends. Advance returns nothing after each frame it plays, so the loop
// goes round once a frame.
int ScriptRunner::Run(const std::vector<ScriptLine>& script, std::ostream& errors) {
    Start(script);
    for (;;) {
        if (auto status = Advance(errors)) return *status;
    }
}

// Replaces whatever script was under way, together with its half-finished task. Nothing runs until
// the first Advance.
void ScriptRunner::Start(std::vector<ScriptLine> script) {
    stepped = std::move(script);
    steppedLine = 0;
    steppedTask = nullptr;
}

// Works through lines until one needs a frame, plays that single frame and returns nothing. A
// value means the script is over: 1 for a failure, 0 for quit or the end. The caller should keep
// it, since a call after a failure finds an empty script and returns 0.
std::optional<int> ScriptRunner::Advance(std::ostream& errors) {
    while (steppedLine < stepped.size()) {
        const ScriptLine& line = stepped[steppedLine];
        // An empty task marks a line not yet started. The task outlives this call, so a command
        // that takes many frames is traced and started just once.
        if (!steppedTask) {
            eng.Trace("script", {{"line", line.line}, {"command", line.text}});
            // Parse has put a known verb here; at throws for one that is not in the table.
            const Command& c = commands.at(line.words[0]);
            steppedArgs.assign(line.words.begin() + 1, line.words.end());
            steppedTask = c.start(*this, steppedArgs);
        }
        Status s = steppedTask();
        // The frame comes after the poll, so input the task has just sent is part of it, and the
        // next poll sees what it led to.
        if (s.kind == Status::Kind::Continue) {
            Frame();
            return std::nullopt;
        }
        // Cleared for every ending, so that the next line, or the next script, builds its own
        // task.
        steppedTask = nullptr;
        if (s.kind == Status::Kind::Fail) {
            eng.Trace("error", {{"line", line.line}, {"reason", s.reason}});
            // The line refers into the stepped list, so it is reported before that list is
            // cleared.
            errors << name << ":" << line.line << ": " << s.reason << "\n";
            stepped.clear();
            return 1;
        }
        if (s.kind == Status::Kind::Quit) {
            stepped.clear();
            return 0;
        }
        // Moves on without a frame, so lines that finish at once run together within one call.
        ++steppedLine;
    }
    return 0;
}

// Each entry gives the least and greatest number of arguments, the usage text, a validator and a
// start function. The validator sees only the words; the start function also gets the runner and
// returns the task to poll. Checks that depend on the state of the game belong in the task,
// because parsing is done before the script plays.
void ScriptRunner::AddBuiltInCommands() {
    // Accepts whatever it is given; commands that use it rely on the count check alone, including
    // some that do take arguments.
    auto noArgs = [](const Args&) -> std::optional<std::string> { return std::nullopt; };

    AddCommand("seed", {1, 1, "seed N",
                        [](const Args& a) -> std::optional<std::string> {
                            if (!ParseScriptInteger(a[0])) return "\"" + a[0] + "\" is not a whole number";
                            return std::nullopt;
                        },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            long long seed = *ParseScriptInteger(a[0]);
                            return Once([&r, seed]() {
                                // Checked as the task runs, since the parser cannot tell how many
                                // frames the engine has played by then.
                                if (r.engine().time().frameCount > 0)
                                    return Status::Fail("seed must come before the first frame");
                                // A negative seed is allowed and wraps around: -1 becomes the
                                // largest 64-bit value.
                                r.engine().random().Seed(static_cast<uint64_t>(seed));
                                return Status::Done();
                            });
                        }});

    AddCommand("screen", {2, 2, "screen W H",
                          [](const Args& a) -> std::optional<std::string> {
                              for (auto& s : a) {
                                  // Whole numbers only, so 1.5 is refused, as are sizes below 1 or
                                  // above 16384.
                                  auto v = ParseScriptInteger(s);
                                  if (!v || *v < 1 || *v > 16384)
                                      return "\"" + s + "\" is not a screen size in pixels";
                              }
                              return std::nullopt;
                          },
                          [](ScriptRunner& r, const Args& a) -> Task {
                              Vec2 size{static_cast<float>(*ParseScriptInteger(a[0])),
                                        static_cast<float>(*ParseScriptInteger(a[1]))};
                              // Set on the platform directly and not sent as an event, so it holds
                              // for the lines that follow even before a frame runs, and the input
                              // filter does not see it. The safe area becomes the whole screen, as
                              // in ApplyInput.
                              return Once([&r, size]() {
                                  r.engine().platform().screenSize = size;
                                  r.engine().platform().safeArea = {0, 0, size.x, size.y};
                                  return Status::Done();
                              });
                          }});

    AddCommand("frames", {1, 1, "frames N",
                          [](const Args& a) -> std::optional<std::string> {
                              auto v = ParseScriptInteger(a[0]);
                              if (!v || *v < 0) return "\"" + a[0] + "\" is not a frame count";
                              return std::nullopt;
                          },
                          [](ScriptRunner&, const Args& a) -> Task {
                              auto left = std::make_shared<long long>(*ParseScriptInteger(a[0]));
                              return [left]() {
                                  // The count is tested before it is lowered: for 2 the polls see
                                  // 2, 1 and 0, which gives two frames and then Done. For 0 no
                                  // frame runs.
                                  return (*left)-- > 0 ? Status::Continue() : Status::Done();
                              };
                          }});

    AddCommand("wait", {1, 1, "wait S", [](const Args& a) { return NonNegative(a, 0); },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            double seconds = *ParseScriptNumber(a[0]);
                            // A negative value means that the deadline is not set yet; the first
                            // poll sets it from the engine's time.
                            auto until = std::make_shared<double>(-1);
                            return [&r, seconds, until]() {
                                double now = r.engine().time().realtimeSinceStartup;
                                if (*until < 0) *until = now + seconds;
                                // The small allowance covers rounding in added-up frame times. Ten
                                // steps of 0.1 come to just under 1, and without it a wait of 1
                                // second would take an eleventh frame. A wait of 0 ends without a
                                // frame.
                                return now + 1e-9 < *until ? Status::Continue() : Status::Done();
                            };
                        }});

    // Sends the press and finishes without a frame. A move or an up on the following line
    // therefore joins the same frame, unless a command such as frames 1 stands between them.
    AddCommand("down", {2, 2, "down X Y", [](const Args& a) { return Numbers(a, 0, 2); },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            Vec2 p = Point(a, 0);
                            return Once([&r, p]() {
                                r.Send(InputEvent::Down(p));
                                return Status::Done();
                            });
                        }});
    AddCommand("move", {2, 2, "move X Y", [](const Args& a) { return Numbers(a, 0, 2); },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            Vec2 p = Point(a, 0);
                            return Once([&r, p]() {
                                r.Send(InputEvent::Move(p));
                                return Status::Done();
                            });
                        }});
    // Takes no position, as the queued release carries none either.
    AddCommand("up", {0, 0, "up", noArgs, [](ScriptRunner& r, const Args&) -> Task {
                          return Once([&r]() {
                              r.Send(InputEvent::Up());
                              return Status::Done();
                          });
                      }});

    // A second finger beside the primary pointer, for pinches and two-finger pans.
    AddCommand("down2", {2, 2, "down2 X Y", [](const Args& a) { return Numbers(a, 0, 2); },
                         [](ScriptRunner& r, const Args& a) -> Task {
                             Vec2 p = Point(a, 0);
                             return Once([&r, p]() {
                                 r.Send(InputEvent::SecondDown(p));
                                 return Status::Done();
                             });
                         }});
    AddCommand("move2", {2, 2, "move2 X Y", [](const Args& a) { return Numbers(a, 0, 2); },
                         [](ScriptRunner& r, const Args& a) -> Task {
                             Vec2 p = Point(a, 0);
                             return Once([&r, p]() {
                                 r.Send(InputEvent::SecondMove(p));
                                 return Status::Done();
                             });
                         }});
    AddCommand("up2", {0, 0, "up2", noArgs, [](ScriptRunner& r, const Args&) -> Task {
                           return Once([&r]() {
                               r.Send(InputEvent::SecondUp());
                               return Status::Done();
                           });
                       }});
    AddCommand("pinch", {5, 5, "pinch X Y D1 D2 S",
                         [](const Args& a) -> std::optional<std::string> {
                             if (auto bad = Numbers(a, 0, 2)) return bad;
                             // The two distances and the time must not be negative; the centre may
                             // be, so it only has to be numeric.
                             for (size_t i = 2; i < 5; ++i)
                                 if (auto bad = NonNegative(a, i)) return bad;
                             return std::nullopt;
                         },
                         [](ScriptRunner& r, const Args& a) -> Task {
                             return PinchGesture(r, Point(a, 0),
                                                 static_cast<float>(*ParseScriptNumber(a[2])),
                                                 static_cast<float>(*ParseScriptNumber(a[3])),
                                                 *ParseScriptNumber(a[4]));
                         }});
    AddCommand("scroll", {1, 1, "scroll N",
                          [](const Args& a) -> std::optional<std::string> {
                              if (auto bad = Numbers(a, 0, 1)) return bad;
                              // The limit applies in both directions, so -1000 passes and -1001
                              // does not.
                              if (std::fabs(*ParseScriptNumber(a[0])) > 1000)
                                  return "\"" + a[0] + "\" is more than 1000 notches";
                              return std::nullopt;
                          },
                          [](ScriptRunner& r, const Args& a) -> Task {
                              float notches = static_cast<float>(*ParseScriptNumber(a[0]));
                              return Once([&r, notches]() {
                                  r.Send(InputEvent::Scroll(notches));
                                  return Status::Done();
                              });
                          }});

    AddCommand("drag", {5, 5, "drag X1 Y1 X2 Y2 S",
                        [](const Args& a) -> std::optional<std::string> {
                            // The first four words are the coordinates of the two ends; the fifth
                            // is the time and must not be negative.
                            if (auto bad = Numbers(a, 0, 4)) return bad;
                            return NonNegative(a, 4);
                        },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            return PointerGesture(r, Point(a, 0), Point(a, 2), *ParseScriptNumber(a[4]));
                        }});
    AddCommand("hold", {3, 3, "hold X Y S",
                        [](const Args& a) -> std::optional<std::string> {
                            if (auto bad = Numbers(a, 0, 2)) return bad;
                            return NonNegative(a, 2);
                        },
                        [](ScriptRunner& r, const Args& a) -> Task {
                            Vec2 p = Point(a, 0);
                            // The same point at both ends makes PointerGesture send no moves: a
                            // press, the frames of waiting, then a release.
                            return PointerGesture(r, p, p, *ParseScriptNumber(a[2]));
                        }});

    AddCommand("key", {1, 1, "key Escape|1|2|3|Down",
                       [](const Args& a) -> std::optional<std::string> {
                           if (!KeyNamed(a[0])) return "unknown key \"" + a[0] + "\"";
                           return std::nullopt;
                       },
                       [](ScriptRunner& r, const Args& a) -> Task {
                           // The validator has already refused unknown names, so there is a key to
                           // dereference.
                           Key k = *KeyNamed(a[0]);
                           return Once([&r, k]() {
                               r.Send(InputEvent::KeyPress(k));
                               return Status::Done();
                           });
                       }});

    // The window losing or regaining its focus, sent with the next frame as the window's
    // events are. A pointer held meanwhile stays held: a finger does not lift by itself.
    AddCommand("focus", {1, 1, "focus lost|gained",
                         [](const Args& a) -> std::optional<std::string> {
                             if (a[0] != "lost" && a[0] != "gained")
                                 return "expected lost or gained, not \"" + a[0] + "\"";
                             return std::nullopt;
                         },
                         [](ScriptRunner& r, const Args& a) -> Task {
                             // The validator lets only two words through, so anything but gained
                             // is lost.
                             bool focus = a[0] == "gained";
                             return Once([&r, focus]() {
                                 r.Send(InputEvent::FocusChange(focus));
                                 return Status::Done();
                             });
                         }});

    AddCommand("kv set", {3, 3, "kv set KEY int|string VALUE",
                          [](const Args& a) -> std::optional<std::string> {
                              // Text of any kind is accepted, digits included: kv set KEY string 5
                              // stores the text and not a number.
                              if (a[1] == "string") return std::nullopt;
                              if (a[1] != "int") return "type must be int or string";
                              auto v = ParseScriptInteger(a[2]);
                              // The range is checked while parsing so that the later cast to int
                              // cannot change the value: 2147483647 passes and 2147483648 is
                              // refused.
                              if (!v || *v < INT32_MIN || *v > INT32_MAX)
                                  return "\"" + a[2] + "\" is not a 32-bit integer";
                              return std::nullopt;
                          },
                          [](ScriptRunner& r, const Args& a) -> Task {
                              // The arguments are captured by copy. The task then does not depend
                              // on the runner's argument list, which is overwritten when the next
                              // line starts.
                              return Once([&r, a]() {
                                  // Looked up when the line runs, so a store that was opened
                                  // earlier in the script is found.
                                  auto* store = r.engine().Find<KeyValueStore>();
                                  if (!store) return Status::Fail("no key-value store is open");
                                  if (a[1] == "int")
                                      store->SetInt(a[0], static_cast<int>(*ParseScriptInteger(a[2])));
                                  else
                                      store->SetString(a[0], a[2]);
                                  return Status::Done();
                              });
                          }});

    AddCommand("expect kv", {2, 2, "expect kv KEY VALUE", noArgs,
                             [](ScriptRunner& r, const Args& a) -> Task {
                                 return Once([&r, a]() {
                                     auto* store = r.engine().Find<KeyValueStore>();
                                     if (!store) return Status::Fail("no key-value store is open");
                                     auto value = store->Get(a[0]);
                                     // A missing key is reported differently from a wrong value,
                                     // so the two can be told apart in the error output.
                                     if (!value)
                                         return Status::Fail(a[0] + " is not stored (expected " + a[1] + ")");
                                     // The comparison is between texts and not numbers, so an int
                                     // stored as 5 does not match an expected 05.
                                     std::string text = KeyValueStore::ToText(*value);
                                     if (text != a[1])
                                         return Status::Fail(a[0] + " is " + text + ", expected " + a[1]);
                                     return Status::Done();
                                 });
                             }});

    // Reads the second argument, so it suits only commands whose yes or no stands there and that
    // require both words.
    auto yesNo = [](const Args& a) -> std::optional<std::string> {
        if (a[1] != "yes" && a[1] != "no") return "expected yes or no, not \"" + a[1] + "\"";
        return std::nullopt;
    };
    AddCommand("expect active", {2, 2, "expect active PATH yes|no", yesNo,
                                 [](ScriptRunner& r, const Args& a) -> Task {
                                     return Once([&r, a]() {
                                         GameObject* o = FindPath(r, a[0]);
                                         // A missing object fails for no as well as for yes: the
                                         // command asks about an object that must exist.
                                         if (!o) return Status::Fail("no object at " + a[0]);
                                         bool want = a[1] == "yes";
                                         // The state in the hierarchy is what counts, so an object
                                         // under an inactive parent is not active here.
                                         if (o->activeInHierarchy() != want)
                                             return Status::Fail(a[0] + (want ? " is not active" : " is active"));
                                         return Status::Done();
                                     });
                                 }});

    AddCommand("until active", {1, 2, "until active PATH [S]",
                                [](const Args& a) -> std::optional<std::string> {
                                    // The limit is optional, and is checked only when it was
                                    // given.
                                    if (a.size() == 2) return NonNegative(a, 1);
                                    return std::nullopt;
                                },
                                [](ScriptRunner& r, const Args& a) -> Task {
                                    // Without a limit the command gives up after 30 seconds of the
                                    // engine's time.
                                    double limit = a.size() == 2 ? *ParseScriptNumber(a[1]) : 30.0;
                                    std::string path = a[0];
                                    auto start = std::make_shared<double>(-1);
                                    // The path and not the object is kept, and it is looked up at
                                    // every poll. The object may therefore appear, or its scene be
                                    // loaded, while the script waits.
                                    return [&r, path, limit, start]() {
                                        double now = r.engine().time().realtimeSinceStartup;
                                        if (*start < 0) *start = now;
                                        GameObject* o = FindPath(r, path);
                                        // Tested before the limit, so an object that becomes
                                        // active just as time runs out still counts. With a limit
                                        // of 0 the object is tested once and no frame runs.
                                        if (o && o->activeInHierarchy()) return Status::Done();
                                        // The same rounding allowance as in wait, here to stop on
                                        // the frame that reaches the limit.
                                        if (now - *start >= limit - 1e-9) {
                                            std::ostringstream why;
                                            why << path << " did not become active within " << limit << " s";
                                            return Status::Fail(why.str());
                                        }
                                        return Status::Continue();
                                    };
                                }});

    AddCommand("click", {1, 1, "click PATH", noArgs, [](ScriptRunner& r, const Args& a) -> Task {
                             // The tap is built on the first poll, so that it aims at the scene as
                             // it is then, and has to survive until the third. FingerTap holds a
                             // reference and cannot be assigned, hence the optional that is filled
                             // by emplace; sharing it lets the task be copied.
                             auto tap = std::make_shared<std::optional<FingerTap>>();
                             return [&r, a, tap]() {
                                 if (!*tap) {
                                     // Needed only for aiming. Later polls go through the tap and
                                     // do not touch this pointer, as the object may be destroyed
                                     // by its own press.
                                     GameObject* o = FindPath(r, a[0]);
                                     if (!o) return Status::Fail("no object at " + a[0]);
                                     // Events take the runner's path, so the input filter sees a
                                     // click as it sees other script input.
                                     tap->emplace(r.engine(), *o, [&r](const InputEvent& e) {
                                         r.Send(e);
                                     });
                                 }
                                 // A successful click takes two frames: one after the press, one
                                 // after the release, and then the third poll confirms it.
                                 Status s = (*tap)->Poll();
                                 // The path as written in the script is put in front, because the
                                 // tap's own reason may name a different object that handles the
                                 // press.
                                 if (s.kind == Status::Kind::Fail)
                                     s.reason = "cannot click " + a[0] + ": " + s.reason;
                                 return s;
                             };
                         }});

    AddCommand("expect text", {2, 2, "expect text PATH \"TEXT\"", noArgs,
                               [](ScriptRunner& r, const Args& a) -> Task {
                                   return Once([&r, a]() {
                                       GameObject* o = FindPath(r, a[0]);
                                       if (!o) return Status::Fail("no object at " + a[0]);
                                       auto* label = o->GetComponent<ui::Label>();
                                       if (!label) return Status::Fail(a[0] + " has no label");
                                       std::string shown = label->plainText();
                                       // An exact match, case and spaces included. Text with
                                       // spaces must be quoted in the script, or the argument
                                       // count is wrong and parsing fails.
                                       if (shown != a[1])
                                           return Status::Fail(a[0] + " shows \"" + shown + "\", expected \"" + a[1] + "\"");
                                       return Status::Done();
                                   });
                               }});

    // The picture an image or a sprite renderer shows, by the sprite's name.
    AddCommand("expect picture", {2, 2, "expect picture PATH NAME", noArgs,
                                  [](ScriptRunner& r, const Args& a) -> Task {
                                      return Once([&r, a]() {
                                          GameObject* o = FindPath(r, a[0]);
                                          if (!o) return Status::Fail("no object at " + a[0]);
                                          const Sprite* sprite = nullptr;
                                          // An image is preferred when the object also has a
                                          // sprite renderer. Only an object with neither fails for
                                          // lack of a picture.
                                          if (auto* image = o->GetComponent<ui::Image>())
                                              sprite = image->sprite.get();
                                          else if (auto* renderer = o->GetComponent<SpriteRenderer>())
                                              sprite = renderer->sprite.get();
                                          else
                                              return Status::Fail(a[0] + " shows no picture");
                                          // Either component may have no sprite set, so the name
                                          // is read only when there is one.
                                          const std::string shown = sprite ? sprite->name : "";
                                          if (shown != a[1])
                                              return Status::Fail(a[0] + " shows \"" + shown +
                                                                  "\", expected \"" + a[1] + "\"");
                                          return Status::Done();
                                      });
                                  }});

    // Whether a button or other control takes the player's taps now.
    AddCommand("expect interactable",
               {2, 2, "expect interactable PATH yes|no",
                [](const Args& a) -> std::optional<std::string> {
                    if (a[1] != "yes" && a[1] != "no") return "expected yes or no, not " + a[1];
                    return std::nullopt;
                },
                [](ScriptRunner& r, const Args& a) -> Task {
                    return Once([&r, a]() {
                        GameObject* o = FindPath(r, a[0]);
                        if (!o) return Status::Fail("no object at " + a[0]);
                        auto* control = o->GetComponent<ui::Selectable>();
                        // An object without a control fails for both answers, so no cannot pass by
                        // pointing at the wrong object.
                        if (!control) return Status::Fail(a[0] + " is no control");
                        const bool want = a[1] == "yes";
                        if (control->IsInteractable() != want)
                            return Status::Fail(a[0] + (want ? " takes no taps" : " takes taps"));
                        return Status::Done();
                    });
                }});

    // What the player hears: a mixer parameter in decibels (0 normal, -80 silent).
    AddCommand(
        "expect volume",
        {2, 2, "expect volume PARAMETER DB", [](const Args& a) { return Numbers(a, 1, 1); },
         [](ScriptRunner& r, const Args& a) -> Task {
             return Once([&r, a]() {
                 auto* audio = r.engine().Find<AudioEngine>();
                 if (!audio) return Status::Fail("no audio engine is installed");
                 float db = 0;
                 // False means that the name is unknown to the mixer; the value is used only after
                 // this check.
                 if (!audio->mixer().GetFloat(a[0], db))
                     return Status::Fail("the mixer has no parameter " + a[0]);
                 double want = *ParseScriptNumber(a[1]);
                 // The mixer holds a float and the script gives a double, so a value like -12.3
                 // differs slightly between them. Up to 0.01 dB is let through: -12.305 matches
                 // -12.3, and -12.32 does not.
                 if (std::fabs(db - want) > 0.01)
                     return Status::Fail(a[0] + " is at " + FormatDb(db) + " dB, expected " + a[1]);
                 return Status::Done();
             });
         }});

    AddCommand("screenshot", {1, 1, "screenshot FILE", noArgs,
                              [](ScriptRunner& r, const Args& a) -> Task {
                                  return Once([&r, a]() {
                                      // The callback is optional and is tested when the line runs,
                                      // so a script with screenshots still parses in a program
                                      // that cannot take them.
                                      if (!r.screenshot)
                                          return Status::Fail("screenshot needs the front end, which this program was built without");
                                      std::string error;
                                      // No frame is played first, so input sent by the lines just
                                      // before has not reached the game yet. Put frames 1 in front
                                      // to see its effect.
                                      if (!r.screenshot(a[0], error))
                                          return Status::Fail("screenshot " + a[0] + " failed: " + error);
                                      return Status::Done();
                                  });
                              }});

    // Ends the run with status 0 and skips the lines after it, though Parse has already checked
    // those too.
    AddCommand("quit", {0, 0, "quit", noArgs,
                        [](ScriptRunner&, const Args&) -> Task { return Once([] { return Status::Quit(); }); }});
}

}  // namespace engine
