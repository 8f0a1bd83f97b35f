#include "engine/physics/Physics2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {
bool Counts(const Collider2D& c, Vec2 world, int layerMask) {
    return LayerMask::Contains(layerMask, c.gameObject().layer) && c.isActiveAndEnabled() &&
           c.OverlapPoint(world);
}
}  // namespace

// The scene's index of colliders is kept as colliders come and go, so a query walks only
// the colliders, in creation order, without building a list first.
Collider2D* Physics2D::OverlapPoint(const Scene& scene, Vec2 world, int layerMask) {
    return scene.FindFirstWhere<Collider2D>(
        [&](const Collider2D& c) { return Counts(c, world, layerMask); });
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Scene& scene, Vec2 world, int layerMask) {
    std::vector<Collider2D*> hits;
    scene.FindFirstWhere<Collider2D>([&](Collider2D& c) {
        if (Counts(c, world, layerMask)) hits.push_back(&c);
        return false;
    });
    return hits;
}

}  // namespace engine
