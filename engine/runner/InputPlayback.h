#pragma once
// Playing input into an engine: the one path by which the window's pump, a replay and the
// scenario runner's pointer reach the game, so all three see the same frames.
#include <functional>

#include "engine/input/InputEvent.h"

namespace engine {

class Engine;

// Sees a frame's input before the game does and may take events out of it (what a full-screen
// ad covers takes the taps meant for it). Called once a frame, before the events are applied.
using InputFilter = std::function<void(Engine& engine, InputFrame& frame)>;

// Hands the event to the engine: pointer and keys are queued for the next frame, focus and
// pause are sent at once, a screen size goes to the platform (with a safe area of all of it).
void ApplyInput(Engine& engine, const InputEvent& event);

// The frame's events (through the filter, when there is one), then the frame itself.
void PlayFrame(Engine& engine, InputFrame frame, const InputFilter& filter = {});

}  // namespace engine
