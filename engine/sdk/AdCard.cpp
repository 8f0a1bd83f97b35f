/*
 * Decides what a tap on a full-screen ad or the rating dialog means and keeps that input from the
 * game. The layout functions turn the screen size into rectangles, and TargetAt tests a point
 * against the same rectangles. Filter follows a press from down to up across calls, so one filter
 * object must live across frames, and it calls Press only at the release.
 */
#include "engine/sdk/AdCard.h"

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/RatingPrompt.h"

namespace engine {

namespace {

// Pixels per reference pixel: the game's layout is 1125 pixels wide.
float UnitOf(Vec2 screen) { return screen.x / AdMediation::referenceWidth; }

}  // namespace

AdServices AdServices::Of(const Engine& engine) {
    return {engine.Find<AdMediation>(), engine.Find<CrossPromo>(), engine.Find<RatingPrompt>()};
}

bool AdServices::Modal() const { return (ads && ads->Showing()) || (rating && rating->Dialog()); }

// On a screen 1125 wide and 2000 high the unit is 1, so the close button's corner is at (925,
// 1800). Sizes follow the width alone; only the creative's height and vertical place follow the
// screen's height.
AdCardLayout LayOutAdCard(Vec2 screen) {
    float u = UnitOf(screen), margin = 60 * u, button = 140 * u;
    AdCardLayout l;
    l.card = {0, 0, screen.x, screen.y};
    l.closeButton = {screen.x - margin - button, screen.y - margin - button, button, button};
    l.countdown = {margin, screen.y - margin - button, 460 * u, button};
    l.creative = {90 * u, screen.y * 0.3f, screen.x - 180 * u, screen.y * 0.4f};
    return l;
}

RatingDialogLayout LayOutRatingDialog(Vec2 screen) {
    float u = UnitOf(screen), pad = 40 * u, button = 130 * u;
    RatingDialogLayout l;
    float w = 900 * u, h = 640 * u;
    l.panel = {(screen.x - w) / 2, (screen.y - h) / 2, w, h};
    l.title = {l.panel.x + pad, l.panel.yMax() - pad - 120 * u, w - 2 * pad, 120 * u};
    l.message = {l.panel.x + pad, l.title.y - 200 * u, w - 2 * pad, 200 * u};
    // Three pads share the width with two equal buttons: at unit 1, (900 - 120) / 2 = 390.
    float bw = (w - 3 * pad) / 2;
    l.laterButton = {l.panel.x + pad, l.panel.y + pad, bw, button};
    l.rateButton = {l.panel.x + 2 * pad + bw, l.panel.y + pad, bw, button};
    return l;
}

// The ad is tested first and hides the dialog from taps. Until closing is allowed, a tap on the
// close button's place counts as a tap on the card.
AdTapFilter::Target AdTapFilter::TargetAt(const AdServices& s, Vec2 screen, Vec2 point) {
    if (s.ads && s.ads->Showing()) {
        if (s.ads->Showing()->closeAllowed && LayOutAdCard(screen).closeButton.Contains(point))
            return Target::Close;
        return Target::Card;
    }
    if (s.rating && s.rating->Dialog()) {
        RatingDialogLayout l = LayOutRatingDialog(screen);
        if (l.rateButton.Contains(point)) return Target::Rate;
        if (l.laterButton.Contains(point)) return Target::Later;
    }
    return Target::None;
}

void AdTapFilter::Press(const AdServices& s, Target target) {
    switch (target) {
        case Target::Close:
            if (s.ads) s.ads->CloseShowingAd();
            break;
        case Target::Card:
            if (s.ads) s.ads->ClickShowingAd();
            break;
        case Target::Rate:
            if (s.rating) s.rating->PressRate();
            break;
        case Target::Later:
            if (s.rating) s.rating->PressLater();
            break;
        case Target::None:
            break;
    }
}

std::vector<InputEvent> AdTapFilter::Filter(const std::vector<InputEvent>& events,
                                            const AdServices& services, Vec2 screen) {
    using Kind = InputEvent::Kind;
    std::vector<InputEvent> out;
    out.reserve(events.size());
    for (const InputEvent& e : events) {
        // A size change inside the batch applies to the pointer events after it.
        if (e.kind == Kind::Screen) screen = e.position;
        bool pointer = e.kind == Kind::PointerDown || e.kind == Kind::PointerMove ||
                       e.kind == Kind::PointerUp;
        if (e.kind == Kind::Key && services.Modal()) continue;
        if (!pointer) {
            out.push_back(e);
            continue;
        }
        if (e.kind == Kind::PointerDown && services.Modal()) {
            // Captured even when no button was hit, so a press beside the dialog's buttons is
            // withheld to its end too.
            captured = true;
            last = e.position;
            pressed = TargetAt(services, screen, e.position);
            continue;
        }
        if (!captured) {
            out.push_back(e);
            continue;
        }
        if (e.kind == Kind::PointerMove) {
            // The release is judged at this last place, not at the up event's own position.
            last = e.position;
            continue;
        }
        if (e.kind == Kind::PointerUp) {
            // What shows may have changed while the pointer was held (the countdown ran out,
            // the ad closed itself): the release presses only what is still under it.
            if (services.Modal() && TargetAt(services, screen, last) == pressed)
                Press(services, pressed);
            captured = false;
            pressed = Target::None;
        }
    }
    return out;
}

// The services are looked up on every call, so none is held between frames.
void AdTapFilter::operator()(Engine& engine, InputFrame& frame) {
    frame.events = Filter(frame.events, AdServices::Of(engine), engine.platform().screenSize);
}

}  // namespace engine
