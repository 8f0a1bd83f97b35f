#ifdef __EMSCRIPTEN__
#include "app/Web.h"

#include <emscripten.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "app/Session.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/storage/KeyValueStore.h"
#include "frontend/Desktop.h"
#include "frontend/OffscreenRenderer.h"

namespace {

// What the page (tools/web/index.html) hears; nothing happens where the page does not listen.
EM_JS(void, TellPageJs, (const char* event, int status, const char* text), {
    if (Module.vrEvent) Module.vrEvent(UTF8ToString(event), status, UTF8ToString(text));
});
void TellPage(const char* event, int status, const std::string& text) {
    TellPageJs(event, status, text.c_str());
}
// The page copies the data folder into the browser's storage (tools/web/pre.js): when the
// store has saved an action, and after any frame that changed the folder otherwise.
EM_JS(void, SyncDataJs, (), {
    if (Module.vrSyncData) Module.vrSyncData();
});
// How long the script's frames may run in one animation frame, in milliseconds: the page's
// budget=MS parameter (the benchmark gives a large one, so nothing but the game's frames is
// timed), else 12, which leaves the browser the rest of a 60 Hz frame.
EM_JS(int, ScriptBudgetJs, (), {
    var ms = Number(Module.vrScriptBudgetMs);
    return ms >= 1 && ms <= 600000 ? Math.floor(ms) : 12;
});
EM_JS(void, AfterFrameJs, (), {
    if (Module.vrAfterFrame) Module.vrAfterFrame();
});

// A scenario script played through the runner a frame at a time. The browser gives one
// animation frame at a time; the script's frames are fixed steps, so as many of them run in
// one animation frame as fit in its budget, and only the last is drawn.
struct WebScript {
    Session& session;
    std::optional<frontend::OffscreenRenderer> offscreen;
    std::ostringstream errors;
    bool running = true;
    int budget = ScriptBudgetJs();

    explicit WebScript(Session& s) : session(s) {
        session.runner.screenshot = [this](const std::string& file, std::string& error) {
            if (!offscreen) offscreen = frontend::OffscreenRenderer::Create(1, 1, true, error);
            return offscreen && offscreen->Screenshot(session.engine, file, error);
        };
    }

    bool Frame() {
        if (!running) return false;
        using Clock = std::chrono::steady_clock;
        auto until = Clock::now() + std::chrono::milliseconds(budget);
        do {
            std::optional<int> status = session.runner.Advance(errors);
            if (status) {
                running = false;
                std::cerr << errors.str();
                TellPage("script", *status, errors.str());
                return true;
            }
        } while (Clock::now() < until);
        return true;
    }
};

}  // namespace

int RunWeb(const CommandLine& given, const char* argv0) {
    // The page packs the assets at /assets; the data folder is the browser's storage, mounted
    // at /data before the program starts.
    setenv("VR_ASSET_DIR", "/assets", 0);
    CommandLine options = given;
    if (options.dataDir.empty()) options.dataDir = "/data";

    // Everything lives as long as the page does: the browser calls back into it.
    auto* session = new Session(options, argv0);
    std::optional<std::vector<engine::ScriptLine>> lines;
    if (!options.script.empty()) {
        std::ifstream scriptFile(options.script);
        if (!scriptFile) {
            std::cerr << "vellum-row: cannot read script " << options.script << "\n";
            return 2;
        }
        std::stringstream text;
        text << scriptFile.rdbuf();
        std::string error;
        lines = session->runner.Parse(text.str(), error);
        if (!lines) {
            std::cerr << options.script << ": " << error << "\n";
            TellPage("script", 1, options.script + ": " + error);
            return 1;
        }
    }
    if (auto status = session->Begin(true)) return *status;

    // A finished action is copied into the browser's storage the moment it is saved.
    if (auto* store = session->engine.Find<engine::KeyValueStore>())
        store->SetSavedListener([] { SyncDataJs(); });

    frontend::DesktopOptions page;
    page.beforeFirstFrame = [session] { session->StartTrace(); };
    // Other files of the data folder (the analytics log) are copied after the frame that
    // wrote them.
    page.afterFrame = [](int) { AfterFrameJs(); };
    page.ended = [] { TellPage("ended", 0, ""); };
    if (lines) {
        // The rating prompt stores wall-clock times; a script's run reads a clock of its own.
        if (auto* prompt = session->engine.Find<engine::RatingPrompt>())
            prompt->UseScriptedClock();
        auto* script = new WebScript(*session);
        session->runner.Start(std::move(*lines));
        page.scripted = [script] { return script->Frame(); };
    }
    std::string error;
    if (!frontend::StartInBrowser(session->engine, page, error)) {
        std::cerr << "vellum-row: " << error << "\n";
        return 1;
    }
    return 0;
}
#endif
