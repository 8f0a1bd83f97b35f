#pragma once
// Runs an AnimatorController on its object: parameters (triggers, bools), the current state of
// each layer, layer weights, an optional override set, and the delivery of animation events.
//
// Each frame (the animator's Update, or Advance), per layer: take one transition if one is
// due, then advance the state's time by the frame's time times the state's and the animator's
// speed, then collect the events passed. Then the pose is written and the events delivered.
//
// Blending: layer 0 counts fully; each higher layer moves the value toward its own by its
// weight, over whatever the layers below it gave. A property no lower layer animates starts
// from its rest value, the value it had when this animator first touched it, so a layer at
// weight 0 leaves it at rest. Discrete properties (sprite frame, active) are not blended: the
// highest layer with a weight above 0 that animates them decides. Properties that no current
// state animates are left alone, so scripts and tweens may drive them.
//
// Events: a layer with weight above 0 passes an event when its state's time moves over the
// event's time (events at time 0 when the state is entered). Each goes to onAnimationEvent,
// then to the components of this object that implement IAnimationEventReceiver, in their
// order on the object, after the pose of the frame is written.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorOverrideController.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class Animator : public Component {
public:
    float speed = 1;
    // Counts real time instead of game time.
    bool useUnscaledTime = false;
    std::function<void(int)> onAnimationEvent;

    // Both start every layer over in its default state; parameters are kept.
    void SetController(std::shared_ptr<const AnimatorController> value);
    // Takes the set's base controller when it has one, and plays its clips in place of the
    // originals of the same name.
    void SetOverrideController(std::shared_ptr<const AnimatorOverrideController> value);
    const AnimatorController* controller() const { return stateMachine.get(); }
    const AnimatorOverrideController* overrideController() const { return overrides.get(); }

    // Enters a state at once, at a normalized time. layer -1 means the first layer that has
    // the state. An unknown state logs a warning and changes nothing.
    void Play(const std::string& stateName, int layer = -1, float normalizedTime = 0);

    // A trigger stays set until a transition consumes it or it is reset.
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool IsTriggerSet(const std::string& name) const;
    void SetBool(const std::string& name, bool value);
    // False for a bool never set.
    bool GetBool(const std::string& name) const;

    int layerCount() const;
    // Weights are clamped to 0..1. Layer 0 always counts fully, whatever its weight says.
    void SetLayerWeight(int layer, float weight);
    float GetLayerWeight(int layer) const;

    // Empty when the layer has no state.
    std::string CurrentStateName(int layer = 0) const;
    bool IsInState(const std::string& stateName, int layer = 0) const;
    // Plays of the current clip so far (keeps growing past 1).
    float NormalizedTime(int layer = 0) const;
    // The clip playing on the layer, after overrides; null when none.
    std::shared_ptr<const AnimationClip> CurrentClip(int layer = 0) const;

    // Runs one frame of `seconds`; Update calls it with the frame's time.
    void Advance(float seconds);

protected:
    void Update() override;

private:
    struct LayerState {
        int state = -1;
        float time = 0;  // seconds into the state
        float weight = 1;
        bool entered = true;  // no time has passed in this state yet
    };
    struct RestValue {
        std::string path;
        AnimatedProperty property;
        float value = 0;
        std::shared_ptr<Sprite> sprite;
    };
    struct Sample {
        const std::string* path;
        AnimatedProperty property;
        float value;
        const AnimationClip* clip;  // null: the rest value
    };

    // Layers are made on first use, so a controller set before Start is read only once.
    void EnsureLayers() const;
    void Enter(int layer, int state, float seconds);
    bool Conditions(const AnimatorTransition& transition, float normalized) const;
    void TakeTransition(int layer);
    void CollectEvents(const AnimationClip& clip, float from, float to, bool inclusive,
                       std::vector<int>& out) const;
    void WritePose();
    const RestValue* Rest(const std::string& path, AnimatedProperty property);
    GameObject* Target(const std::string& path) const;
    void Deliver(const std::vector<int>& events);

    std::shared_ptr<const AnimatorController> stateMachine;
    std::shared_ptr<const AnimatorOverrideController> overrides;
    mutable std::vector<LayerState> layers;
    mutable bool layersReady = false;
    std::map<std::string, bool> bools;
    std::map<std::string, bool> triggers;
    std::vector<RestValue> rest;
    std::vector<Sample> samples;
};

}  // namespace engine
