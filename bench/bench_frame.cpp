// One frame of the engine (Engine::Step) on the game's own drawing screen, beside an anchor
// measured in the same run.
//
//   Memcpy1MB (anchor)  one memcpy of 1 MiB: one 512 x 512 RGBA canvas layer, the data a drawing
//                       frame may already have to move to show a stroke, so a frame's engine
//                       work is weighed against the least the screen costs anyway
//   DrawingFrame        Step of the real "Game" scene (every object, component and routine the
//                       program builds) on the drawing screen of a regular level, a finger held
//                       on the skin and moving every frame: the gun follows it, the skin test
//                       asks the physics for the skin's collider, the canvas paints, the UI
//                       hit-tests the pointer and tints its buttons
//
//   SkinWindowFrame     Step of the same scene with the gun-skin window open, every carousel
//                       entry built, and a finger dragging the carousel back and forth across
//                       the entries every frame: the scroll view moves its content, the panel
//                       follows the skin in the middle, the UI hit-tests the pointer
//
// DrawingFrame carries `ratio` (its time over the anchor's, both from this run), `target` (0.5:
// a frame's engine work stays under half a layer copy), `us`, and the scene's size.
// SkinWindowFrame carries `us`, `ratio` to the same anchor, `target_us` (2000: the carousel drags
// at 60 frames a second with room to spare), the number of entries and how many skins the drag
// brought to the middle.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GameSession.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/runner/FingerTap.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/drawing/DrawView.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/economy/TattooGunSkinView.h"
#include "game/scenes/Build.h"
#include "game/studio/MainOverlayView.h"

namespace {

constexpr size_t AnchorBytes = 1 << 20;
constexpr double Target = 0.5;

benchtiming::AnchorTime anchor;

struct Anchor {
    std::vector<char> from = std::vector<char>(AnchorBytes, 1);
    std::vector<char> to = std::vector<char>(AnchorBytes, 0);
    void Run() {
        std::memcpy(to.data(), from.data(), AnchorBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

// The program's "Game" scene with its services, a regular level, and a throw-away data folder,
// brought to the drawing screen with a finger down on the skin.
class DrawingScreen {
public:
    DrawingScreen() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vr-bench-XXXXXX");
        if (mkdtemp(pattern.data())) folder = pattern;
        engine.Set(engine::KeyValueStore::OpenInMemory());
        engine.Get<engine::KeyValueStore>().SetInt("LvlDone", 2);
        engine.Set(std::make_unique<engine::DataFolder>(folder));
        engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
        engine.Set(std::make_unique<engine::AudioEngine>());
        engine.Set(std::make_unique<engine::Haptics>(engine));
        engine.Set(std::make_unique<engine::BuildSettings>());
        engine::AdMediation::Install(engine);
        engine::AnalyticsLog::Install(engine, folder);
        engine::SocialSdk::Install(engine);
        engine::Attribution::Install(engine);
        engine::CrossPromo::Install(engine);
        engine::RatingPrompt::Install(engine);
        RegisterGameScenes(engine.scenes());
        engine.scenes().LoadScene("Game");
        // The customer sits down; the floor's start button picks the tattoo.
        std::unique_ptr<engine::FingerTap> tap;
        for (int i = 0; i < 60 * 20 && !Drawing(); ++i) {
            engine::Scene* scene = engine.scenes().current();
            MainOverlayView* home = scene ? scene->FindFirst<MainOverlayView>() : nullptr;
            if (!tap && i % 30 == 29 && home && home->startTatoo &&
                home->startTatoo->gameObject().activeInHierarchy()) {
                tap = std::make_unique<engine::FingerTap>(engine, home->startTatoo->gameObject());
                if (!tap->blocked().empty()) tap.reset();
            }
            if (tap && tap->Poll().kind != engine::ScriptRunner::Status::Kind::Continue)
                tap.reset();
            Frame();
        }
        for (int i = 0; i < 180; ++i) Frame();
        // The finger goes down in the middle of the skin and holds through the hold gate.
        engine::Vec2 size = engine.platform().screenSize;
        centre = {size.x * 0.5f, size.y * 0.5f};
        engine.input().QueuePointerDown(centre);
        for (int i = 0; i < 60; ++i) Move();
    }
    ~DrawingScreen() {
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }

    bool Drawing() const {
        engine::Scene* scene = engine.scenes().current();
        DrawView* view = scene ? scene->FindFirst<DrawView>() : nullptr;
        return view && view->bg && view->bg->activeInHierarchy();
    }
    void Frame() { engine.Step(1.0 / 60.0); }
    // The finger sweeps a band across the skin, 12 pixels a frame. Kept a call of its own, so
    // an instruction profiler can count the measured frames alone.
    [[gnu::noinline]] void Move() {
        offset += step;
        if (offset > 240 || offset < -240) step = -step;
        engine.input().QueuePointerMove({centre.x + offset, centre.y + offset * 0.25f});
        Frame();
    }
    size_t Objects() const { return engine.scenes().current()->Objects().size(); }

    mutable engine::Engine engine;

private:
    std::filesystem::path folder;
    engine::Vec2 centre;
    float offset = 0;
    float step = 12;
};

void Memcpy1MB(benchmark::State& state) {
    Anchor copy;
    auto start = benchtiming::Clock::now();
    for (auto _ : state) copy.Run();
    anchor.Record(benchtiming::NanosSince(start) / static_cast<double>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(AnchorBytes));
}

void DrawingFrame(benchmark::State& state) {
    DrawingScreen screen;
    if (!screen.Drawing()) {
        state.SkipWithError("the drawing screen did not open");
        return;
    }
    for (auto _ : state) screen.Move();
    double frameNanos = benchtiming::MeanNanos([&] { screen.Move(); }, 10);
    Anchor copy;
    double anchorNanos = anchor.Nanos([&] { copy.Run(); });
    state.counters["us"] = frameNanos / 1e3;
    state.counters["anchor_us"] = anchorNanos / 1e3;
    state.counters["ratio"] = frameNanos / anchorNanos;
    state.counters["target"] = Target;
    state.counters["objects"] = static_cast<double>(screen.Objects());
    state.counters["drawing"] = screen.Drawing() ? 1 : 0;
}

// The skin window open over the home screen, a finger down on the carousel.
class SkinWindow {
public:
    SkinWindow() {
        ok = session.Play(
            "kv set LvlDone int 2\n"
            "frames 1\n"
            "until active Canvas/HomeOverlay/Bg/BottomBtn/GunSkins 30\n"
            "wait 3\n"
            "click Canvas/HomeOverlay/Bg/BottomBtn/GunSkins\n"
            "wait 0.5\n");
        engine::Scene* scene = ok ? session.engine().scenes().current() : nullptr;
        controller = scene ? scene->FindFirst<TattooGunSkinController>() : nullptr;
        ok = ok && controller && controller->gunSkinView && controller->gunSkinView->Showing();
        if (!ok) return;
        engine::Vec2 size = session.engine().platform().screenSize;
        centre = {size.x * 0.5f, size.y * 0.5f + 260 * size.y / 2436};
        session.engine().input().QueuePointerDown(centre);
        for (int i = 0; i < 30; ++i) Move();
    }
    // The finger sweeps 1500 pixels either way, 25 a frame: a drag across two or three entries.
    [[gnu::noinline]] void Move() {
        offset += step;
        if (offset > 750 || offset < -750) step = -step;
        session.engine().input().QueuePointerMove({centre.x + offset, centre.y});
        session.Frame();
        const int index = controller->selectedIndex;
        lowest = index < lowest ? index : lowest;
        highest = index > highest ? index : highest;
    }
    size_t Entries() const { return controller ? controller->entries.size() : 0; }
    // The skins the drag brought to the middle, first to last.
    int lowest = 1 << 30, highest = -1;

    benchgame::Session session;
    bool ok = false;

private:
    TattooGunSkinController* controller = nullptr;
    engine::Vec2 centre;
    float offset = 0;
    float step = 25;
};

void SkinWindowFrame(benchmark::State& state) {
    SkinWindow window;
    if (!window.ok) {
        state.SkipWithError(("the skin window did not open: " + window.session.error).c_str());
        return;
    }
    for (auto _ : state) window.Move();
    double frameNanos = benchtiming::MeanNanos([&] { window.Move(); }, 10);
    Anchor copy;
    double anchorNanos = anchor.Nanos([&] { copy.Run(); });
    state.counters["us"] = frameNanos / 1e3;
    state.counters["anchor_us"] = anchorNanos / 1e3;
    state.counters["ratio"] = frameNanos / anchorNanos;
    state.counters["target_us"] = 2000;
    state.counters["entries"] = static_cast<double>(window.Entries());
    state.counters["skins_in_view"] = window.highest - window.lowest + 1;
}

}  // namespace

BENCHMARK(Memcpy1MB);
BENCHMARK(DrawingFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(SkinWindowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
