/*
 * Paints the ad strips, promotion square, rating dialog and full-screen card from the current
 * state of the services, keeping none of its own between calls. DrawAdOverlays works out one scale
 * from the screen's width and hands it to a helper for each overlay. Later fills cover earlier
 * ones, so the order of the calls decides what ends up on top. Rectangles have y up: a larger y is
 * higher on the screen.
 */
#include "frontend/AdOverlay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/core/Platform.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/RatingPrompt.h"
#include "frontend/SceneRenderer.h"

namespace frontend {

using engine::Color;
using engine::Rect;
using engine::Vec2;
using engine::AdCardLayout;
using engine::RatingDialogLayout;

namespace {

// Pixels per reference pixel: the game's layout is 1125 pixels wide.
float UnitOf(Vec2 screen) { return screen.x / engine::AdMediation::referenceWidth; }

// Channels are given as 0 to 255 and divided down to 0 to 1; alpha is already a share and passes
// unchanged.
Color Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255, static_cast<float>(g) / 255, static_cast<float>(b) / 255,
            a};
}

const Color creativeColor = Rgb(52, 66, 92);
const Color mutedText = Rgb(170, 180, 198);
const Color stripCreative = Rgb(58, 60, 72);
const Color dialogPanel = Rgb(248, 246, 242);
const Color dialogText = Rgb(40, 40, 48);
const Color laterColor = Rgb(214, 214, 220);
const Color rateColor = Rgb(206, 82, 58);
const Color promoColor = Rgb(245, 158, 66);

// Rounds to whole pixels but never below 1, so text in a tiny window still has a valid size. On a
// screen 562.5 pixels wide the unit is 0.5, and a 40-unit text becomes 20 pixels.
int Px(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// Takes the margin off all four sides. A margin of more than half the width or height leaves a
// size of 0 instead of a negative one.
Rect Inset(const Rect& r, float by) {
    return {r.x + by, r.y + by, std::max(0.0f, r.width - 2 * by),
            std::max(0.0f, r.height - 2 * by)};
}

Rect Scaled(const Rect& r, float u) { return {r.x * u, r.y * u, r.width * u, r.height * u}; }

// Seconds are rounded up, so 0.2 s left still reads as 1. A rewarded ad's text follows
// rewardGranted, not the clock, and is never empty. For other formats the text is empty once the
// time is up, which DrawCard takes as a sign to leave out the countdown box.
std::string Countdown(const engine::AdMediation::ShowingAd& ad) {
    int seconds = static_cast<int>(std::ceil(std::max(0.0f, ad.secondsLeft)));
    if (ad.format == engine::AdFormat::Rewarded)
        return ad.rewardGranted ? "Reward granted"
                                : "Reward in " + std::to_string(seconds) + " s";
    return seconds > 0 ? "Ends in " + std::to_string(seconds) + " s" : "";
}

// The areas of both strips come in reference pixels and are scaled to the screen here. A strip
// that is absent or not visible is skipped on its own, without affecting the other.
void DrawStrips(SceneRenderer& r, const engine::AdMediation& ads, float u) {
    if (const auto& banner = ads.Banner(); banner && banner->visible) {
        Rect area = Scaled(banner->area, u);
        // A background colour that cannot be parsed falls back to black.
        r.FillRect(area, Color::FromHex(banner->backgroundColor).value_or(Color::Black()));
        // The creative keeps a banner's 320 x 50 shape inside the strip.
        float h = area.height * 0.8f, w = std::min(area.width, h * 320 / 50);
        // Centred both ways. A strip of 1125 x 168 pixels gets a creative 134.4 high and 860.16
        // wide, with 132.42 left free on either side.
        Rect creative{area.x + (area.width - w) / 2, area.y + (area.height - h) / 2, w, h};
        r.FillRect(creative, stripCreative);
        r.DrawText(std::string("Sample banner ad, ") +
                       engine::AdMediation::PersonalisationText(ads.HasUserConsent()),
                   Px(40 * u), creative, Color::White());
    }
    if (const auto& mrec = ads.MRec(); mrec && mrec->visible) {
        Rect area = Scaled(mrec->area, u);
        r.FillRect(area, Color::Black());
        // Leaves a black frame of 8 reference pixels around the creative.
        Rect creative = Inset(area, 8 * u);
        r.FillRect(creative, stripCreative);
        r.DrawText(std::string("Sample ad\nMedium rectangle\n") +
                       engine::AdMediation::PersonalisationText(ads.HasUserConsent()),
                   Px(56 * u), creative, Color::White(), Px(creative.width));
    }
}

void DrawPromo(SceneRenderer& r, const engine::CrossPromo& promo, Vec2 screen, float u) {
    const auto& view = promo.State();
    if (!promo.IsInitialized() || !view.visible) return;
    // Computed from the screen size, so unlike the strips' areas it is not multiplied by u.
    Rect area = promo.ScreenArea(screen);
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(area.width > 0) || !(area.height > 0)) return;
    Vec2 centre{area.x + area.width / 2, area.y + area.height / 2};
    float turn = view.rotationDegrees * engine::mathf::Deg2Rad;
    float cs = std::cos(turn), sn = std::sin(turn);
    // Turns a box's corners about the centre of the whole square, not the box's own, so both quads
    // share one pivot. At 90 degrees a corner offset of (10, 0) becomes (0, 10), which is
    // counterclockwise with y up.
    auto turned = [&](const Rect& box) {
        std::array<Vec2, 4> c{Vec2{box.x, box.y}, Vec2{box.xMax(), box.y},
                              Vec2{box.xMax(), box.yMax()}, Vec2{box.x, box.yMax()}};
        for (Vec2& p : c) {
            Vec2 o{p.x - centre.x, p.y - centre.y};
            p = {centre.x + o.x * cs - o.y * sn, centre.y + o.x * sn + o.y * cs};
        }
        return c;
    };
    r.FillQuad(turned(area), promoColor);
    // The white quad is smaller by 6% of the width on each side, which leaves the first quad
    // showing as a border.
    r.FillQuad(turned(Inset(area, area.width * 0.06f)), Color::White());
    // The text is placed by the unturned area and takes its angle separately, in degrees.
    r.DrawText("Sample\nmore games", Px(52 * u), area, dialogText, Px(area.width * 0.8f),
               view.rotationDegrees);
}

void DrawRating(SceneRenderer& r, const engine::RatingPromptTexts& texts, Vec2 screen, float u) {
    RatingDialogLayout l = LayOutRatingDialog(screen);
    // The game shows through, dimmed, to say it waits for the dialog.
    r.FillRect({0, 0, screen.x, screen.y}, Color{0, 0, 0, 0.6f});
    r.FillRect(l.panel, dialogPanel);
    r.DrawText(texts.title, Px(60 * u), l.title, dialogText, Px(l.title.width));
    r.DrawText(texts.message, Px(44 * u), l.message, dialogText, Px(l.message.width));
    r.FillRect(l.laterButton, laterColor);
    r.DrawText(texts.laterButton, Px(48 * u), l.laterButton, dialogText);
    r.FillRect(l.rateButton, rateColor);
    r.DrawText(texts.rateButton, Px(48 * u), l.rateButton, Color::White());
}

void DrawCard(SceneRenderer& r, const engine::AdMediation::ShowingAd& ad, Vec2 screen, float u) {
    AdCardLayout l = LayOutAdCard(screen);
    r.FillRect(l.card, Color::From32(engine::adCardColor));
    r.FillRect(l.creative, creativeColor);
    // The creative is split by height: the top half for the title, the quarter below it for the
    // format and the bottom quarter for the tap line. At a height of 400 these start at 200, 100
    // and 0 above its lower edge.
    Rect upper{l.creative.x, l.creative.y + l.creative.height / 2, l.creative.width,
               l.creative.height / 2};
    Rect lower{l.creative.x, l.creative.y + l.creative.height / 4, l.creative.width,
               l.creative.height / 4};
    Rect foot{l.creative.x, l.creative.y, l.creative.width, l.creative.height / 4};
    r.DrawText("Sample ad", Px(120 * u), upper, Color::White());
    r.DrawText(ad.format == engine::AdFormat::Rewarded ? "Rewarded" : "Interstitial",
               Px(64 * u), lower, mutedText);
    r.DrawText(std::string("Tap to visit the advertiser\n") +
                   (ad.personalised ? "Personalised for you" : "Not personalised"),
               Px(40 * u), foot, mutedText, Px(foot.width));
    if (std::string left = Countdown(ad); !left.empty()) {
        r.FillRect(l.countdown, creativeColor);
        r.DrawText(left, Px(44 * u), l.countdown, Color::White());
    }
    // Until closing is allowed, no button is drawn at all.
    if (ad.closeAllowed) {
        r.FillRect(l.closeButton, Color::From32(engine::adCloseColor));
        r.DrawText("X", Px(72 * u), l.closeButton, Color::From32(engine::adCardColor));
    }
}

}  // namespace

void DrawAdOverlays(SceneRenderer& renderer, const AdServices& services, Vec2 screen) {
    // With no usable size the scale would be zero or NaN, so nothing is drawn.
    if (!(screen.x > 0) || !(screen.y > 0)) return;
    float u = UnitOf(screen);
    if (services.ads) DrawStrips(renderer, *services.ads, u);
    if (services.promo) DrawPromo(renderer, *services.promo, screen, u);
    if (services.rating && services.rating->Dialog())
        DrawRating(renderer, *services.rating->Dialog(), screen, u);
    // The card covers everything, the rating dialog too, as a full-screen ad does.
    if (services.ads && services.ads->Showing())
        DrawCard(renderer, *services.ads->Showing(), screen, u);
}

}  // namespace frontend
