#pragma once
// An override set: a controller's state machine with some of its clips swapped, matched by the
// original clip's name. Customers share the chair's and the walk's state machines and bring
// their own clips this way.
#include <map>
#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimatorController.h"

namespace engine {

struct AnimatorOverrideController {
    std::string name;
    // Null keeps the animator's own controller and swaps its clips.
    std::shared_ptr<const AnimatorController> baseController;
    // Original clip name -> the clip played instead.
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;

    void Override(const std::string& originalName, std::shared_ptr<const AnimationClip> clip) {
        clips[originalName] = std::move(clip);
    }
    // The clip to play for `original`: its override, or the original itself.
    std::shared_ptr<const AnimationClip> Resolve(
        const std::shared_ptr<const AnimationClip>& original) const {
        if (!original) return original;
        auto it = clips.find(original->name);
        return it != clips.end() && it->second ? it->second : original;
    }
};

}  // namespace engine
