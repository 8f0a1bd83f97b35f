// One frame of the engine (Engine::Step) over a scene the size of the game's busiest screen.
//
//   Memcpy1MB (anchor)  one memcpy of 1 MiB
//   Frame               Step of a scene with 2,000 objects, each with a trivial component, and
//                       200 running routines (half wait a frame, half a few seconds)
//
// Frame carries `ratio` (its time over the anchor's, both from this run), `target` (the ratio
// that 0.2 ms would have against the anchor measured here) and `us` (the frame in
// microseconds). A ratio under the target means the frame costs under 0.2 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace {

constexpr int Objects = 2000;
constexpr int Routines = 200;
constexpr size_t AnchorBytes = 1 << 20;
constexpr double FrameBudgetNanos = 0.2e6;

using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;

// A component that does a little work every frame, as a view would.
struct Ticker : engine::Component {
    int ticks = 0;
    void Update() override { ++ticks; }
};

engine::Routine EveryFrame(int& count) {
    while (true) {
        ++count;
        co_await engine::NextFrame{};
    }
}

engine::Routine EverySeconds(float seconds, int& count) {
    while (true) {
        ++count;
        co_await engine::WaitForSeconds{seconds};
    }
}

struct Anchor {
    std::vector<char> from = std::vector<char>(AnchorBytes, 1);
    std::vector<char> to = std::vector<char>(AnchorBytes, 0);
    void Run() {
        std::memcpy(to.data(), from.data(), AnchorBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
};

// The scene, loaded and past its first frame, so Start has run for everyone.
struct Studio {
    engine::Engine engine;
    int resumed = 0;
    Studio() {
        engine.scenes().AddToBuild("Frame", [this](engine::Scene& scene) {
            for (int i = 0; i < Objects; ++i) {
                auto& object = scene.CreateObject("Object" + std::to_string(i));
                object.AddComponent<Ticker>();
            }
        });
        engine.scenes().LoadScene("Frame");
        engine.Step(1.0 / 60.0);
        engine::Scene& scene = *engine.scenes().current();
        auto tickers = scene.FindAll<Ticker>();
        for (int i = 0; i < Routines; ++i) {
            auto& owner = *tickers[static_cast<size_t>(i * (Objects / Routines))];
            if (i % 2 == 0)
                owner.StartRoutine(EveryFrame(resumed));
            else
                owner.StartRoutine(EverySeconds(2.0f + static_cast<float>(i % 4), resumed));
        }
        engine.Step(1.0 / 60.0);
    }
    void Frame() { engine.Step(1.0 / 60.0); }
};

void Memcpy1MB(benchmark::State& state) {
    Anchor anchor;
    for (auto _ : state) anchor.Run();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(AnchorBytes));
}

void Frame(benchmark::State& state) {
    Studio studio;
    Anchor anchor;
    double anchorNanos = MeanNanos([&] { anchor.Run(); }, 10);
    for (auto _ : state) studio.Frame();
    double frameNanos = MeanNanos([&] { studio.Frame(); }, 10);
    benchmark::DoNotOptimize(studio.resumed);
    state.counters["us"] = frameNanos / 1e3;
    state.counters["ratio"] = frameNanos / anchorNanos;
    state.counters["target"] = FrameBudgetNanos / anchorNanos;
}

}  // namespace

BENCHMARK(Memcpy1MB);
BENCHMARK(Frame);
BENCHMARK_MAIN();
