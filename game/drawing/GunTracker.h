#pragma once
// Pointer to gun point. The gun moves by the finger's displacement since the touch went down,
// like a trackpad, and stays where it was when the finger lifts; only while no anchor exists
// (after the canvas is enabled) does it jump to the finger. Screen pixels, origin bottom-left.
#include "engine/math/Vector.h"

namespace Penwork {

class GunTracker {
public:
    // True: the gun sits at the finger.
    bool moveToTouch = false;

    // When the canvas is enabled: no anchors, the next touch places the gun at the finger.
    void Enable() {
        prevMousePos = mouseZero = mouseOffsetPos = {};
        resetBrush = true;
    }
    // Focus lost, app paused, or the gun left the screen: the next touch takes no new anchors,
    // so the gun goes to the finger plus the previous drag's finger-to-gun offset.
    void Forget() {
        resetBrush = true;
        mouseOffsetPos = {};
    }
    // A drawing frame has run: the anchors are live again.
    void Engage() { resetBrush = false; }

    // Anchors of a touch that went down this frame.
    void Anchor(bool pressedThisFrame, engine::Vec2 pointer) {
        if (!resetBrush && pressedThisFrame) {
            prevMousePos = mouseOffsetPos;
            mouseZero = pointer;
        }
    }
    // Follows the first touch, when there is one.
    void Follow(int touchCount, engine::Vec2 pointer) {
        if (touchCount <= 0) return;
        mousePos = mouseOffsetPos = pointer;
        if (!moveToTouch && !(prevMousePos == engine::Vec2{})) {
            mouseOffsetPos = prevMousePos + (mousePos - mouseZero);
        }
    }

    engine::Vec2 mousePos{};        // the finger
    engine::Vec2 mouseOffsetPos{};  // the gun point on the screen
    engine::Vec2 prevMousePos{};
    engine::Vec2 mouseZero{};
    bool resetBrush = true;
};

}  // namespace Penwork
