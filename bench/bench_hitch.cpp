// Hitches: the longest single engine step of a scripted session, beside decoding one picture.
//
//   DecodePng512 (anchor)  one 512 × 512 picture of the game's art decoded from memory
//   Session                a new player's session played headless: boot and the splash, the
//                          first customer, the drawing, the results, the next customer and
//                          their drawing, at a phone's 60 frames a second (what is left of a
//                          frame's 16.7 ms is slept, as vsync would), so the loader's worker
//                          has the time beside the frames that it has on a device. Each
//                          engine step is timed alone (the bot's own planning between steps
//                          and the sleep are not), and the longest is shown beside the
//                          anchor; target 2× the anchor. The label says where it happened;
//                          `boot_ratio` and `levels_ratio` are each phase's longest.
//                          `cpu_ratio` is the most processor time of one step beside the
//                          anchor's, which a busy machine's preemption leaves alone.
//                          `results_ratio` is the longest of the steps in which a results
//                          screen opened or its Play was pressed (where a level is saved).
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchTiming.h"
#include "GameSession.h"
#include "engine/assets/Resources.h"
#include "engine/core/Signal.h"
#include "engine/gfx/Png.h"
#include "game/base/GameEvents.h"
#include "game/bot/AutoPlay.h"

namespace {

using benchtiming::Clock;
using benchtiming::MeanNanos;
using benchtiming::NanosSince;

constexpr double HitchTarget = 2.0;
constexpr auto FramePeriod = std::chrono::microseconds(16667);
constexpr const char* AnchorPicture = "Characters/olaf/area_upperarm";

double decodeAnchorNanos = 0;
double decodeAnchorCpuNanos = 0;

// This thread's processor time: what a step costs the frame loop whatever else the machine
// runs (a wait for the loader's worker does not count here; the wall time shows it).
double ThreadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

std::vector<uint8_t> AnchorBytes() {
    engine::Resources resources(VR_ASSET_DIR);
    std::ifstream in(resources.TextureFile(AnchorPicture), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

double DecodeAnchor() {
    if (decodeAnchorNanos == 0) {
        static std::vector<uint8_t> bytes = AnchorBytes();
        double cpu = ThreadCpuNanos();
        int runs = 0;
        decodeAnchorNanos = MeanNanos([&runs] {
            auto t = engine::DecodePng(bytes, AnchorPicture);
            benchmark::DoNotOptimize(t);
            ++runs;
        });
        decodeAnchorCpuNanos = (ThreadCpuNanos() - cpu) / std::max(runs, 1);
    }
    return decodeAnchorNanos;
}

void DecodePng512(benchmark::State& state) {
    std::vector<uint8_t> bytes = AnchorBytes();
    auto probe = engine::DecodePng(bytes, AnchorPicture);
    if (!probe || probe->width() != 512 || probe->height() != 512) {
        state.SkipWithError("the anchor picture is missing or not 512 x 512");
        return;
    }
    Clock::time_point start = Clock::now();
    double cpu = ThreadCpuNanos();
    for (auto _ : state) {
        auto t = engine::DecodePng(bytes, AnchorPicture);
        benchmark::DoNotOptimize(t);
    }
    decodeAnchorNanos = NanosSince(start) / static_cast<double>(state.iterations());
    decodeAnchorCpuNanos = (ThreadCpuNanos() - cpu) / static_cast<double>(state.iterations());
}
BENCHMARK(DecodePng512)->Unit(benchmark::kMillisecond);

// Whether a results screen opened or its Play was pressed since the last look.
class ResultsWatch {
public:
    // Subscribes once the game's bus exists.
    void Follow() {
        if (following || !GameEvents::Receive<GameEvents::TattooCompleted>()) return;
        following = true;
        GameEvents::Receive<GameEvents::TattooCompleted>().Subscribe(
            connections, [this](const GameEvents::TattooCompleted&) { heard = true; });
        GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
            connections, [this](const GameEvents::BackFromDrwaing&) { heard = true; });
    }
    bool Heard() { return std::exchange(heard, false); }

private:
    engine::Connections connections;
    bool following = false;
    bool heard = false;
};

// The longest step seen, and where; and the longest of each phase.
struct Longest {
    double nanos = 0;
    std::string where;
    std::map<std::string, double> byPhase;
    // The most processor time one step took, and where.
    double cpuNanos = 0;
    std::string cpuWhere;
    ResultsWatch results;
    void See(double n, double cpu, const std::string& phase, int step) {
        if (cpu > cpuNanos) {
            cpuNanos = cpu;
            cpuWhere = phase + " step " + std::to_string(step);
        }
        double& mostOfPhase = byPhase[phase];
        mostOfPhase = std::max(mostOfPhase, n);
        if (n <= nanos) return;
        nanos = n;
        where = phase + " step " + std::to_string(step);
    }
};

// `timed PHASE frames N` and `timed PHASE autoplay N`: run the frames or the bot's levels,
// timing each engine step between two polls of the task.
void AddTimedCommands(engine::ScriptRunner& runner, Longest& longest) {
    using Status = engine::ScriptRunner::Status;
    runner.AddCommand(
        "timed", {3, 3, "timed PHASE frames|autoplay N",
                  [](const std::vector<std::string>& a) -> std::optional<std::string> {
                      if (a[1] != "frames" && a[1] != "autoplay") return "frames or autoplay";
                      return std::nullopt;
                  },
                  [&longest](engine::ScriptRunner& r,
                             const std::vector<std::string>& a) -> engine::ScriptRunner::Task {
                      std::string phase = a[0];
                      int count = std::atoi(a[2].c_str());
                      std::shared_ptr<bot::AutoPlay> bot;
                      if (a[1] == "autoplay")
                          bot = std::make_shared<bot::AutoPlay>(r.engine(), count, 1.0f);
                      auto polls = std::make_shared<int>(0);
                      auto lastPoll = std::make_shared<Clock::time_point>();
                      auto lastCpu = std::make_shared<double>(0);
                      auto frameStart = std::make_shared<Clock::time_point>(Clock::now());
                      return [&longest, phase, count, bot, polls, lastPoll, lastCpu,
                              frameStart]() {
                          // Everything since the last poll ended is the runner's one step.
                          if (*polls > 0) {
                              const double wall = NanosSince(*lastPoll);
                              const double cpu = ThreadCpuNanos() - *lastCpu;
                              longest.See(wall, cpu, phase, *polls);
                              longest.results.Follow();
                              if (longest.results.Heard()) {
                                  double& most = longest.byPhase["results"];
                                  most = std::max(most, wall);
                              }
                          }
                          ++*polls;
                          Status s = bot ? bot->Poll()
                                         : (*polls > count ? Status::Done() : Status::Continue());
                          // Frames keep a phone's pace, as the window's vsync does, so
                          // whatever runs beside the frame loop has the time it has there.
                          *frameStart += FramePeriod;
                          std::this_thread::sleep_until(*frameStart);
                          if (Clock::now() > *frameStart + FramePeriod) *frameStart = Clock::now();
                          *lastPoll = Clock::now();
                          *lastCpu = ThreadCpuNanos();
                          return s;
                      };
                  }});
}

void Session(benchmark::State& state) {
    for (auto _ : state) {
        Longest longest;
        benchgame::Session session;
        AddTimedCommands(session.script(), longest);
        // Boot, the splash and the studio; then two customers, each drawn and paid.
        if (!session.Play("timed boot frames 300\ntimed levels autoplay 2\n")) {
            state.SkipWithError(session.error.c_str());
            return;
        }
        double anchor = DecodeAnchor();
        state.counters["longest_ms"] = longest.nanos / 1e6;
        state.counters["ratio"] = longest.nanos / anchor;
        state.counters["target"] = HitchTarget;
        for (const auto& [phase, n] : longest.byPhase) state.counters[phase + "_ratio"] = n / anchor;
        state.counters["longest_cpu_ms"] = longest.cpuNanos / 1e6;
        state.counters["cpu_ratio"] = longest.cpuNanos / decodeAnchorCpuNanos;
        state.SetLabel("longest at " + longest.where + ", most processor time at " +
                       longest.cpuWhere);
    }
}
BENCHMARK(Session)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
