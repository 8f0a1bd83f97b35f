#pragma once
// Wall-clock helpers the benchmarks share to time an anchor or a figure outside the
// benchmark library's own loop (for ratios printed in the same run).
#include <chrono>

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
// anchor's benchmark out still gets a real ratio.
class AnchorTime {
public:
    void Record(double nanos) { measured = nanos; }
    template <typename Body>
    double Nanos(Body body) {
        if (measured <= 0) measured = MeanNanos(body);
        return measured;
    }

private:
    double measured = 0;
};

}  // namespace benchtiming
