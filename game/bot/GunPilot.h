#pragma once
// The bot's hand on the canvas: turns the strokes of one pass into one pointer action a frame,
// the way a player moves a gun that hovers above the finger and moves like a trackpad.
//
// A stroke is one touch. The finger goes down where the whole stroke's path fits on the
// screen, slides the gun to the stroke's first point while the hold gate fills, keeps still
// until the gate has passed, then leads the gun along the points and lifts. A fill stroke
// keeps still instead, for as long as the fill should spread. The gun's place is predicted
// from the canvas's own tracker, so the pilot steers the gun and not the finger.
//
// Moving on with the large needle must never look like holding still: the finger moves at
// least `fastFinger` screen pixels a frame, well clear of the fill's stillness tolerance.
#include <cstddef>
#include <vector>

#include "engine/math/Vector.h"
#include "game/bot/StrokePlan.h"
#include "game/drawing/CanvasDriver.h"
#include "game/drawing/GunTracker.h"

namespace bot {

// Canvas pixels to the screen point the canvas's tracker must reach (its mouseOffsetPos) for
// the gun to work on that pixel: the canvas's mapping run backwards.
class CanvasMapping {
public:
    CanvasMapping() = default;
    CanvasMapping(const Penwork::DrawingScene& scene, float offsetX, float offsetY, int width,
                  int height);

    engine::Vec2 ScreenForPixel(engine::Vec2 pixel) const;
    // Screen pixels the gun point travels per canvas pixel.
    float ScreenPerPixel() const { return screenPerPixel; }
    engine::Vec2 ScreenSize() const { return screenSize; }

private:
    engine::Vec2 origin{};  // screen point for pixel (0, 0)
    engine::Vec2 axisX{1, 0}, axisY{0, 1};
    float screenPerPixel = 1;
    engine::Vec2 screenSize{1125, 2436};
};

struct PointerAction {
    enum class Kind { None, Down, Move, Up } kind = Kind::None;
    engine::Vec2 position{};
};

class GunPilot {
public:
    // Canvas pixels the gun moves per frame while painting, and the slowest finger allowed
    // with the large needle.
    float drawSpeed = 10;
    float fastFinger = 9;
    // The finger slides the gun to a stroke's start at up to this many screen pixels a frame.
    float approachSpeed = 60;
    // Touches begin inside this share of the screen height.
    float bandBottom = 0.40f;
    float bandTop = 0.82f;
    int largeNeedle = 20;

    void Start(const PlanPass& pass, const CanvasMapping& mapping);
    // One frame: what the finger does next. `gun` is the canvas's tracker before the frame
    // runs; `gatePassed` tells whether the current touch has got through the hold gate.
    PointerAction Next(const Penwork::GunTracker& gun, bool gatePassed);
    bool Done() const { return stroke >= pass.strokes.size() && phase == Phase::Idle; }

private:
    enum class Phase { Idle, Approach, Gate, Paint, Fill, Lift };
    void BeginStroke(const Penwork::GunTracker& gun);
    engine::Vec2 FingerFor(engine::Vec2 gunScreen) const;
    PointerAction MoveTowards(engine::Vec2 gunScreen, float speed, bool& arrived);

    PlanPass pass;
    CanvasMapping mapping;
    size_t stroke = 0;
    size_t point = 0;
    Phase phase = Phase::Idle;
    int frames = 0;
    // The tracker as anchored by this touch's press.
    Penwork::GunTracker anchored;
    engine::Vec2 finger{};
    engine::Vec2 gunAt{};
};

}  // namespace bot
