#pragma once
// When holding the gun still turns painting into filling. Only the largest pen fills; every
// fifth frame the finger's travel since a reference point decides: less than 15 screen pixels
// and the gun enters fill mode, then fills after 0.3 s of it. Before a fill starts the
// reference is retaken after every check; once a fill has started it stays, so moving 15
// pixels away from where the fill began ends fill mode.
#include "engine/math/Vector.h"

namespace Penwork {

class FillDecision {
public:
    int penWidthLarge = 20;
    float fillingMovOffset = 15;    // screen pixels
    float fillingHoldTimer = 0.3f;  // seconds of fill mode before the fill starts

    // When the canvas is enabled (and, for the frame counter, on a canvas reset).
    void Enable() {
        currentFillingHold = 0;
        fillingCounter = 0;
        saveFillingPosition = true;
        fillingFrameSkip = 4;
    }
    // Where the finger is when a reference is due.
    void TakeReference(engine::Vec2 pointer) {
        if (!saveFillingPosition) return;
        saveFillingPosition = false;
        prevFillingPosition = pointer;
    }
    // A working frame over the skin. `pinned`: the fill tutorial holds the gun in fill mode.
    void Decide(int penWidth, engine::Vec2 pointer, bool pinned) {
        if (penWidth < penWidthLarge) {
            currentFillingHold = 0;
            forceFilling = false;
            fillingFrameSkip = 4;
            filled = false;
            return;
        }
        if (--fillingFrameSkip >= 0) return;
        fillingFrameSkip = 4;
        float m = engine::Vec2::Distance(prevFillingPosition, pointer);
        if (m < fillingMovOffset || pinned) {
            forceFilling = true;
            if (!filled) saveFillingPosition = true;
        } else {
            forceFilling = false;
            filled = false;
            saveFillingPosition = true;
        }
    }
    // A frame of fill mode: true once the hold time is over and the gun fills.
    bool Hold(float deltaTime) {
        if (currentFillingHold < fillingHoldTimer) {
            currentFillingHold += deltaTime;
            return false;
        }
        fillingCounter += deltaTime;
        return true;
    }
    void Release() {
        currentFillingHold = 0;
        forceFilling = false;
        filled = false;
        saveFillingPosition = true;
    }

    bool saveFillingPosition = true;
    engine::Vec2 prevFillingPosition{};
    int fillingFrameSkip = 4;
    bool forceFilling = false;
    bool filled = false;  // a fill has been started in this fill mode
    float currentFillingHold = 0;
    float fillingCounter = 0;  // seconds spent filling since the canvas was enabled
};

}  // namespace Penwork
