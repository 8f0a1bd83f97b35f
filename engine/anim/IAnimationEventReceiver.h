#pragma once
// Components on an animated object that implement this hear the object's animation events.
namespace engine {

class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    virtual void OnAnimationEvent(int intParameter) = 0;
};

}  // namespace engine
