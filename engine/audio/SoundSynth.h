#pragma once
// Renders a SoundRecipe to a clip. Deterministic: the same recipe gives the same samples on
// every run, so the build's sounds only change when a recipe does.
//
// Each layer renders its notes into a buffer of its own, is filtered, and is mixed into the
// output at its gain and pan. In a loop, a note that rings past the end wraps onto the start
// and filters run round the loop twice so that their state at the seam is the state of a loop
// already playing: the last sample leads into the first as any sample leads into the next.
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundRecipe.h"

namespace engine {

class SoundSynth {
public:
    static AudioClip Render(const SoundRecipe& recipe);
    // Frames the rendered clip will have.
    static int FrameCount(const SoundRecipe& recipe);
};

}  // namespace engine
