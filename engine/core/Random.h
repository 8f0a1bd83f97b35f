#pragma once
// The one seeded generator all game randomness draws from, so a seed reproduces a run.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen(seed) {}
    void Seed(uint64_t seed) { gen.seed(seed); }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return minInclusive + static_cast<int>(gen() % static_cast<uint64_t>(maxExclusive - minInclusive));
    }
    // Float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive) {
        return minInclusive + (maxInclusive - minInclusive) * Value();
    }
    float Value() { return static_cast<float>((gen() >> 40) * (1.0 / 16777215.0)); }

private:
    std::mt19937_64 gen;
};

}  // namespace engine
