// Saving a finished drawing (the "TDS" store of returning customers) at the canvas's size,
// 512 x 512, on the frame thread.
//
//   EncodeDefault (anchor)   PNG with the library's defaults (zlib level 6, adaptive filter)
//   EncodeFast               PNG with the fast settings the store uses (level 1, SUB filter)
//   TattooCompleted          the whole save: fast encode, new folder, "Setup", atomic write
//
// The measured ones carry `ratio`: their time over the anchor's, both from this run.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "BenchTiming.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Texture.h"
#include "engine/storage/DataFolder.h"
#include "game/base/GameEvents.h"
#include "game/results/ReturningCustomers.h"

namespace {

using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;
constexpr int Side = 512;

// A drawing as players leave it: thick strokes in a few inks over a transparent ground.
engine::Texture Drawing() {
    const engine::Color32 inks[] = {{0, 0, 0, 255}, {255, 0, 0, 255}, {0, 90, 255, 255}};
    engine::Texture texture(Side, Side);
    engine::Color32* pixels = texture.MutableData32();
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            double dx = x - Side / 2.0, dy = y - Side / 2.0;
            double r = std::sqrt(dx * dx + dy * dy);
            double wave = 40 * std::sin(x / 30.0) + 256;
            if (std::abs(r - 180) < 10)
                pixels[x + y * Side] = inks[0];
            else if (r < 170 && std::abs(y - wave) < 25)
                pixels[x + y * Side] = inks[1];
            else if (r < 120 && (x / 16 + y / 16) % 5 == 0)
                pixels[x + y * Side] = inks[2];
        }
    }
    return texture;
}

const engine::Texture& Picture() {
    static const engine::Texture picture = Drawing();
    return picture;
}

double anchorNanos = 0;

// The anchor from its own benchmark when it ran first, else timed here once.
double Anchor() {
    if (anchorNanos == 0) {
        int runs = 0;
        Clock::time_point start = Clock::now();
        while (NanosSince(start) < 3e8 || runs < 5) {
            benchmark::DoNotOptimize(engine::EncodePng(Picture()));
            ++runs;
        }
        anchorNanos = NanosSince(start) / runs;
    }
    return anchorNanos;
}

void EncodeDefault(benchmark::State& state) {
    Clock::time_point start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(engine::EncodePng(Picture()));
    anchorNanos = NanosSince(start) / static_cast<double>(state.iterations());
    state.counters["ms"] = anchorNanos / 1e6;
}
BENCHMARK(EncodeDefault)->Unit(benchmark::kMillisecond);

void EncodeFast(benchmark::State& state) {
    size_t bytes = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::vector<uint8_t> png = engine::EncodePng(Picture(), engine::PngOptions::Fast());
        bytes = png.size();
        benchmark::DoNotOptimize(png);
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    state.counters["ms"] = nanos / 1e6;
    state.counters["ratio"] = nanos / Anchor();
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(EncodeFast)->Unit(benchmark::kMillisecond);

void TattooCompleted(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vr-bench-tds-XXXXXX");
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temporary folder");
        return;
    }
    engine::Engine engine;
    engine.Set(std::make_unique<engine::DataFolder>(pattern));
    GameEvents::Init();
    ReturningCustomers store;
    store.Init(engine);
    const engine::Texture& picture = Picture();
    Clock::time_point start = Clock::now();
    for (auto _ : state) benchmark::DoNotOptimize(store.TattooCompleted(&picture));
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    GameEvents::Dispose();
    std::error_code ignored;
    std::filesystem::remove_all(pattern, ignored);
    state.counters["ms"] = nanos / 1e6;
    state.counters["ratio"] = nanos / Anchor();
}
BENCHMARK(TattooCompleted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
