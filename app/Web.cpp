#ifdef __EMSCRIPTEN__
#include "app/Web.h"

#include <emscripten.h>
#include <emscripten/heap.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <iostream>
#include <string>

#include "app/Session.h"
#include "app/WindowScript.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "frontend/Desktop.h"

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
// budget=MS parameter (0: one step an animation frame, every step drawn, as the benchmark's
// drawing frames are), else 12, which leaves the browser the rest of a 60 Hz frame.
EM_JS(int, ScriptBudgetJs, (), {
    var ms = Number(Module.vrScriptBudgetMs);
    return ms >= 0 && ms <= 600000 ? Math.floor(ms) : 12;
});
// The start-up's steps, on the page's performance timeline (the benchmark prints them).
EM_JS(void, MarkJs, (const char* name), { performance.mark('vr:' + UTF8ToString(name)); });
// Whether the rest of the assets, which the page unpacks while the first scene shows, are in.
EM_JS(int, ContentReadyJs, (), { return Module.vrRestLoaded ? 1 : 0; });
// Whether the page keeps every frame's time (?frametimes=1, the benchmark).
EM_JS(int, FrameTimesWantedJs, (), { return Module.vrFrameTimes ? 1 : 0; });
EM_JS(void, AfterFrameJs, (int frames, double workMs, int fingerDown), {
    if (Module.vrAfterFrame) Module.vrAfterFrame(frames, workMs, fingerDown);
});

// What the game's memory holds while it plays a level: the size the page grows to after the
// first frame.
constexpr std::size_t playingHeapBytes = std::size_t{160} << 20;

// The page's start, in two halves: RunWeb opens the window while the browser's storage is
// still being read, and Resume sets the game up once it is in.
struct PageStart {
    Session* session = nullptr;
    frontend::DesktopLoop* loop = nullptr;
};
PageStart pageStart;

// Calls the program's vr_storage_read once the data folder is read from the browser's
// storage (at once when it already is).
EM_JS(void, WhenStorageReadJs, (), {
    Module.vrStorageRead.then(function () { Module['_vr_storage_read'](); });
});

void Resume() {
    Session* session = pageStart.session;
    // The browser's GPU process readies itself for the scenes' draws while the game is set up.
    frontend::WarmUpInBrowser(*pageStart.loop);
    if (session->Begin(true)) return;
    MarkJs("engine-ready");
    // The first scene comes from the page's first data file; every other waits for the rest.
    session->engine.scenes().contentReady = [ready = false]() mutable {
        return ready = ready || ContentReadyJs() != 0;
    };

    // A finished action is copied into the browser's storage the moment it is saved.
    if (auto* store = session->engine.Find<engine::KeyValueStore>())
        store->SetSavedListener([] { SyncDataJs(); });

    frontend::DesktopOptions page;
    page.beforeFirstFrame = [session] { session->StartTrace(); };
    // Other files of the data folder (the analytics log) are copied after the frame that
    // wrote them.
    page.finishFrames = FrameTimesWantedJs() != 0;
    page.afterFrame = [session](int frames, double seconds) {
        AfterFrameJs(frames, seconds * 1000, session->engine.input().GetMouseButton(0) ? 1 : 0);
        // The page starts in the memory its first scenes need (tools/web/CMakeLists.txt) and,
        // once the first frame is shown, takes what the game plays in at once rather than in
        // many small steps during play.
        if (frames == 1 && emscripten_get_heap_size() < playingHeapBytes)
            emscripten_resize_heap(playingHeapBytes);
    };
    page.ended = [] { TellPage("ended", 0, ""); };
    if (!session->options.script.empty()) {
        auto* script = new WindowScript(*session, std::chrono::milliseconds(ScriptBudgetJs()));
        std::string error;
        if (auto failed = script->Load(session->options.script, error)) {
            std::cerr << "vellum-row: " << error << "\n";
            TellPage("script", *failed, error);
            return;
        }
        page.scripted = [script] {
            if (script->Frame()) return true;
            // Told once, on the first frame after the script's end; the live input plays on.
            if (auto status = script->status()) {
                std::cerr << script->errors();
                TellPage("script", *status, script->errors());
            }
            return false;
        };
    }
    frontend::StartInBrowser(*pageStart.loop, page);
    MarkJs("window-open");
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void vr_storage_read() {
    if (pageStart.session) Resume();
}

int RunWeb(const CommandLine& given, const char* argv0) {
    // The page packs the assets at /assets; the data folder is the browser's storage, mounted
    // at /data before the program starts.
    setenv("VR_ASSET_DIR", "/assets", 0);
    CommandLine options = given;
    if (options.dataDir.empty()) options.dataDir = "/data";

    // Everything lives as long as the page does: the browser calls back into it.
    MarkJs("main");
    auto* session = new Session(options, argv0);
    // The window needs nothing of the data folder: it opens while the page still reads it.
    std::string error;
    frontend::DesktopLoop* loop = frontend::OpenInBrowser(session->engine, error);
    if (!loop) {
        std::cerr << "vellum-row: " << error << "\n";
        return 1;
    }
    MarkJs("window-made");
    pageStart = {session, loop};
    WhenStorageReadJs();
    return 0;
}
#endif
