#pragma once
// A 2D collision shape on an object, for point queries. Shapes are given in the object's local
// space, around `offset`, and follow its transform: position, rotation and scale, parents
// included. A point on the edge counts as inside.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

namespace engine {

class Collider2D : public Component {
public:
    Vec2 offset{};

    // True when the world point lies inside the shape. Disabled colliders and inactive objects
    // are the query's business, not this test's.
    virtual bool OverlapPoint(Vec2 world) const = 0;

protected:
    // The world point in the shape's own space (local, minus the offset); false when the
    // object is scaled to nothing on an axis, which leaves no area to hit.
    bool ToShapeSpace(Vec2 world, Vec2& shape) const;
};

}  // namespace engine
