#pragma once
// A keyframed curve of one float over clip time. Between keys the value runs linearly; before
// the first key it holds the first value and after the last it holds the last. A stepped
// curve holds each key's value until the next key (sprite frames, on/off flags).
#include <vector>

namespace engine {

struct Keyframe {
    float time = 0;
    float value = 0;
};

struct AnimationCurve {
    // Sorted by time; AnimationClip::AddCurve sorts them.
    std::vector<Keyframe> keys;
    bool stepped = false;

    float Evaluate(float time) const {
        if (keys.empty()) return 0;
        if (time <= keys.front().time) return keys.front().value;
        if (time >= keys.back().time) return keys.back().value;
        size_t i = 1;
        while (keys[i].time < time) ++i;
        const Keyframe& a = keys[i - 1];
        const Keyframe& b = keys[i];
        if (stepped) return time < b.time ? a.value : b.value;
        float span = b.time - a.time;
        float t = span > 0 ? (time - a.time) / span : 1;
        return a.value + (b.value - a.value) * t;
    }
};

}  // namespace engine
