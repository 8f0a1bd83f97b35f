#pragma once
// A row of star effects revealed one after another: after Reset, one more star shows every
// `delay` seconds of game time until `ea` are shown, and the row counts as complete one
// `delay` after the last (at once after one `delay` for a row of none). Reset hides the first
// three and starts over; the down-arrow key resets too.
//
//   t = 0        Reset: stars 0..2 hidden
//   t = delay    star 0 shows          ... t = ea * delay   star ea-1 shows
//   t = (ea + 1) * delay               isEnd
//
// starFX must hold at least three objects and at least `ea`; a row asked for more stars than
// it holds is a contract error and counts the missing ones without showing anything.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class starFxController : public engine::Component {
public:
    std::vector<engine::GameObject*> starFX;
    int ea = 0;
    int currentEa = 0;
    float delay = 0;
    float currentDelay = 0;
    bool isEnd = false;
    int idStar = 0;
    // The row created last; none once it is destroyed.
    static inline starFxController* myStarFxController = nullptr;

    void Reset();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HideFirstThree();
};
