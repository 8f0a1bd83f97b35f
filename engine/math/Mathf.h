/*
 * Stateless scalar functions; the interpolating ones limit their factor to 0..1 through Clamp01,
 * except LerpUnclamped.
 */
#pragma once
// Scalar helpers with the game's usual meanings (clamped lerp, 0..1 clamp, approach).
#include <algorithm>
#include <cmath>

namespace engine::mathf {

constexpr float Pi = 3.14159265358979323846f;
constexpr float Deg2Rad = Pi / 180.0f;
constexpr float Rad2Deg = 180.0f / Pi;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Equal ends would divide by zero, so they give 0. Reversed ends work: (10, 0, 2.5) gives 0.75.
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float MoveTowards(float current, float target, float maxDelta) {
    // Returning target within the last step prevents overshooting it.
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // Flat at both ends: 0.25 becomes 0.15625.
    t = t * t * (3.0f - 2.0f * t);
    return from + (to - from) * t;
}
// In the default rounding mode halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4.
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
inline int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
inline int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
inline bool Approximately(float a, float b) {
    // The tolerance grows with the larger magnitude but never drops below 8e-6.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f * 8);
}
// Ping-pong of t between 0 and length.
inline float PingPong(float t, float length) {
    // For length 3, t = 4 gives m = 4, then 3 - 1 = 2. A zero length yields NaN.
    float m = std::fmod(std::fabs(t), length * 2);
    return length - std::fabs(m - length);
}

}  // namespace engine::mathf
