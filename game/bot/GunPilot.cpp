/*
 * Steers the gun through one pass of strokes by handing out a single finger action per frame.
 * Start loads the pass, then Next is called once a frame and walks each stroke through pressing,
 * approach, gate, painting or filling, and lifting. BeginStroke plays the press on a copy of the
 * canvas's tracker; from then on the pilot keeps its own prediction of the gun and converts it to
 * a finger position with FingerFor. CanvasMapping supplies the screen points for canvas pixels.
 */
#include "game/bot/GunPilot.h"

#include <algorithm>
#include <cmath>

namespace bot {

using engine::Vec2;
using engine::Vec3;

namespace {

// Frames of stillness a fill needs before it starts: the fill's decision comes every fifth
// frame, then 0.3 s of fill mode, with a little to spare.
constexpr int fillStartFrames = 5 + 18 + 6;
// A touch that has not got through the hold gate by then never will (it began off the band).
constexpr int gateGiveUpFrames = 150;

}  // namespace

CanvasMapping::CanvasMapping(const Penwork::DrawingScene& scene, float offsetX, float offsetY,
                             int width, int height)
    : screenSize(scene.screenSize) {
    const Penwork::CanvasTransform& c = scene.canvas;
    auto forward = [&](Vec2 p) {
        float unit = c.spriteWidth / static_cast<float>(width);
        Vec2 d{
            c.position.x + (p.x - static_cast<float>(width) * 0.5f) * unit,
            c.position.y + (p.y - static_cast<float>(height) * 0.5f) * unit * c.scaleY / c.scaleX};
        Vec2 g = d * c.scaleX;
        return scene.worldToScreen(Vec3(g.x - offsetX, g.y - offsetY, 0));
    };
    // Without a projection the default axes stay, one screen pixel per canvas pixel, and only the
    // screen size is taken from the scene.
    if (!scene.worldToScreen) return;
    // The mapping is taken to be linear, so three sampled points fix it and later lookups need no
    // projection.
    origin = forward({0, 0});
    axisX = forward({1, 0}) - origin;
    axisY = forward({0, 1}) - origin;
    screenPerPixel = std::max(1.0e-3f, axisX.Length());
}

Vec2 CanvasMapping::ScreenForPixel(Vec2 pixel) const {
    return origin + axisX * pixel.x + axisY * pixel.y;
}

void GunPilot::Start(const PlanPass& next, const CanvasMapping& map) {
    pass = next;
    mapping = map;
    stroke = 0;
    point = 0;
    phase = Phase::Idle;
    frames = 0;
}

Vec2 GunPilot::FingerFor(Vec2 gunScreen) const {
    if (anchored.moveToTouch || anchored.prevMousePos == Vec2{}) return gunScreen;
    // The offset between finger and gun stays the same through a touch, so moving the finger by
    // some amount moves the gun by as much.
    return gunScreen - anchored.prevMousePos + anchored.mouseZero;
}

void GunPilot::BeginStroke(const Penwork::GunTracker& gun) {
    const PlanStroke& s = pass.strokes[stroke];
    const Vec2 size = mapping.ScreenSize();
    // Where the finger goes down: the gun's whole way, from where it stands now through the
    // stroke, centred on the screen, with the press itself inside the band.
    Vec2 lo = gun.mouseOffsetPos, hi = gun.mouseOffsetPos;
    for (Vec2 p : s.points) {
        Vec2 q = mapping.ScreenForPixel(p);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y)};
    }
    Vec2 centre{size.x * 0.5f, size.y * 0.6f};
    // Shifts the press so that the middle of the path lands on the centre. With the gun at x =
    // 300, a path from 300 to 500 and the centre at 562.5, the finger goes down at 462.5 and
    // travels to 662.5.
    Vec2 down = centre - ((lo + hi) * 0.5f - gun.mouseOffsetPos);
    if (gun.resetBrush) down = centre;
    down.x = std::clamp(down.x, 8.0f, size.x - 8.0f);
    down.y = std::clamp(down.y, bandBottom * size.y, bandTop * size.y);
    anchored = gun;
    anchored.Anchor(true, down);
    anchored.Follow(1, down);
    finger = down;
    gunAt = mapping.ScreenForPixel(s.points.front());
    point = 0;
    frames = 0;
    phase = Phase::Approach;
}

PointerAction GunPilot::MoveTowards(Vec2 gunScreen, float speed, bool& arrived) {
    Vec2 target = FingerFor(gunScreen);
    Vec2 delta = target - finger;
    float length = delta.Length();
    arrived = length <= speed;
    finger = arrived ? target : finger + delta * (speed / length);
    return {PointerAction::Kind::Move, finger};
}

PointerAction GunPilot::Next(const Penwork::GunTracker& gun, bool gatePassed) {
    ++frames;
    switch (phase) {
        case Phase::Idle:
            if (stroke >= pass.strokes.size()) return {};
            // BeginStroke reads the first point, so an empty stroke must be passed over here; it
            // costs one idle frame.
            if (pass.strokes[stroke].points.empty()) {
                ++stroke;
                return {};
            }
            BeginStroke(gun);
            return {PointerAction::Kind::Down, finger};
        case Phase::Approach: {
            bool arrived = false;
            PointerAction move = MoveTowards(gunAt, approachSpeed, arrived);
            if (arrived) phase = Phase::Gate;
            return move;
        }
        case Phase::Gate: {
            const PlanStroke& s = pass.strokes[stroke];
            if (!gatePassed) {
                // frames has counted since the press, so the approach is part of this limit.
                if (frames > gateGiveUpFrames) phase = Phase::Lift;
                return {};
            }
            frames = 0;
            phase = s.fill ? Phase::Fill : (s.points.size() > 1 ? Phase::Paint : Phase::Lift);
            return Next(gun, gatePassed);
        }
        case Phase::Fill: {
            const float seconds = pass.strokes[stroke].fillSeconds;
            // A fill of 0.5 s waits until frame 29 + 30 = 59 after the gate.
            if (frames < fillStartFrames + static_cast<int>(std::ceil(seconds * 60.0f))) return {};
            phase = Phase::Lift;
            return Next(gun, gatePassed);
        }
        case Phase::Paint: {
            const PlanStroke& s = pass.strokes[stroke];
            float speed = drawSpeed * mapping.ScreenPerPixel();
            // At 0.5 screen pixels per canvas pixel the default drawSpeed gives 5, which is raised
            // to 9 for the large needle.
            if (pass.width >= largeNeedle) speed = std::max(speed, fastFinger);
            // The gun visits every corner of the stroke, so no frame's segment cuts across one.
            float budget = speed;
            while (budget > 0 && point + 1 < s.points.size()) {
                Vec2 corner = mapping.ScreenForPixel(s.points[point + 1]);
                float left = Vec2::Distance(gunAt, corner);
                if (left <= budget) {
                    gunAt = corner;
                    budget -= left;
                    ++point;
                    // What is left of the budget is dropped at a corner: with 10 a frame and a
                    // corner 25 away, the gun moves 10, 10 and 5.
                    break;
                }
                gunAt = gunAt + (corner - gunAt) * (budget / left);
                budget = 0;
            }
            finger = FingerFor(gunAt);
            if (point + 1 >= s.points.size()) phase = Phase::Lift;
            return {PointerAction::Kind::Move, finger};
        }
        case Phase::Lift:
            phase = Phase::Idle;
            ++stroke;
            return {PointerAction::Kind::Up, finger};
    }
    return {};
}

}  // namespace bot
