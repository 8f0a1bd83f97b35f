/*
 * Counts a delay down by the frame's game time and switches on one star when it runs out, with one
 * further delay before the row is marked complete. Awake publishes this component through a static
 * pointer, and OnDestroy clears that pointer only while it still points here, so a newer row stays
 * published.
 */
#include "game/results/starFxController.h"

#include "engine/core/Contract.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"

void starFxController::Awake() { myStarFxController = this; }

void starFxController::Start() { Reset(); }

void starFxController::OnDestroy() {
    if (myStarFxController == this) myStarFxController = nullptr;
}

void starFxController::HideFirstThree() {
    for (size_t i = 0; i < 3 && i < starFX.size(); ++i)
        if (starFX[i]) starFX[i]->SetActive(false);
}

void starFxController::Reset() {
    HideFirstThree();
    currentEa = 0;
    isEnd = false;
    currentDelay = delay;
    HideFirstThree();
}

void starFxController::Update() {
    if (!isEnd) {
        currentDelay -= GetEngine().time().deltaTime;
        if (currentDelay <= 0) {
            if (currentEa == ea) {
                isEnd = true;
                currentEa = 0;
                currentDelay = delay;
            } else {
                // The delay restarts from its full value and drops any overshoot, so a long frame
                // reveals one star at most.
                currentDelay = delay;
                const size_t i = static_cast<size_t>(currentEa);
                if (VR_ASSERT(i < starFX.size(), "the star row holds as many stars as it reveals") &&
                    starFX[i])
                    starFX[i]->SetActive(true);
                ++currentEa;
            }
        }
    }
    if (GetEngine().input().GetKeyDown(engine::Key::DownArrow)) Reset();
}
