#pragma once
#include <vector>

#include "engine/physics/Collider2D.h"

namespace engine {

// A polygon through `points` (around the offset), closed from the last point back to the
// first. A point is inside by the even-odd rule, so a shape that crosses itself has holes
// where it overlaps. Fewer than three points enclose nothing.
class PolygonCollider2D : public Collider2D {
public:
    std::vector<Vec2> points;

    bool OverlapPoint(Vec2 world) const override;
};

}  // namespace engine
