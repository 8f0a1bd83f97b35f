/*
 * Tests the point in shape space against half the size per axis, edges included.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

bool BoxCollider2D::OverlapPoint(Vec2 world) const {
    Vec2 p;
    if (!ToShapeSpace(world, p)) return false;
    return std::fabs(p.x) <= size.x / 2 && std::fabs(p.y) <= size.y / 2;
}

}  // namespace engine
