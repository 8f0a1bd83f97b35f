// Memory over a long session: the peak of the heap while the bot plays level after level
// headless, beside the peak over the first level of the same session.
//
//   Levels/N   N levels (VR_BENCH_LEVELS, else 40: forty customers whose pictures come and
//              go, over the working days they fill).
//              `one_mb` is the peak over the first level, `all_mb` over all N, `ratio` the
//              second over the first; target 1.2 (no growth with play).
//
// The heap is what malloc holds in use (every picture's pixels among it), sampled after each
// engine step.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "GameSession.h"

namespace {

constexpr double GrowthTarget = 1.2;
constexpr int LongSession = 40;

double HeapBytes() {
    struct mallinfo2 m = mallinfo2();
    return static_cast<double>(m.uordblks + m.hblkhd);
}

void Levels(benchmark::State& state) {
    int levels = static_cast<int>(state.range(0));
    for (auto _ : state) {
        benchgame::Session session;
        double peak = 0;
        session.engine().AddFrameService([&peak](double) { peak = std::max(peak, HeapBytes()); });
        if (!session.Play("autoplay 1\n")) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        double one = peak;
        if (levels > 1 && !session.Play("autoplay " + std::to_string(levels - 1) + "\n")) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        state.counters["one_mb"] = one / (1 << 20);
        state.counters["all_mb"] = peak / (1 << 20);
        state.counters["ratio"] = peak / one;
        state.counters["target"] = GrowthTarget;
    }
}

const bool registered = [] {
    int levels = LongSession;
    if (const char* text = std::getenv("VR_BENCH_LEVELS"); text && std::atoi(text) > 0)
        levels = std::atoi(text);
    benchmark::RegisterBenchmark("Levels", Levels)
        ->Arg(levels)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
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
