// Texture transfers and PNG encoding at the canvas's size, 512 × 512.
//
//   Memcpy512 (anchor)          one memcpy of the texture's bytes
//   ReadWrite32                 GetPixels32() + SetPixels32(): a fresh array every time
//   CopyInCopyOut32             GetPixels32(buffer) + SetPixels32(buffer): the canvas's way,
//                               one array kept from frame to frame; target 3x the anchor
//   ReadWriteFloat              GetPixels() + SetPixels() with a kept float array
//   PngEncodeDefault (anchor)   the library's defaults (zlib level 6, adaptive filter)
//   PngEncodeFast               level 1 and the SUB filter, as written while the game runs;
//                               target 0.35x the default encode of the same picture
//
// Each measured benchmark carries `ratio` (its time over its anchor's, both from this run) and
// `target` where one exists; PngEncodeFast also carries `ms`. Every target is a ratio to an
// anchor of the same run, so the verdict does not move with the machine.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "BenchTiming.h"
#include "engine/gfx/Png.h"
#include "engine/gfx/Texture.h"

namespace {

using engine::Color32;
using engine::Texture;

constexpr int Side = 512;
constexpr double TransferTarget = 3.0;
constexpr double FastEncodeTarget = 0.35;

using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;

// A tattoo-like picture: flat palette colours in rings and stripes on a transparent ground,
// with black outlines, which is what the game encodes (finished drawings, screenshots).
Texture TattooPicture() {
    const Color32 palette[] = {{0, 0, 0, 255},      {30, 80, 200, 255},  {210, 30, 40, 255},
                               {120, 40, 160, 255}, {240, 210, 40, 255}, {128, 128, 128, 255},
                               {40, 160, 60, 255},  {255, 255, 255, 255}};
    Texture texture(Side, Side);
    Color32* pixels = texture.MutableData32();
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            double dx = x - Side / 2.0, dy = y - Side / 2.0;
            double r = std::sqrt(dx * dx + dy * dy);
            if (r > 230) continue;
            double ring = std::fmod(r, 40.0);
            Color32 c = palette[1 + (static_cast<int>(r / 40) + (x / 64)) % 7];
            if (ring < 3 || std::abs(dx - dy) < 2) c = palette[0];
            pixels[x + y * Side] = c;
        }
    }
    return texture;
}

Texture NoiseTexture() {
    Texture texture(Side, Side);
    uint32_t state = 12345;
    Color32* pixels = texture.MutableData32();
    for (int i = 0; i < Side * Side; ++i) {
        state = state * 1664525u + 1013904223u;
        pixels[i] = {static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8),
                     static_cast<uint8_t>(state >> 16), static_cast<uint8_t>(state >> 24)};
    }
    return texture;
}

double memcpyNanos = 0;
double defaultEncodeNanos = 0;

double MemcpyOnce() {
    static std::vector<Color32> from(Side * Side, Color32{1, 2, 3, 4}), to(Side * Side);
    return MeanNanos([] {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(Color32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    });
}

// The anchor's time from its own benchmark when it ran first, else timed here once.
double MemcpyAnchor() {
    if (memcpyNanos == 0) memcpyNanos = MemcpyOnce();
    return memcpyNanos;
}

double DefaultEncodeAnchor() {
    if (defaultEncodeNanos == 0) {
        static Texture picture = TattooPicture();
        defaultEncodeNanos =
            MeanNanos([] { benchmark::DoNotOptimize(engine::EncodePng(picture)); });
    }
    return defaultEncodeNanos;
}

struct Figure {
    std::string name;
    double nanos = 0, anchor = 0, target = 0;
};
// The last run of each measured benchmark (the library calls a benchmark several times while
// it settles on an iteration count), printed as a summary after all of them.
std::vector<Figure> figures;

void ReportRatio(benchmark::State& state, const char* name, double nanos, double anchor,
                 double target) {
    state.counters["ratio"] = nanos / anchor;
    if (target > 0) state.counters["target"] = target;
    for (Figure& figure : figures) {
        if (figure.name == name) {
            figure = {name, nanos, anchor, target};
            return;
        }
    }
    figures.push_back({name, nanos, anchor, target});
}

void PrintSummary() {
    std::printf("\n%-18s %12s %12s %7s %7s\n", "benchmark", "time ns", "anchor ns", "ratio",
                "target");
    for (const Figure& f : figures) {
        double ratio = f.nanos / f.anchor;
        std::printf("%-18s %12.0f %12.0f %7.2f", f.name.c_str(), f.nanos, f.anchor, ratio);
        if (f.target > 0) {
            std::printf(" %7.2f %s", f.target, ratio <= f.target ? "met" : "MISSED");
        }
        std::printf("\n");
    }
}

void Memcpy512(benchmark::State& state) {
    std::vector<Color32> from(Side * Side, Color32{1, 2, 3, 4}), to(Side * Side);
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(Color32));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    memcpyNanos = NanosSince(start) / static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(to.size() * sizeof(Color32)));
}
BENCHMARK(Memcpy512);

void ReadWrite32(benchmark::State& state) {
    Texture texture = NoiseTexture();
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::vector<Color32> pixels = texture.GetPixels32();
        pixels[state.iterations() % pixels.size()].r ^= 1;
        texture.SetPixels32(pixels);
        benchmark::ClobberMemory();
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    // No target: a fresh megabyte per call is dominated by the allocator returning memory to
    // the system and faulting it back in; the target belongs to the canvas's way below.
    ReportRatio(state, "ReadWrite32", nanos, MemcpyAnchor(), 0);
}
BENCHMARK(ReadWrite32);

void CopyInCopyOut32(benchmark::State& state) {
    Texture texture = NoiseTexture();
    std::vector<Color32> pixels;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        texture.GetPixels32(pixels);
        pixels[state.iterations() % pixels.size()].r ^= 1;
        texture.SetPixels32(pixels);
        benchmark::ClobberMemory();
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    ReportRatio(state, "CopyInCopyOut32", nanos, MemcpyAnchor(), TransferTarget);
}
BENCHMARK(CopyInCopyOut32);

void ReadWriteFloat(benchmark::State& state) {
    Texture texture = NoiseTexture();
    std::vector<engine::Color> pixels;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        texture.GetPixels(pixels);
        texture.SetPixels(pixels);
        benchmark::ClobberMemory();
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    ReportRatio(state, "ReadWriteFloat", nanos, MemcpyAnchor(), 0);
}
BENCHMARK(ReadWriteFloat);

void PngEncodeDefault(benchmark::State& state) {
    Texture picture = TattooPicture();
    size_t bytes = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::vector<uint8_t> png = engine::EncodePng(picture);
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    defaultEncodeNanos = NanosSince(start) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PngEncodeDefault)->Unit(benchmark::kMillisecond);

void PngEncodeFast(benchmark::State& state) {
    Texture picture = TattooPicture();
    size_t bytes = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        std::vector<uint8_t> png = engine::EncodePng(picture, engine::PngOptions::Fast());
        bytes = png.size();
        benchmark::DoNotOptimize(png.data());
    }
    double nanos = NanosSince(start) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["ms"] = nanos / 1e6;
    ReportRatio(state, "PngEncodeFast", nanos, DefaultEncodeAnchor(), FastEncodeTarget);
}
BENCHMARK(PngEncodeFast)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
