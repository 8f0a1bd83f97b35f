#include "engine/audio/SilentBackend.h"

#include <cmath>

#include "engine/audio/AudioEngine.h"

namespace engine {

SilentBackend::SilentBackend(int sampleRate) : rate(sampleRate > 0 ? sampleRate : 48000) {}

void SilentBackend::Pump(AudioEngine& engine, double realSeconds) {
    if (!(realSeconds > 0.0)) return;
    pendingFrames += realSeconds * rate;
    double whole = std::floor(pendingFrames);
    pendingFrames -= whole;
    // A long stall (a debugger pause) can exceed an int of frames; move on in slices.
    constexpr double slice = 1 << 30;
    for (; whole > slice; whole -= slice) engine.Advance(static_cast<int>(slice), rate);
    engine.Advance(static_cast<int>(whole), rate);
}

}  // namespace engine
