#pragma once
// The drawing screen's zoom: the skin drawn 1 to 3 times larger about the fingers, and panned,
// without changing what the canvas paints. It is a similarity of the world, T(x) = zoom * x +
// offset, applied to the skin's group; the canvas works in the unzoomed frame (T⁻¹ of what
// the camera sees), so every rule measured on the layers (dabs, the mask, the fill) is the
// same at every zoom, and every rule measured on the screen (the gun's height above the finger,
// the trackpad, the screen band, the fill's movement tolerance) is too.
//
// Gestures, fed once a frame:
//   - the mouse wheel zooms about the pointer, by `wheelStep` a notch;
//   - two fingers pinch: the distance between them scales, their midpoint pans; the skin
//     point under the midpoint stays under it;
//   - a double tap on the skin band returns to 1x.
// The zoomed skin always covers the area it covers at 1x (`bounds`), so it cannot be panned
// away.
#include <algorithm>
#include <cmath>

#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace Penwork {

class SkinZoom {
public:
    static constexpr float MinZoom = 1;
    static constexpr float MaxZoom = 3;
    // Zoom of one wheel notch.
    float wheelStep = 1.25f;
    // A double tap: two short taps close in time and place.
    float tapSeconds = 0.3f;
    float doubleTapSeconds = 0.4f;
    float tapSlop = 40;  // screen pixels

    // The area (world units) the skin covers at 1x.
    void SetBounds(engine::Rect area) {
        bounds = area;
        Clamp();
    }
    float zoom() const { return scale; }
    engine::Vec2 offset() const { return shift; }
    bool zoomed() const { return scale > MinZoom; }

    engine::Vec2 ToWorld(engine::Vec2 unzoomed) const { return unzoomed * scale + shift; }
    engine::Vec2 FromWorld(engine::Vec2 world) const { return (world - shift) / scale; }

    void Reset() {
        scale = MinZoom;
        shift = {};
    }

    // Zooms by `factor`, keeping the skin point under the world point `at` where it is.
    void ZoomAbout(engine::Vec2 at, float factor) { MoveTo(FromWorld(at), at, scale * factor); }

    // Two fingers went from (a0, b0) to (a1, b1), world units.
    void Pinch(engine::Vec2 a0, engine::Vec2 b0, engine::Vec2 a1, engine::Vec2 b1) {
        float before = (a0 - b0).Length();
        float after = (a1 - b1).Length();
        float factor = before > 1e-4f && after > 1e-4f ? after / before : 1.0f;
        MoveTo(FromWorld((a0 + b0) * 0.5f), (a1 + b1) * 0.5f, scale * factor);
    }

    // A tap ended: returns true (and resets) when it completes a double tap. `seconds` is the
    // tap's length, `at` where it went down and `now` the clock.
    bool Tapped(engine::Vec2 at, float seconds, double now) {
        if (seconds > tapSeconds) {
            lastTap = -1;
            return false;
        }
        bool second = lastTap >= 0 && now - lastTap <= doubleTapSeconds &&
                      (at - lastTapAt).Length() <= tapSlop * 2;
        if (second) {
            lastTap = -1;
            Reset();
            return true;
        }
        lastTap = now;
        lastTapAt = at;
        return false;
    }

private:
    // Puts the unzoomed point `skin` under the world point `at` at zoom `to`.
    void MoveTo(engine::Vec2 skin, engine::Vec2 at, float to) {
        if (!(to == to)) return;
        scale = std::clamp(to, MinZoom, MaxZoom);
        shift = at - skin * scale;
        Clamp();
    }
    // The zoomed bounds must contain the unzoomed ones: per axis the offset lies in
    // [(1 - zoom) * max, (1 - zoom) * min].
    void Clamp() {
        float grow = 1 - scale;
        shift.x = std::clamp(shift.x, grow * bounds.xMax(), grow * bounds.x);
        shift.y = std::clamp(shift.y, grow * bounds.yMax(), grow * bounds.y);
    }

    engine::Rect bounds{};
    float scale = MinZoom;
    engine::Vec2 shift{};
    double lastTap = -1;
    engine::Vec2 lastTapAt{};
};

}  // namespace Penwork
