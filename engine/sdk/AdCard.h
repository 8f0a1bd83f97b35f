#pragma once
// Where the ad stand-ins' overlays sit and what a tap on them does: the full-screen card with
// its close button and the rating dialog with its two buttons. The front end draws from the
// same layout (frontend/AdOverlay.h), so a button is pressed exactly where it is drawn; the
// window, a replay and the scenario runner all take the overlays' taps out through one
// AdTapFilter, so a script presses the close button as a finger in the window would.
//
// All places are the engine's screen pixels (origin bottom-left), scaled from the game's
// 1125-pixel-wide reference layout by the screen's width.
#include <optional>
#include <vector>

#include "engine/input/InputEvent.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

class AdMediation;
class CrossPromo;
class Engine;
class RatingPrompt;

// The stand-ins an engine has; any may be missing, and a missing one shows nothing.
struct AdServices {
    AdMediation* ads = nullptr;
    CrossPromo* promo = nullptr;
    RatingPrompt* rating = nullptr;

    static AdServices Of(const Engine& engine);
    // A full-screen ad or the rating dialog shows: it takes every tap.
    bool Modal() const;
};

// The card's colours, which a screenshot can look for.
inline constexpr Color32 adCardColor{28, 36, 52, 255};
inline constexpr Color32 adCloseColor{236, 236, 240, 255};

struct AdCardLayout {
    Rect card;
    Rect closeButton;
    Rect countdown;
    Rect creative;
};
AdCardLayout LayOutAdCard(Vec2 screen);

struct RatingDialogLayout {
    Rect panel;
    Rect title;
    Rect message;
    Rect rateButton;
    Rect laterButton;
};
RatingDialogLayout LayOutRatingDialog(Vec2 screen);

// Keeps the game from seeing taps meant for a full-screen ad or the rating dialog. A press
// that starts while one shows belongs to it: the press, its moves and its release are taken
// out, and a release over the same button the press began on presses that button (the card
// itself counts as one: a tap on it is a click on the ad). A press that started before
// reaches the game to its end, so the game never keeps a pointer held down. The back key
// belongs to what covers the game too, as a phone's would.
class AdTapFilter {
public:
    // The frame's events with the overlay's taken out; the buttons are pressed on the way.
    std::vector<InputEvent> Filter(const std::vector<InputEvent>& events,
                                   const AdServices& services, Vec2 screen);

    // Filters one frame of the engine's input in place, as PlayFrame's filter.
    void operator()(Engine& engine, InputFrame& frame);

private:
    enum class Target { None, Card, Close, Rate, Later };
    static Target TargetAt(const AdServices& services, Vec2 screen, Vec2 point);
    static void Press(const AdServices& services, Target target);

    bool captured = false;
    Target pressed = Target::None;
    Vec2 last;
};

}  // namespace engine
