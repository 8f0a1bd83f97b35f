/*
 * Tests ScriptRunner, which parses a text script into commands and plays them against an Engine.
 * Parse either yields the commands or fills an error string; Run plays them to the end, while
 * Start and Advance play one frame per call. With TraceTo, the run also writes JSON lines for
 * commands, messages, store writes, log lines and errors, which several checks read. PressCounter
 * is the small game under test and ScriptRun sets up engine, scene and runner for one script; the
 * last test builds its own UI scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

using namespace engine;
using engine::ui::RectTransform;

namespace {

// A test scene: counts presses into the store, reports each one through the trace, logs it,
// and shows a "Done" object after three presses.
struct PressCounter : Component {
    GameObject* done = nullptr;
    void Update() override {
        auto& in = GetEngine().input();
        // A press counts in the frame it begins, so the 0.5 second hold in threePresses adds 1 and
        // not one per frame.
        if (!in.GetMouseButtonDown(0)) return;
        auto& store = GetEngine().Get<KeyValueStore>();
        int presses = store.GetInt("Presses", 0) + 1;
        // The store write, the message and the log line below give the trace one kv, one message
        // and one log event per press.
        store.SetInt("Presses", presses);
        GetEngine().Trace("message", {{"name", "Pressed"},
                                      {"fields", {{"x", in.mousePosition().x}, {"count", presses}}}});
        // The random roll puts the effect of the seed into the log, and so into the trace.
        Log::Info("press " + std::to_string(presses) + " roll " +
                  std::to_string(GetEngine().random().Range(0, 1000)));
        if (presses == 3) done->SetActive(true);
    }
};

struct ScriptRun {
    Engine engine;
    ScriptRunner runner{engine};
    std::ostringstream trace, errors;
    int status = -1;
    std::string parseError;

    explicit ScriptRun(const std::string& script) {
        Log::SetEcho(false);
        // A fresh store in memory makes each run start with no Presses value, so counts do not
        // carry over between runs.
        engine.Set(KeyValueStore::OpenInMemory());
        engine.scenes().AddToBuild("Test", [](Scene& s) {
            auto& root = s.CreateObject("Root");
            auto& done = s.CreateObject("Done", &root);
            done.SetActive(false);
            root.AddComponent<PressCounter>().done = &done;
        });
        engine.scenes().LoadScene("Test");
        runner.TraceTo(&trace);
        auto lines = runner.Parse(script, parseError);
        // On a parse error Run is skipped: status stays -1 and no frame is played.
        if (lines) status = runner.Run(*lines, errors);
        Log::SetEcho(true);
    }
    std::vector<nlohmann::json> Events(const std::string& type) const {
        std::vector<nlohmann::json> out;
        std::istringstream in(trace.str());
        std::string line;
        while (std::getline(in, line)) {
            auto j = nlohmann::json::parse(line);
            if (j["type"] == type) out.push_back(j);
        }
        return out;
    }
};

const char* threePresses = R"(# three presses bring up the Done object
seed 7
frames 1
expect active Root/Done no
down 100 200
up
frames 1
hold 300 400 0.5
drag 10 10 500 10 0.25
until active Root/Done 2
expect active Root/Done yes
expect kv Presses 3
)";

}  // namespace

TEST(ScriptRunner, DrivesASceneAndTracesMessagesStoreWritesAndLogLines) {
    ScriptRun run(threePresses);
    ASSERT_EQ(run.parseError, "");
    EXPECT_EQ(run.status, 0) << run.errors.str();
    auto messages = run.Events("message");
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0]["name"], "Pressed");
    EXPECT_EQ(messages[0]["fields"]["x"], 100);
    EXPECT_EQ(messages[2]["fields"]["count"], 3);
    EXPECT_EQ(messages[2]["fields"]["x"], 10);
    auto kv = run.Events("kv");
    ASSERT_EQ(kv.size(), 3u);
    EXPECT_EQ(kv[2]["key"], "Presses");
    EXPECT_EQ(kv[2]["value"], "3");
    auto logs = run.Events("log");
    ASSERT_EQ(logs.size(), 3u);
    EXPECT_EQ(logs[0]["kind"], "Log");
    auto scripts = run.Events("script");
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts[0]["line"], 2);
    EXPECT_EQ(scripts[0]["command"], "seed 7");
    for (auto& e : run.Events("message")) {
        EXPECT_TRUE(e.contains("frame"));
        EXPECT_TRUE(e.contains("time"));
    }
}

TEST(ScriptRunner, AdvancingAFrameAtATimePlaysTheSameRunAsRun) {
    // A host that owns the frame loop (a browser page) advances the runner once per frame.
    // One run at a time: a runner hears the process's log while it lives.
    const std::string expected = ScriptRun(threePresses).trace.str();
    // The ScriptRun above turned echo back on when it finished, so it has to be switched off
    // again.
    Log::SetEcho(false);
    std::ostringstream trace, errors;
    Engine engine;
    engine.Set(KeyValueStore::OpenInMemory());
    // This must match the scene in ScriptRun: the two traces are compared as whole strings, so a
    // difference in what the game reports would fail the test.
    engine.scenes().AddToBuild("Test", [](Scene& s) {
        auto& root = s.CreateObject("Root");
        auto& done = s.CreateObject("Done", &root);
        done.SetActive(false);
        root.AddComponent<PressCounter>().done = &done;
    });
    engine.scenes().LoadScene("Test");
    ScriptRunner runner(engine);
    runner.TraceTo(&trace);
    std::string parseError;
    auto lines = runner.Parse(threePresses, parseError);
    ASSERT_TRUE(lines) << parseError;
    runner.Start(*lines);
    int calls = 0;
    std::optional<int> status;
    // Advance returns no value while the script goes on and an exit status at its end. The call
    // that returns the status is not counted.
    while (!(status = runner.Advance(errors))) {
        ++calls;
        ASSERT_EQ(engine.time().frameCount, calls) << "one game frame per call";
    }
    Log::SetEcho(true);
    EXPECT_EQ(*status, 0) << errors.str();
    EXPECT_EQ(trace.str(), expected);
    EXPECT_EQ(runner.Advance(errors), 0) << "a finished script stays finished";
}

TEST(ScriptRunner, SameScriptAndSeedGiveTheSameTrace) {
    // One run at a time: a runner hears the process's log while it lives.
    auto traceOf = [](const std::string& script) { return ScriptRun(script).trace.str(); };
    std::string other = threePresses;
    other.replace(other.find("seed 7"), 6, "seed 8");
    std::string a = traceOf(threePresses);
    EXPECT_EQ(a, traceOf(threePresses));
    EXPECT_NE(a, traceOf(other));
}

TEST(ScriptRunner, PressesMadeWhileTheFocusIsLostNeverReachTheGame) {
    // The first press counts 1. The press at x 300 falls in the time without focus, and the two
    // frames after focus returns would let it through if it had been held back; the count must
    // still be 1, and the press at x 400 makes it 2.
    ScriptRun run(R"(down 100 200
up
frames 1
focus lost
frames 1
down 300 200
up
frames 5
focus gained
frames 2
expect kv Presses 1
down 400 200
up
frames 1
expect kv Presses 2
)");
    ASSERT_EQ(run.parseError, "");
    EXPECT_EQ(run.status, 0) << run.errors.str();
}

TEST(ScriptRunner, MalformedLinesFailBeforeTheFirstFrame) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"frames 1\nflap 3\n", "line 2: unknown command \"flap\""},
        // Bytes of a binary file are shown, not echoed raw into the log.
        {"\x7f" "ELF\x02\x01\n", "line 1: unknown command \"\\x7fELF\\x02\\x01\""},
        {"expect\n", "line 1: \"expect\" needs one of: active, interactable, kv, picture, text, volume"},
        {"frames x\n", "line 1: \"x\" is not a frame count (usage: frames N)"},
        {"down 1\n", "line 1: usage: down X Y"},
        {"expect text A \"open\n", "line 1: unterminated quote"},
        {"key Tab\n", "line 1: unknown key \"Tab\" (usage: key Escape|1|2|3|Down)"},
        {"kv set A int 1.5\n", "line 1: \"1.5\" is not a 32-bit integer (usage: kv set KEY int|string VALUE)"},
        {"kv set A float 1\n", "line 1: type must be int or string (usage: kv set KEY int|string VALUE)"},
        {"expect active A maybe\n", "line 1: expected yes or no, not \"maybe\" (usage: expect active PATH yes|no)"},
        {"hold 1 2 -1\n", "line 1: \"-1\" must not be negative (usage: hold X Y S)"},
        {"focus away\n", "line 1: expected lost or gained, not \"away\" (usage: focus lost|gained)"},
    };
    for (auto& c : cases) {
        ScriptRun run(c.script);
        EXPECT_EQ(run.parseError, c.error) << c.script;
        EXPECT_EQ(run.engine.time().frameCount, 0u) << c.script;
    }
}

TEST(ScriptRunner, FailingCommandsStopWithLineAndReason) {
    // A value never stored and a stored value that differs have separate messages. Failure gives
    // status 1, text with the script line number, and exactly one error event in the trace.
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"frames 2\nexpect kv Presses 1\nframes 5\n", "script:2: Presses is not stored (expected 1)\n"},
        {"down 1 1\nframes 1\nexpect kv Presses 2\n", "script:3: Presses is 1, expected 2\n"},
        {"frames 1\nexpect active Root/Nope no\n", "script:2: no object at Root/Nope\n"},
        {"frames 1\nuntil active Root/Done 0.5\n", "script:2: Root/Done did not become active within 0.5 s\n"},
        {"frames 1\nseed 3\n", "script:2: seed must come before the first frame\n"},
        {"screenshot a.png\n", "script:1: screenshot needs the front end, which this program was built without\n"},
    };
    for (auto& c : cases) {
        ScriptRun run(c.script);
        EXPECT_EQ(run.status, 1) << c.script;
        EXPECT_EQ(run.errors.str(), c.error) << c.script;
        auto errors = run.Events("error");
        ASSERT_EQ(errors.size(), 1u) << c.script;
    }
}

TEST(ScriptRunner, WaitCountsRealTimeAndQuitEndsTheRun) {
    // One second comes to 60 frames of 1/60 s. quit stops the script there; had it gone on, the
    // count would be 160.
    ScriptRun run("wait 1\nquit\nframes 100\n");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.engine.time().frameCount, 60u);
}

TEST(ScriptRunner, CommentsAndQuotedWordsParse) {
    std::string error;
    // A # starts a comment only outside quotes, and \" inside quotes stands for a quote mark
    // without ending the word.
    auto words = SplitScriptWords(R"(expect text A/B "say \"hi\" # not a comment" # a comment)", error);
    ASSERT_TRUE(words);
    EXPECT_EQ(*words, (std::vector<std::string>{"expect", "text", "A/B", "say \"hi\" # not a comment"}));
}

TEST(ScriptRunner, ClicksButtonsByPathAsAFingerAndReadsLabels) {
    Engine engine;
    Log::SetEcho(false);
    engine.scenes().AddToBuild("Ui", [](Scene& s) {
        auto& canvas = s.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<ui::Canvas>();
        auto& label = s.CreateObject("Score", &canvas);
        label.AddComponent<RectTransform>();
        auto& text = label.AddComponent<ui::Label>();
        // The script compares visible text, so the colour tags drop out and this reads as 0 stars.
        text.text = "<color=#FF0000>0</color> stars";
        text.raycastTarget = false;
        // Three buttons in a row at y 1000: Ok, Off (not interactable) and Under (covered).
        auto button = [&](const char* name, float x) -> ui::Button& {
            auto& o = s.CreateObject(name, &canvas);
            auto& rt = o.AddComponent<RectTransform>();
            // The offset is from the canvas centre: for Under, 562.5 + 300 = 862.5, given as 863
            // in the message, at half the height, 1218.
            rt.anchoredPosition = {x, 0};
            rt.sizeDelta = {200, 200};
            o.AddComponent<ui::Image>();
            return o.AddComponent<ui::Button>();
        };
        auto& ok = button("Ok", -300);
        ok.onClick.Connect(ok, [&text] { text.text = "<color=#FF0000>3</color> stars"; });
        button("Off", 0).interactable = false;
        button("Under", 300);
        // Made after Under and at the same position, so it lies on top and takes the tap.
        auto& cover = s.CreateObject("Cover", &canvas);
        cover.AddComponent<RectTransform>().anchoredPosition = {300, 0};
        cover.AddComponent<ui::Image>();
        s.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    });
    engine.scenes().LoadScene("Ui");
    ScriptRunner runner(engine);
    std::string error;
    // This script must run first: its click changes the label to 3 stars, and the last failing
    // case depends on that.
    auto pass = runner.Parse(
        "frames 1\nexpect text Canvas/Score \"0 stars\"\nclick Canvas/Ok\n"
        "expect text Canvas/Score \"3 stars\"\n",
        error);
    ASSERT_TRUE(pass) << error;
    std::ostringstream errors;
    EXPECT_EQ(runner.Run(*pass, errors), 0) << errors.str();
    struct Failing {
        const char* script;
        const char* reason;
    };
    const Failing failing[] = {
        {"click Canvas/Off\n", "script:1: cannot click Canvas/Off: Canvas/Off is not interactable"},
        {"click Canvas/Under\n",
         "script:1: cannot click Canvas/Under: Canvas/Cover takes the tap at (863, 1218), not "
         "Canvas/Under"},
        {"click Canvas/Nope\n", "script:1: no object at Canvas/Nope"},
        {"expect text Canvas/Ok \"x\"\n", "script:1: Canvas/Ok has no label"},
        {"expect text Canvas/Score \"0 stars\"\n",
         "script:1: Canvas/Score shows \"3 stars\", expected \"0 stars\""},
    };
    // The same runner and loaded scene serve all these scripts, and line numbers start again at 1
    // for each.
    for (const Failing& f : failing) {
        auto lines = runner.Parse(f.script, error);
        ASSERT_TRUE(lines) << error;
        std::ostringstream why;
        EXPECT_EQ(runner.Run(*lines, why), 1) << f.script;
        EXPECT_EQ(why.str(), std::string(f.reason) + "\n");
    }
    Log::SetEcho(true);
}
