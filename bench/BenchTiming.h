#pragma once
// Wall-clock helpers the benchmarks share to time an anchor or a figure outside the
// benchmark library's own loop (for ratios printed in the same run).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

inline double NanosSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Mean time of `body`, repeated for at least a fifth of a second after a warm-up.
template <typename Body>
double MeanNanos(Body body, int warmUps = 3) {
    for (int i = 0; i < warmUps; ++i) body();
    long runs = 0;
    Clock::time_point start = Clock::now();
    double elapsed = 0;
    while (elapsed < 2e8) {
        body();
        ++runs;
        elapsed = NanosSince(start);
    }
    return elapsed / static_cast<double>(runs);
}

// An anchor's time in the same run: from the anchor's own benchmark when that ran first, else
// measured here, once, the first time a benchmark asks. So a filtered run that leaves the
// anchor's benchmark out still gets a real ratio. Over repetitions it is the median of the
// anchor's runs, each weighed by its iterations (the library's short trial runs weigh little),
// so one run slowed by the machine's other work moves no ratio.
class AnchorTime {
public:
    void Record(double nanos, int64_t iterations = 1) {
        runs.push_back({nanos, static_cast<double>(std::max<int64_t>(iterations, 1))});
    }
    template <typename Body>
    double Nanos(Body body) {
        if (runs.empty()) runs.push_back({MeanNanos(body), 1});
        std::vector<Run> sorted = runs;
        std::sort(sorted.begin(), sorted.end(),
                  [](const Run& a, const Run& b) { return a.nanos < b.nanos; });
        double total = 0;
        for (const Run& r : sorted) total += r.weight;
        double below = 0;
        for (const Run& r : sorted) {
            below += r.weight;
            if (below * 2 >= total) return r.nanos;
        }
        return sorted.back().nanos;
    }

private:
    struct Run {
        double nanos = 0, weight = 1;
    };
    std::vector<Run> runs;
};

}  // namespace benchtiming
