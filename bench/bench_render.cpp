// The front end's drawing, offscreen on one core with SDL's software renderer.
//
//   FrameMemcpy (anchor)   one memcpy of a 1125 × 2436 RGBA frame
//   Screen/NAME            a frame of the game's own screen at 1125 × 2436, played to its
//                          moment from a script and then on a frame at a time (the stroke goes
//                          on moving), only the render timed; target 6× the anchor. The
//                          screens: the studio idle under the home screen, a customer walking
//                          in, the drawing screen with a stroke in progress, the results while
//                          the pay counts, the tattoo book open at its first page. `drawn_px`
//                          is the pixels written a frame.
//   Whole/NAME             the same screen drawn whole, as on its first frame or in a window
//                          that keeps no pixels; target 6× the anchor. VR_RENDER_SHOTS=folder
//                          writes each screen's frame there as NAME.png, to compare two builds'
//                          pictures.
//   Unchanged/NAME         the screen drawn again with nothing changed; target 0.5× the anchor
//   RenderFrame            a whole frame of 100 sprites and 300 UI elements (images plain,
//                          sliced and filled, solid panels, labels) at 1125 × 2436;
//                          target 16× the anchor (the frame budget of 8 ms it was first given,
//                          over a frame copy of about half a millisecond)
//   UploadWhole (anchor)   a 512 × 512 texture changed everywhere, uploaded
//   UploadRegion           the same texture changed in a 64 × 64 area; target 1/20 the anchor
//
// Each measured benchmark carries `ratio`, its time over its anchor's, and the anchor's time
// (`anchor_ms`, `anchor_us`): both from this run, the anchor's the median of its repetitions, or
// measured on the spot when a filter leaves its benchmark out (see BenchTiming.h).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "GameSession.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "frontend/OffscreenRenderer.h"

namespace {

using namespace engine;
using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;

constexpr int Width = 1125, Height = 2436, Side = 512;
constexpr double BusyFrameTarget = 16.0;
constexpr double RegionTarget = 1.0 / 20.0;
constexpr double ScreenTarget = 6.0;
constexpr double UnchangedTarget = 0.5;

std::shared_ptr<Sprite> Pattern(int side, uint8_t seed) {
    auto t = std::make_shared<Texture>(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            t->SetPixel32(
                x, y,
                {static_cast<uint8_t>(x * 4 + seed), static_cast<uint8_t>(y * 4),
                 static_cast<uint8_t>(seed * 3), (x + y) % 7 ? uint8_t{255} : uint8_t{0}});
    t->Apply();
    return std::make_shared<Sprite>(Sprite::FromTexture(t));
}

ui::RectTransform& Place(GameObject& o, float x, float y, float w, float h) {
    auto& rt = o.AddComponent<ui::RectTransform>();
    rt.anchorMin = rt.anchorMax = rt.pivot = {0, 0};
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    return rt;
}

// 100 sprites over the world, then 300 UI elements on a 15 × 20 grid over the whole screen,
// the first of them a full-screen background.
void BuildBusyScene(Scene& s) {
    auto& cam = s.CreateObject("Main Camera");
    cam.transform.localPosition = {0, 0, -10};
    cam.AddComponent<Camera>();
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (int i = 0; i < 8; ++i) sprites.push_back(Pattern(64, static_cast<uint8_t>(i * 30)));
    for (int i = 0; i < 100; ++i) {
        auto& o = s.CreateObject("Sprite" + std::to_string(i));
        o.transform.localPosition = {-2 + (i % 10) * 0.45f, -4.5f + (i / 10) * 1.0f, 0};
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = sprites[i % sprites.size()];
        r.sortingOrder = i % 3;
    }
    auto& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    auto panel = Pattern(32, 77);
    for (int i = 0; i < 300; ++i) {
        auto& o = s.CreateObject("E" + std::to_string(i), &canvas);
        float x = (i % 15) * 75.0f, y = (i / 15) * 121.8f;
        if (i == 0) {
            Place(o, 0, 0, Width, Height);
            o.AddComponent<ui::Image>().color = {0.2f, 0.3f, 0.4f, 1};
            continue;
        }
        Place(o, x + 4, y + 4, 67, 113);
        switch (i % 5) {
            case 0:
                o.AddComponent<ui::Image>().sprite = panel;
                break;
            case 1: {
                auto& image = o.AddComponent<ui::Image>();
                image.sprite = panel;
                image.type = ui::ImageType::Sliced;
                image.border = {6, 6, 6, 6};
                break;
            }
            case 2:
                o.AddComponent<ui::Image>().color = {1, 1, 1, 0.5f};
                break;
            case 3: {
                auto& image = o.AddComponent<ui::Image>();
                image.type = ui::ImageType::Filled;
                image.SetFillAmount(0.6f);
                break;
            }
            default: {
                auto& label = o.AddComponent<ui::Label>();
                label.text = "<color=#FFD040>" + std::to_string(i) + "</color> go";
                label.fontSize = 30;
            }
        }
    }
}

benchtiming::AnchorTime frameAnchor, uploadAnchor;

struct FrameCopy {
    std::vector<uint32_t> from = std::vector<uint32_t>(Width * Height, 7);
    std::vector<uint32_t> to = std::vector<uint32_t>(Width * Height);
    void Run() {
        std::memcpy(to.data(), from.data(), to.size() * 4);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

double FrameAnchor() {
    static FrameCopy copy;
    return frameAnchor.Nanos([] { copy.Run(); });
}

void FrameMemcpy(benchmark::State& state) {
    FrameCopy copy;
    Clock::time_point start = Clock::now();
    for (auto _ : state) copy.Run();
    frameAnchor.Record(NanosSince(start) / static_cast<double>(state.iterations()),
                       static_cast<int64_t>(state.iterations()));
}
BENCHMARK(FrameMemcpy)->Unit(benchmark::kMillisecond);

// target 0: a figure shown beside the anchor, with no target.
void Report(benchmark::State& state, double nanos, double target) {
    const double anchor = FrameAnchor();
    state.counters["ratio"] = nanos / anchor;
    if (target > 0) state.counters["target"] = target;
    state.counters["ms"] = nanos / 1e6;
    state.counters["anchor_ms"] = anchor / 1e6;
}

void RenderFrame(benchmark::State& state) {
    Engine engine;
    engine.platform().screenSize = {Width, Height};
    engine.scenes().AddToBuild("Busy", BuildBusyScene);
    engine.scenes().LoadScene("Busy");
    engine.Step(1.0 / 60.0);
    std::string error;
    auto renderer = frontend::OffscreenRenderer::Create(Width, Height, true, error);
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    renderer->Render(engine.scenes().current(), Width, Height);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // The scene stands still; a whole frame is what this measures.
        renderer->Invalidate();
        renderer->Render(engine.scenes().current(), Width, Height);
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    Report(state, nanos, BusyFrameTarget);
}
BENCHMARK(RenderFrame)->Unit(benchmark::kMillisecond);

struct UploadRig {
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(Side, Side);
    std::optional<frontend::OffscreenRenderer> renderer;
    uint8_t value = 0;

    UploadRig() {
        std::string error;
        renderer = frontend::OffscreenRenderer::Create(16, 16, true, error);
        if (renderer) renderer->sceneRenderer().textures().Get(texture);
    }
    // Changes the area's pixels, marks them (none marked: the whole texture) and uploads.
    void ChangeAndUpload(RectInt area, bool mark) {
        ++value;
        Color32 c{value, value, value, 255};
        for (int y = area.y; y < area.yMax(); ++y)
            std::fill_n(texture->MutableData32() + area.x + y * Side, area.width, c);
        if (mark) texture->MarkChanged(area);
        texture->Apply();
        benchmark::DoNotOptimize(renderer->sceneRenderer().textures().Get(texture));
    }
};

double UploadAnchor() {
    static UploadRig rig;
    return uploadAnchor.Nanos([] { rig.ChangeAndUpload({0, 0, Side, Side}, false); });
}

void UploadWhole(benchmark::State& state) {
    UploadRig rig;
    Clock::time_point start = Clock::now();
    for (auto _ : state) rig.ChangeAndUpload({0, 0, Side, Side}, false);
    uploadAnchor.Record(NanosSince(start) / static_cast<double>(state.iterations()),
                        static_cast<int64_t>(state.iterations()));
}
BENCHMARK(UploadWhole);

void UploadRegion(benchmark::State& state) {
    UploadRig rig;
    Clock::time_point start = Clock::now();
    for (auto _ : state) rig.ChangeAndUpload({200, 300, 64, 64}, true);
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    const double anchor = UploadAnchor();
    state.counters["ratio"] = nanos / anchor;
    state.counters["target"] = RegionTarget;
    state.counters["anchor_us"] = anchor / 1e3;
}
BENCHMARK(UploadRegion);

// The game's screens, each reached by playing a script from a new player's boot.
struct ScreenPlay {
    const char* name;
    const char* script;
    // Script lines played before each frame of Screen (empty: just the frame).
    std::vector<std::string> perFrame;
};

constexpr const char* ToHome = R"(kv set LvlDone int 2
kv set TotalStars int 14
frames 1
until active Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo 10
wait 1
)";

const std::vector<ScreenPlay>& Screens() {
    static const std::vector<ScreenPlay> screens = {
        {"StudioIdle", "", {}},
        {"CustomerWalkingIn", "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\nwait 0.8\n", {}},
        {"DrawingStroke",
         "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\nuntil active Canvas/DrawingScreen 15\n"
         "wait 1.5\ndown 560 1500\nframes 50\nmove 620 1400\nframes 10\nmove 700 1300\n"
         "frames 2\n",
         {"move 720 1280", "move 740 1265", "move 760 1250", "move 720 1230", "move 680 1210",
          "move 640 1180", "move 620 1220", "move 640 1260", "move 680 1290", "move 700 1300"}},
        {"ResultsScoring",
         "click Canvas/HomeOverlay/Bg/BottomBtn/StartTatoo\nuntil active Canvas/DrawingScreen 15\n"
         "wait 1.5\nautodraw 1\nwait 2.5\n",
         {}},
        {"BookPage", "click Canvas/HomeOverlay/Bg/BottomBtn/TattooBook\nwait 0.6\n", {}},
    };
    return screens;
}

// A session played to a screen, with a renderer that has drawn it once.
struct ScreenRig {
    benchgame::Session session;
    std::optional<frontend::OffscreenRenderer> renderer;
    std::string error;

    explicit ScreenRig(const ScreenPlay& play) {
        session.engine().platform().screenSize = {Width, Height};
        if (!session.Play(std::string(ToHome) + play.script)) {
            error = "cannot play to " + std::string(play.name) + ": " + session.error;
            return;
        }
        renderer = frontend::OffscreenRenderer::Create(Width, Height, true, error);
        if (renderer) Render();
    }
    void Render() {
        renderer->Render(session.engine().scenes().current(), Width, Height,
                         frontend::AdServices::Of(session.engine()));
    }
};

void Whole(benchmark::State& state, const ScreenPlay& play) {
    ScreenRig rig(play);
    if (!rig.renderer) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        rig.renderer->Invalidate();
        rig.Render();
    }
    Report(state, NanosSince(start) / static_cast<double>(state.iterations()), ScreenTarget);
    // The picture, to compare the look of two builds.
    if (const char* folder = std::getenv("VR_RENDER_SHOTS")) {
        std::filesystem::path file = std::filesystem::path(folder) / (std::string(play.name) + ".png");
        if (!WritePngFile(rig.renderer->Capture(), file, PngOptions::Fast()))
            state.SkipWithError(("cannot write " + file.string()).c_str());
    }
}

void Screen(benchmark::State& state, const ScreenPlay& play) {
    ScreenRig rig(play);
    if (!rig.renderer) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    double nanos = 0;
    uint64_t pixels = 0;
    size_t step = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!play.perFrame.empty() && !rig.session.Play(play.perFrame[step++ % play.perFrame.size()]))
            state.SkipWithError(rig.session.error.c_str());
        rig.session.Frame();
        state.ResumeTiming();
        Clock::time_point start = Clock::now();
        rig.Render();
        nanos += NanosSince(start);
        pixels += rig.renderer->sceneRenderer().drawnPixels();
    }
    double frames = static_cast<double>(state.iterations());
    Report(state, nanos / frames, ScreenTarget);
    state.counters["drawn_px"] = static_cast<double>(pixels) / frames;
    // Drawing only what changed must come out as drawing the whole frame.
    std::string error;
    auto fresh = frontend::OffscreenRenderer::Create(Width, Height, false, error);
    if (!fresh) return;
    fresh->Render(rig.session.engine().scenes().current(), Width, Height,
                  frontend::AdServices::Of(rig.session.engine()));
    Texture kept = rig.renderer->Capture(), whole = fresh->Capture();
    if (std::memcmp(kept.Data32(), whole.Data32(), sizeof(Color32) * Width * Height) != 0)
        state.SkipWithError("the frame drawn where it changed differs from the frame drawn whole");
}

void Unchanged(benchmark::State& state, const ScreenPlay& play) {
    ScreenRig rig(play);
    if (!rig.renderer) {
        state.SkipWithError(rig.error.c_str());
        return;
    }
    Clock::time_point start = Clock::now();
    for (auto _ : state) rig.Render();
    Report(state, NanosSince(start) / static_cast<double>(state.iterations()), UnchangedTarget);
}

const bool screensRegistered = [] {
    for (const ScreenPlay& play : Screens()) {
        std::string name = play.name;
        benchmark::RegisterBenchmark(("Screen/" + name).c_str(), Screen, play)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(60);
        benchmark::RegisterBenchmark(("Whole/" + name).c_str(), Whole, play)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("Unchanged/" + name).c_str(), Unchanged, play)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
