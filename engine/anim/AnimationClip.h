#pragma once
// A clip: curves that drive properties of an object and its descendants over `length` seconds,
// and events that carry an int at clip times. Clips are shared, read-only, between animators.
//
// A curve targets an object by slash path relative to the animated object ("" is the object
// itself, "Body/Arm" a grandchild) and one of a fixed set of properties.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/gfx/Sprite.h"

namespace engine {

enum class AnimatedProperty {
    PositionX,  // local position
    PositionY,
    ScaleX,  // local scale
    ScaleY,
    Scale,        // local scale x and y together
    Rotation,     // local rotation about z, degrees
    SpriteIndex,  // index into the clip's sprites, on the target's SpriteRenderer; stepped
    ColorAlpha,   // alpha of the target's SpriteRenderer colour
    Active,       // the target's active flag: above 0.5 is active; stepped
};

// Sprite frames and flags cannot be halfway; they switch at keys.
constexpr bool IsDiscrete(AnimatedProperty p) {
    return p == AnimatedProperty::SpriteIndex || p == AnimatedProperty::Active;
}

struct ClipCurve {
    std::string path;
    AnimatedProperty property = AnimatedProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationEvent {
    float time = 0;  // seconds into the clip
    int intParameter = 0;
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<ClipCurve> curves;
    // Sorted by time; AddEvent keeps them sorted.
    std::vector<AnimationEvent> events;
    std::vector<std::shared_ptr<Sprite>> sprites;

    // Sorts the keys; discrete properties get stepped curves.
    ClipCurve& AddCurve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys);
    void AddEvent(float time, int intParameter);
};

}  // namespace engine
