#pragma once
// What the ad stand-ins put over the game, drawn by the front end because no real ad SDK does:
// the banner and medium-rectangle strips, the tilted cross-promotion square, the rating dialog
// and, while a full-screen ad shows, its card with a countdown and a close button.
//
// Drawing and tapping share one layout, so a button is pressed exactly where it is drawn. All
// places are the engine's screen pixels (origin bottom-left), scaled from the game's
// 1125-pixel-wide reference layout by the screen's width.
#include <optional>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "frontend/InputEvent.h"

namespace engine {
class AdMediation;
class CrossPromo;
class Engine;
class RatingPrompt;
}  // namespace engine

namespace frontend {

class SceneRenderer;

// The stand-ins an engine has; any may be missing, and a missing one draws nothing.
struct AdServices {
    engine::AdMediation* ads = nullptr;
    engine::CrossPromo* promo = nullptr;
    engine::RatingPrompt* rating = nullptr;

    static AdServices Of(const engine::Engine& engine);
    // A full-screen ad or the rating dialog shows: it takes every tap.
    bool Modal() const;
};

// The card's colours, which a screenshot can look for.
inline constexpr engine::Color32 adCardColor{28, 36, 52, 255};
inline constexpr engine::Color32 adCloseColor{236, 236, 240, 255};

struct AdCardLayout {
    engine::Rect card;
    engine::Rect closeButton;
    engine::Rect countdown;
    engine::Rect creative;
};
AdCardLayout LayOutAdCard(engine::Vec2 screen);

struct RatingDialogLayout {
    engine::Rect panel;
    engine::Rect title;
    engine::Rect message;
    engine::Rect rateButton;
    engine::Rect laterButton;
};
RatingDialogLayout LayOutRatingDialog(engine::Vec2 screen);

// The strips, the square, the dialog and the card, in that order, over what is drawn already.
void DrawAdOverlays(SceneRenderer& renderer, const AdServices& services, engine::Vec2 screen);

// Keeps the game from seeing taps meant for a full-screen ad or the rating dialog. A press
// that starts while one shows belongs to it: the press, its moves and its release are taken
// out, and a release over the same button the press began on presses that button (the card
// itself counts as one: a tap on it is a click on the ad). A press that started before
// reaches the game to its end, so the game never keeps a pointer held down.
class AdTapFilter {
public:
    // The frame's events with the overlay's taken out; the buttons are pressed on the way.
    std::vector<InputEvent> Filter(const std::vector<InputEvent>& events,
                                   const AdServices& services, engine::Vec2 screen);

private:
    enum class Target { None, Card, Close, Rate, Later };
    static Target TargetAt(const AdServices& services, engine::Vec2 screen, engine::Vec2 point);
    static void Press(const AdServices& services, Target target);

    bool captured = false;
    Target pressed = Target::None;
    engine::Vec2 last;
};

// Plays one frame of input as the window does: the overlays' taps are taken out first, so a
// replay, windowed or headless, presses the same ad buttons as the recorded session.
void PlayFrameWithOverlays(engine::Engine& engine, InputFrame frame, AdTapFilter& filter);

}  // namespace frontend
