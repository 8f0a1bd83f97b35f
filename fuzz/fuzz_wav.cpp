// Fuzzes the WAV reader. A clip that reads must hold only what the clip type allows, and the
// file our writer makes of it must read back with the same shape.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace {

void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_wav: %s\n", what);
    std::abort();
}

void CheckClip(const engine::AudioClip& clip) {
    if (clip.channels() != 1 && clip.channels() != 2) Fail("a clip with 0 or 3+ channels");
    if (clip.frequency() < engine::AudioClip::MinSampleRate ||
        clip.frequency() > engine::AudioClip::MaxSampleRate)
        Fail("a clip with its rate out of range");
    if (clip.Data().size() % static_cast<size_t>(clip.channels()) != 0)
        Fail("a clip that is not whole frames");
    for (float sample : clip.Data())
        if (!std::isfinite(sample) || sample < -1.0f || sample > 1.0f)
            Fail("a sample outside -1..1");
    // Past the end reads as silence, and must not read past the buffer.
    if (clip.Sample(clip.samples(), 0) != 0.0f || clip.Sample(-1, clip.channels() - 1) != 0.0f)
        Fail("a frame outside the clip is not silent");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::optional<engine::AudioClip> clip = engine::AudioClip::FromWav(data, size, "fuzz", "fuzz");
    if (!clip) return 0;
    CheckClip(*clip);
    std::optional<engine::AudioClip> again =
        engine::AudioClip::FromWav(clip->ToWav(), "again", "round trip");
    if (!again) Fail("our own WAV did not read back");
    if (again->channels() != clip->channels() || again->frequency() != clip->frequency() ||
        again->samples() != clip->samples())
        Fail("the round trip changed the clip's shape");
    return 0;
}
