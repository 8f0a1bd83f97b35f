#pragma once
// On the animated customer object: hands the customer's animation events (1 = seated,
// 4 = walked out) to the customer flow, the first CharacterManager up the parent chain, since
// customers are placed under the flow's model.
#include "engine/anim/IAnimationEventReceiver.h"
#include "engine/core/Component.h"

class AnimStateListener : public engine::Component, public engine::IAnimationEventReceiver {
public:
    void AnimState(int evnt);
    void OnAnimationEvent(int intParameter) override { AnimState(intParameter); }
};
