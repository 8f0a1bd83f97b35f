#pragma once
// Every touch is held still for a moment, with a bar filling under the gun, before the gun
// paints or fills. Only a release starts the wait again.
namespace Penwork {

class HoldGate {
public:
    float holdWait = 0.75f;

    // One working frame: false while the touch is still being held in (the frame ends there),
    // with the bar's value; true once the wait is over.
    bool Pass(float deltaTime, float& barValue) {
        if (currentHoldWait < holdWait) {
            barValue = currentHoldWait / holdWait;
            currentHoldWait += deltaTime;
            return false;
        }
        return true;
    }
    void Release() { currentHoldWait = 0; }

    float currentHoldWait = 0;
};

}  // namespace Penwork
