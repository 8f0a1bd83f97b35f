/*
 * Turns world points into shape space, refusing a zero x or y scale, which has no inverse.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"

namespace engine {

bool Collider2D::ToShapeSpace(Vec2 world, Vec2& shape) const {
    Vec3 scale = transform().lossyScale();
    if (scale.x == 0 || scale.y == 0) return false;
    shape = transform().InverseTransformPoint(Vec3(world)).XY() - offset;
    return true;
}

}  // namespace engine
