/*
 * Tests a world point against the scaled circle by squared lengths, with no square root.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace engine {

bool CircleCollider2D::OverlapPoint(Vec2 world) const {
    Vec3 scale = transform().lossyScale();
    float r = radius * std::max(std::fabs(scale.x), std::fabs(scale.y));
    // Rejects a zero, negative or NaN radius.
    if (!(r > 0)) return false;
    Vec2 centre = transform().TransformPoint(Vec3(offset)).XY();
    return (world - centre).SqrLength() <= r * r;
}

}  // namespace engine
