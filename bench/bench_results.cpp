// The completion checker's cost on a 512 x 512 tattoo, beside the anchor: a memcpy of one
// 512 x 512 RGBA8 layer measured in the same run.
//
//   Anchor_CopyLayer            the anchor
//   FinalCheck                  a whole check (Begin and its 32 Steps), target 10 x the anchor
//   FinalCheck_BusiestFrame     the dearest single frame of such a check, target 1 x
//   PrepareReference            the per-tattoo tables, once per tattoo, target 60 x
//   LiteralCheck                the rules followed literally, for comparison
//   FinalCheck_WithBreakdown    the same check classing every pixel for the score breakdown as
//                               it goes; `extra` is the time it adds over FinalCheck measured
//                               in the same run, as a share of FinalCheck, target 1
//   BreakdownPicture            the picture of the breakdown the results screen shows, drawn
//                               once when the player asks for it; `ofFinalCheck` beside it
//
// Every measured benchmark carries `ratio` (its time / the anchor's) and, where one exists,
// `target` (the ratio it must stay under).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

#include "game/scoring/CompletitionCheck.h"
#include "game/results/BreakdownLooks.h"
#include "game/scoring/CompletitionChecker.h"
#include "game/scoring/ScoreBreakdown.h"
#include "game/scoring/TattooReference.h"
#include "tests/game/scoring/LiteralChecker.h"
#include "tests/game/scoring/Picture.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::Color32;
using game::CompletitionCheck;
using game::CompletitionChecker;
using game::TattooReference;
using game::scoringtest::Picture;

constexpr int side = 512;
double anchorSeconds = 0;
double finalCheckSeconds = 0;

// A tattoo of filled discs in four palette colours over a third of the picture.
Picture MakeTattoo() {
    Picture p(side, side);
    struct Disc {
        int x, y, r, colour;
    };
    const Disc discs[] = {{256, 256, 150, 0}, {256, 256, 110, 2}, {180, 330, 40, 4},
                          {330, 330, 40, 4},  {256, 180, 50, 9},  {120, 120, 30, 1}};
    for (const Disc& d : discs) {
        Color32 c = CompletitionChecker::availableColors[d.colour].To32();
        for (int y = d.y - d.r; y <= d.y + d.r; ++y)
            for (int x = d.x - d.r; x <= d.x + d.r; ++x)
                if ((x - d.x) * (x - d.x) + (y - d.y) * (y - d.y) <= d.r * d.r) p.At(x, y) = c;
    }
    return p;
}

// A typical finished drawing: the tattoo painted a pixel off, with some wrong strokes, a few
// gaps, and a stray line outside the lines.
Picture MakeDrawing(const Picture& tattoo) {
    Picture p(side, side);
    for (int y = 1; y < side; ++y)
        for (int x = 0; x + 1 < side; ++x) p.At(x + 1, y - 1) = tattoo.pixels[x + y * side];
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pos(0, side - 20), colour(0, 11);
    for (int i = 0; i < 40; ++i) {
        int x = pos(random), y = pos(random);
        p.Fill(x, y, x + 12, y + 3, CompletitionChecker::availableColors[colour(random)].To32());
    }
    for (int i = 0; i < 20; ++i) {
        int x = pos(random), y = pos(random);
        p.Fill(x, y, x + 8, y + 8, {});
    }
    p.Fill(40, 470, 470, 474, CompletitionChecker::availableColors[0].To32());
    return p;
}

const Picture& Tattoo() {
    static const Picture p = MakeTattoo();
    return p;
}
const Picture& Drawing() {
    static const Picture p = MakeDrawing(Tattoo());
    return p;
}

void CopyLayer(std::vector<Color32>& to, const std::vector<Color32>& from) {
    std::memcpy(to.data(), from.data(), from.size() * sizeof(Color32));
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
}

// The anchor's time per copy; measured here too when the anchor benchmark was filtered out.
double AnchorSeconds() {
    if (anchorSeconds > 0) return anchorSeconds;
    std::vector<Color32> from(side * side, Color32{1, 2, 3, 4}), to(side * side);
    const int copies = 2000;
    auto start = Clock::now();
    for (int i = 0; i < copies; ++i) CopyLayer(to, from);
    anchorSeconds = std::chrono::duration<double>(Clock::now() - start).count() / copies;
    return anchorSeconds;
}

void Report(benchmark::State& state, double secondsEach, double target) {
    state.counters["ratio"] = secondsEach / AnchorSeconds();
    if (target > 0) state.counters["target"] = target;
}

void Anchor_CopyLayer(benchmark::State& state) {
    std::vector<Color32> from(side * side, Color32{1, 2, 3, 4}), to(side * side);
    auto start = Clock::now();
    for (auto _ : state) CopyLayer(to, from);
    anchorSeconds = std::chrono::duration<double>(Clock::now() - start).count() /
                    static_cast<double>(state.iterations());
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(side * side * 4));
}

void FinalCheck(benchmark::State& state) {
    auto reference = TattooReference::Prepare(Tattoo().View());
    float score = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        CompletitionCheck check;
        check.Begin(reference, Drawing().View(), true);
        while (!check.Done()) check.Step();
        score = check.Score();
        benchmark::DoNotOptimize(score);
    }
    double each = std::chrono::duration<double>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    finalCheckSeconds = each;
    Report(state, each, 10);
    state.counters["score"] = score;
}

// The final check's time; measured here too when its benchmark was filtered out.
double FinalCheckSeconds() {
    if (finalCheckSeconds > 0) return finalCheckSeconds;
    auto reference = TattooReference::Prepare(Tattoo().View());
    const int checks = 200;
    auto start = Clock::now();
    for (int i = 0; i < checks; ++i) {
        CompletitionCheck check;
        check.Begin(reference, Drawing().View(), true);
        while (!check.Done()) check.Step();
        benchmark::DoNotOptimize(check.Score());
    }
    finalCheckSeconds = std::chrono::duration<double>(Clock::now() - start).count() / checks;
    return finalCheckSeconds;
}

void FinalCheck_WithBreakdown(benchmark::State& state) {
    auto reference = TattooReference::Prepare(Tattoo().View());
    game::ScoreBreakdown breakdown;
    float score = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        CompletitionCheck check;
        check.Begin(reference, Drawing().View(), true, &breakdown);
        while (!check.Done()) check.Step();
        score = breakdown.Score();
        benchmark::DoNotOptimize(score);
    }
    double each = std::chrono::duration<double>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    Report(state, each, 0);
    state.counters["extra"] = (each - FinalCheckSeconds()) / FinalCheckSeconds();
    state.counters["target"] = 1;
    state.counters["score"] = score;
}

void BreakdownPicture(benchmark::State& state) {
    auto reference = TattooReference::Prepare(Tattoo().View());
    auto breakdown = game::ScoreBreakdown::Classify(*reference, Drawing().View(), true);
    auto start = Clock::now();
    for (auto _ : state) {
        auto picture = game::BreakdownPicture(breakdown, Drawing().View(), Tattoo().View());
        benchmark::DoNotOptimize(picture.data());
    }
    double each = std::chrono::duration<double>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    Report(state, each, 0);
    state.counters["ofFinalCheck"] = each / FinalCheckSeconds();
}

void FinalCheck_BusiestFrame(benchmark::State& state) {
    auto reference = TattooReference::Prepare(Tattoo().View());
    double total = 0;
    for (auto _ : state) {
        CompletitionCheck check;
        auto start = Clock::now();
        check.Begin(reference, Drawing().View(), true);
        double busiest = std::chrono::duration<double>(Clock::now() - start).count();
        while (!check.Done()) {
            start = Clock::now();
            check.Step();
            busiest =
                std::max(busiest, std::chrono::duration<double>(Clock::now() - start).count());
        }
        state.SetIterationTime(busiest);
        total += busiest;
    }
    Report(state, total / static_cast<double>(state.iterations()), 1);
}

void PrepareReference(benchmark::State& state) {
    auto start = Clock::now();
    for (auto _ : state) {
        auto reference = TattooReference::Prepare(Tattoo().View());
        benchmark::DoNotOptimize(reference.get());
    }
    double each = std::chrono::duration<double>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    Report(state, each, 60);
    state.counters["ms"] = each * 1e3;
}

void LiteralCheck(benchmark::State& state) {
    float score = 0;
    auto start = Clock::now();
    for (auto _ : state) {
        game::scoringtest::LiteralChecker literal;
        literal.Begin(Tattoo().View(), Drawing().View(), true);
        while (!literal.Done()) literal.Step();
        score = literal.Score();
        benchmark::DoNotOptimize(score);
    }
    double each = std::chrono::duration<double>(Clock::now() - start).count() /
                  static_cast<double>(state.iterations());
    Report(state, each, 0);
    state.counters["score"] = score;
}

}  // namespace

BENCHMARK(Anchor_CopyLayer)->Unit(benchmark::kMicrosecond);
BENCHMARK(FinalCheck)->Unit(benchmark::kMicrosecond);
BENCHMARK(FinalCheck_BusiestFrame)->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(PrepareReference)->Unit(benchmark::kMicrosecond);
BENCHMARK(LiteralCheck)->Unit(benchmark::kMillisecond);
BENCHMARK(FinalCheck_WithBreakdown)->Unit(benchmark::kMicrosecond);
BENCHMARK(BreakdownPicture)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
