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

Collider2D* Physics2D::OverlapPoint(const Scene& scene, Vec2 world, int layerMask) {
    for (Collider2D* c : scene.FindAll<Collider2D>())
        if (Counts(*c, world, layerMask)) return c;
    return nullptr;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(const Scene& scene, Vec2 world, int layerMask) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : scene.FindAll<Collider2D>())
        if (Counts(*c, world, layerMask)) hits.push_back(c);
    return hits;
}

}  // namespace engine
