#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A rectangle of `size` centred on the offset.
class BoxCollider2D : public Collider2D {
public:
    Vec2 size{1, 1};

    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace engine
