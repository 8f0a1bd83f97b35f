/*
 * Translates SDL events into engine input events and queues them until the frame loop takes them.
 * Handle sorts each event by type, converts positions through the pointer mapping and passes the
 * result to Push, which adds it to one pending list; TakeEvents hands that list over. Who holds
 * the pointer (mouse, finger or none) is kept between calls and decides which presses, moves and
 * releases count, so events have to arrive in SDL's order.
 */
#include "frontend/InputPump.h"

namespace frontend {

namespace {
// Several physical keys share one engine key, such as 1 on the main row and on the keypad; keys
// with no counterpart give nothing and are dropped by Key.
std::optional<engine::Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return engine::Key::Escape;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1:
            return engine::Key::Alpha1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2:
            return engine::Key::Alpha2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3:
            return engine::Key::Alpha3;
        case SDL_SCANCODE_DOWN:
            return engine::Key::DownArrow;
        case SDL_SCANCODE_SPACE:
            return engine::Key::Space;
        case SDL_SCANCODE_RETURN:
            return engine::Key::Return;
        default:
            return std::nullopt;
    }
}
}  // namespace

void InputPump::Push(const InputEvent& event) {
    // Just the newest entry is replaced, so the order around other events holds: Move, Move, Down,
    // Move becomes Move, Down, Move.
    if (event.kind == InputEvent::Kind::PointerMove && !pending.empty() &&
        pending.back().kind == InputEvent::Kind::PointerMove) {
        pending.back() = event;
        return;
    }
    pending.push_back(event);
}

void InputPump::ScreenChanged(engine::Vec2 size) { Push(InputEvent::ScreenSize(size)); }

std::vector<InputEvent> InputPump::TakeEvents() {
    std::vector<InputEvent> out;
    out.swap(pending);
    return out;
}

void InputPump::Handle(const SDL_Event& e, const PointerMapping& m) {
    switch (e.type) {
        case SDL_QUIT:
            quit = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
            // A press while a finger holds the pointer is ignored, and so is its release, as
            // holder is then not Mouse.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                holder != Holder::None)
                break;
            holder = Holder::Mouse;
            Push(InputEvent::Down({m.GameXFromWindow(static_cast<float>(e.button.x)),
                                   m.GameYFromWindow(static_cast<float>(e.button.y))}));
            break;
        case SDL_MOUSEMOTION:
            // With no button down moves still pass, as hovering; a finger holding the pointer
            // shuts them out.
            if (e.motion.which == SDL_TOUCH_MOUSEID || holder == Holder::Finger) break;
            Push(InputEvent::Move({m.GameXFromWindow(static_cast<float>(e.motion.x)),
                                   m.GameYFromWindow(static_cast<float>(e.motion.y))}));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                holder != Holder::Mouse)
                break;
            holder = Holder::None;
            Push(InputEvent::Up());
            break;
        case SDL_MOUSEWHEEL: {
            float notches = static_cast<float>(e.wheel.y);
            // A flipped wheel reports the opposite sign, so -2 becomes 2 here and both settings
            // scroll alike.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches != 0) Push(InputEvent::Scroll(notches));
            break;
        }
        case SDL_FINGERDOWN:
            // A second touch can join a finger but not the mouse. With the mouse holding, or two
            // fingers already down, a further finger falls through to the holder test below and is
            // dropped.
            if (holder == Holder::Finger && !secondHeld && e.tfinger.fingerId != finger) {
                secondHeld = true;
                secondFinger = e.tfinger.fingerId;
                Push(InputEvent::SecondDown(
                    {m.GameXFromFraction(e.tfinger.x), m.GameYFromFraction(e.tfinger.y)}));
                break;
            }
            if (holder != Holder::None) break;
            holder = Holder::Finger;
            finger = e.tfinger.fingerId;
            Push(InputEvent::Down(
                {m.GameXFromFraction(e.tfinger.x), m.GameYFromFraction(e.tfinger.y)}));
            break;
        case SDL_FINGERMOTION:
            if (secondHeld && e.tfinger.fingerId == secondFinger) {
                Push(InputEvent::SecondMove(
                    {m.GameXFromFraction(e.tfinger.x), m.GameYFromFraction(e.tfinger.y)}));
                break;
            }
            if (holder != Holder::Finger || e.tfinger.fingerId != finger) break;
            Push(InputEvent::Move(
                {m.GameXFromFraction(e.tfinger.x), m.GameYFromFraction(e.tfinger.y)}));
            break;
        case SDL_FINGERUP:
            if (secondHeld && e.tfinger.fingerId == secondFinger) {
                secondHeld = false;
                Push(InputEvent::SecondUp());
                break;
            }
            if (holder != Holder::Finger || e.tfinger.fingerId != finger) break;
            // The second finger stays the second when the first one lifts; the next finger to land
            // becomes the new first.
            holder = Holder::None;
            Push(InputEvent::Up());
            break;
        case SDL_KEYDOWN:
            Key(e.key);
            break;
        case SDL_WINDOWEVENT:
            Window(e.window);
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            // The flag is set inside the call. Minimising and going to the background share it, so
            // when both happen the engine gets one pause.
            if (!paused) Push(InputEvent::PauseChange(paused = true));
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (paused) Push(InputEvent::PauseChange(paused = false));
            break;
        default:
            break;
    }
}

void InputPump::Key(const SDL_KeyboardEvent& key) {
    if (key.repeat) return;
    if (auto k = KeyOf(key.keysym.scancode)) Push(InputEvent::KeyPress(*k));
}

void InputPump::Window(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            Push(InputEvent::FocusChange(true));
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A press held while the window loses focus never sees its release.
            if (holder != Holder::None) {
                // Clearing the holder makes a release that does arrive later count for nothing, so
                // the engine gets a single Up.
                holder = Holder::None;
                Push(InputEvent::Up());
            }
            if (secondHeld) {
                secondHeld = false;
                Push(InputEvent::SecondUp());
            }
            Push(InputEvent::FocusChange(false));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            if (!paused) Push(InputEvent::PauseChange(paused = true));
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            if (paused) Push(InputEvent::PauseChange(paused = false));
            break;
        default:
            break;
    }
}

}  // namespace frontend
