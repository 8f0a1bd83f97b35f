#pragma once
// The state machine an Animator runs: layers of states, each state playing one clip, and
// transitions between states on parameters. Shared, read-only, between animators; each
// Animator keeps its own parameters and current states.
//
// A transition fires when all its conditions hold and, if it has an exit time, once the
// state's normalized time (plays of the clip so far; 1.5 is halfway through the second loop)
// has reached exitTime. A transition with neither conditions nor exit time never fires.
// Transitions are instant. Each frame a layer takes at most one transition: the any-state
// transitions first, then those of its current state, in the order they were added.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

struct AnimatorCondition {
    enum class Mode {
        Trigger,  // a trigger is set; firing the transition consumes it
        If,       // a bool is true
        IfNot,    // a bool is false
    };
    Mode mode = Mode::Trigger;
    std::string parameter;
};

struct AnimatorTransition {
    // The source state's name; AnyState means every state of the layer.
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    // Null plays nothing (an empty state waiting for a trigger).
    std::shared_ptr<const AnimationClip> clip;
    float speed = 1;
};

struct AnimatorLayer {
    std::string name;
    // Layer 0 is the base and always counts fully; the others blend over it by weight.
    float defaultWeight = 1;
    std::vector<AnimatorState> states;
    // The state entered at start; the first state when empty.
    std::string defaultState;
    std::vector<AnimatorTransition> transitions;

    AnimatorState& AddState(std::string name, std::shared_ptr<const AnimationClip> clip,
                            float speed = 1) {
        states.push_back({std::move(name), std::move(clip), speed});
        return states.back();
    }
    AnimatorTransition& AddTransition(std::string from, std::string to,
                                      std::vector<AnimatorCondition> conditions = {}) {
        transitions.push_back({std::move(from), std::move(to), std::move(conditions)});
        return transitions.back();
    }
    // Index of the state, or -1.
    int FindState(const std::string& stateName) const {
        for (size_t i = 0; i < states.size(); ++i)
            if (states[i].name == stateName) return static_cast<int>(i);
        return -1;
    }
    int DefaultStateIndex() const {
        int found = defaultState.empty() ? -1 : FindState(defaultState);
        return found >= 0 ? found : (states.empty() ? -1 : 0);
    }
};

struct AnimatorController {
    static constexpr const char* AnyState = "Any State";

    std::string name;
    std::vector<AnimatorLayer> layers;

    AnimatorLayer& AddLayer(std::string layerName, float defaultWeight = 1) {
        AnimatorLayer layer;
        layer.name = std::move(layerName);
        layer.defaultWeight = defaultWeight;
        layers.push_back(std::move(layer));
        return layers.back();
    }
};

}  // namespace engine
