#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle of `radius` around the offset. It stays a circle under uneven scale: its world
// radius is the radius times the larger of the object's x and y scale.
class CircleCollider2D : public Collider2D {
public:
    float radius = 0.5f;

    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace engine
