/*
 * Feeds hand-built SDL events to the input pump and compares the queue it returns with the exact
 * list of game events expected, order included. Pointer positions pass through a mapping from
 * window points to drawable pixels to the letterboxed game area, whose fitting has its own test.
 * The other cases cover which fingers count, what focus loss and minimising produce, and which
 * keys and wheel turns get through.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "frontend/InputPump.h"
#include "frontend/Letterbox.h"

using engine::Vec2;
using frontend::InputEvent;
using frontend::InputPump;
using frontend::PointerMapping;

namespace {

// A 500 × 500 point window drawn at twice the density: the 1000 × 1000 drawable holds a
// 462 × 1000 game area, centred.
PointerMapping HighDensitySquare() {
    PointerMapping m;
    m.windowWidth = m.windowHeight = 500;
    m.drawableWidth = m.drawableHeight = 1000;
    // The fit gives x 269, y 0, width 462, height 1000, and the expected positions below are
    // worked out from it.
    m.area = frontend::Letterbox{}.Fit(1000, 1000);
    return m;
}

// x and y are window points counted from the top left, as SDL reports them. The default which of 0
// stands for an ordinary mouse, not one that SDL derives from touch.
SDL_Event MouseButtonEvent(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event WindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

}  // namespace

TEST(Letterbox, KeepsTheLayoutShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        SDL_Rect area;
    };
    // The shape is 1125 to 2436. At width 450 the height is 450 * 2436 / 1125 = 974.4, kept as
    // 974, and a 2000 high window leaves (2000 - 974) / 2 = 513 below and above. At height 1000
    // the width is 461.8, rounded to 462, with 269 on either side.
    const Case cases[] = {
        {450, 975, {0, 0, 450, 974}},
        {1000, 1000, {269, 0, 462, 1000}},
        {450, 2000, {0, 513, 450, 974}},
        {1125, 2436, {0, 0, 1125, 2436}},
    };
    for (const Case& c : cases) {
        SDL_Rect r = frontend::Letterbox{}.Fit(c.w, c.h);
        EXPECT_TRUE(SDL_RectEquals(&r, &c.area))
            << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.w << "x" << r.h;
    }
}

TEST(InputPump, MousePositionsBecomeGamePixelsFromTheBottomLeftOfTheGameArea) {
    InputPump pump;
    PointerMapping m = HighDensitySquare();
    // Window point (150, 400) is drawable (300, 800): 31 pixels into the area, 200 above its
    // bottom.
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 150, 400), m);
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONUP, 150, 400), m);
    auto events = pump.TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], InputEvent::Down({31, 200}));
    EXPECT_EQ(events[1], InputEvent::Up());
    // Taking the events empties the queue, so a second call returns none.
    EXPECT_TRUE(pump.TakeEvents().empty());
}

TEST(InputPump, AFingerIsThePrimaryTouchAndTheMouseSdlMakesFromItIsIgnored) {
    InputPump pump;
    PointerMapping m = HighDensitySquare();
    // Finger positions are fractions of the window with y running down. Here x is 500 - 269 = 231
    // and y is 1000 - 250 = 750 in game pixels.
    pump.Handle(Finger(SDL_FINGERDOWN, 5, 0.5f, 0.25f), m);
    // SDL also sends a mouse press for the touch, marked with this id; letting it through would
    // add a second Down to the list.
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 250, 125, SDL_TOUCH_MOUSEID), m);
    // A second finger is the second touch of a pinch: it does not move or lift the pointer,
    // and a third finger is nobody's.
    pump.Handle(Finger(SDL_FINGERDOWN, 6, 0.1f, 0.1f), m);
    pump.Handle(Finger(SDL_FINGERDOWN, 7, 0.9f, 0.9f), m);
    pump.Handle(Finger(SDL_FINGERMOTION, 7, 0.8f, 0.8f), m);
    pump.Handle(Finger(SDL_FINGERUP, 6, 0.1f, 0.1f), m);
    pump.Handle(Finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f), m);
    pump.Handle(Finger(SDL_FINGERUP, 5, 0.5f, 0.5f), m);
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONUP, 250, 250, SDL_TOUCH_MOUSEID), m);
    // Drawable x 100 lies left of the game area, which starts at 269, so the expected point is
    // taken from the mapping itself and this test fixes no number for positions outside the area.
    engine::Vec2 second{m.GameXFromFraction(0.1f), m.GameYFromFraction(0.1f)};
    std::vector<InputEvent> want = {InputEvent::Down({231, 750}), InputEvent::SecondDown(second),
                                    InputEvent::SecondUp(), InputEvent::Move({231, 500}),
                                    InputEvent::Up()};
    EXPECT_EQ(pump.TakeEvents(), want);
}

TEST(InputPump, LosingFocusReleasesAHeldPointerAndMinimisingPausesOnce) {
    InputPump pump;
    PointerMapping m = HighDensitySquare();
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONDOWN, 150, 400), m);
    // The held button is released before the focus change is reported, so the game sees the
    // pointer lifted first. The real button release further down must then add no second Up.
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), m);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), m);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), m);
    pump.Handle(MouseButtonEvent(SDL_MOUSEBUTTONUP, 150, 400), m);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_RESTORED), m);
    pump.Handle(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), m);
    std::vector<InputEvent> want = {InputEvent::Down({31, 200}),    InputEvent::Up(),
                                    InputEvent::FocusChange(false), InputEvent::PauseChange(true),
                                    InputEvent::PauseChange(false), InputEvent::FocusChange(true)};
    EXPECT_EQ(pump.TakeEvents(), want);
}

TEST(InputPump, BackKeysDigitsAndDownReachTheGameOncePerPress) {
    InputPump pump;
    PointerMapping m;
    auto key = [](SDL_Scancode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        return e;
    };
    // Escape and the back key both arrive as Escape, and A yields nothing because the game gets no
    // event for it.
    for (SDL_Scancode code : {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK, SDL_SCANCODE_2,
                              SDL_SCANCODE_DOWN, SDL_SCANCODE_A})
        pump.Handle(key(code), m);
    // A held key comes back with repeat set and must not count as another press.
    pump.Handle(key(SDL_SCANCODE_DOWN, 1), m);
    std::vector<InputEvent> want = {
        InputEvent::KeyPress(engine::Key::Escape), InputEvent::KeyPress(engine::Key::Escape),
        InputEvent::KeyPress(engine::Key::Alpha2), InputEvent::KeyPress(engine::Key::DownArrow)};
    EXPECT_EQ(pump.TakeEvents(), want);
}

TEST(InputPump, WheelNotchesReachTheGameAwayFromTheUserAsPositive) {
    InputPump pump;
    PointerMapping m;
    auto wheel = [](int y, Uint32 direction) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = y;
        e.wheel.direction = direction;
        return e;
    };
    pump.Handle(wheel(2, SDL_MOUSEWHEEL_NORMAL), m);
    // SDL negates the values when the direction is flipped, so 1 here means a turn towards the
    // user and becomes -1.
    pump.Handle(wheel(1, SDL_MOUSEWHEEL_FLIPPED), m);
    // No vertical movement gives no event, not a Scroll of 0.
    pump.Handle(wheel(0, SDL_MOUSEWHEEL_NORMAL), m);
    std::vector<InputEvent> want = {InputEvent::Scroll(2), InputEvent::Scroll(-1)};
    EXPECT_EQ(pump.TakeEvents(), want);
}
