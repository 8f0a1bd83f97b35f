#pragma once
// Turns SDL's events into the engine's input. The mouse is the primary touch (its left
// button); a real finger is one too, the first finger down while nothing else holds the
// pointer (SDL's mouse events made up from touches are ignored, so a tap counts once).
// A second finger while the first holds the pointer is the second touch (pinches); the
// mouse wheel passes as scroll notches.
// Escape and Android's back key are the back key; 1, 2, 3 and the down arrow pass as they are.
// Focus loss and regain reach the engine as focus; minimising, restoring and the app going to
// the background and back as pause.
//
// Events collect until TakeFrame; moves in a row keep only the last, since the engine reads
// one pointer position a frame.
#include <SDL.h>

#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "frontend/Letterbox.h"

namespace frontend {

using engine::InputEvent;
using engine::InputFrame;

class InputPump {
public:
    // Handles one event. Window size changes are not handled here: the window owner reports
    // the new game size with ScreenChanged.
    void Handle(const SDL_Event& event, const PointerMapping& mapping);
    void ScreenChanged(engine::Vec2 size);

    bool quitRequested() const { return quit; }
    // The events since the last call, for the frame about to run.
    std::vector<InputEvent> TakeEvents();

private:
    void Push(const InputEvent& event);
    void Key(const SDL_KeyboardEvent& key);
    void Window(const SDL_WindowEvent& window);

    enum class Holder { None, Mouse, Finger };
    Holder holder = Holder::None;
    SDL_FingerID finger = 0;
    bool secondHeld = false;
    SDL_FingerID secondFinger = 0;
    bool paused = false;
    bool quit = false;
    std::vector<InputEvent> pending;
};

}  // namespace frontend
