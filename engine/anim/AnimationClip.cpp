/*
 * Builds a clip's curve and event lists, keeping keys and events in the time order that evaluation
 * and playback walk them in.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

ClipCurve& AnimationClip::AddCurve(std::string path, AnimatedProperty property,
                                   std::vector<Keyframe> keys) {
    // Stable, so keys sharing a time keep the order given.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    ClipCurve curve;
    curve.path = std::move(path);
    curve.property = property;
    curve.curve.keys = std::move(keys);
    curve.curve.stepped = IsDiscrete(property);
    curves.push_back(std::move(curve));
    return curves.back();
}

void AnimationClip::AddEvent(float time, int intParameter) {
    // An event with an equal time goes after those already there, so ties fire in the order added.
    auto at = std::upper_bound(events.begin(), events.end(), time,
                               [](float t, const AnimationEvent& e) { return t < e.time; });
    events.insert(at, AnimationEvent{time, intParameter});
}

}  // namespace engine
