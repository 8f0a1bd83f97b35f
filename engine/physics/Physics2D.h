#pragma once
// Point queries against the 2D colliders of a scene. A collider counts when it is enabled, its
// object is active in the hierarchy and the object's layer is in the mask. Results come in the
// colliders' creation order, so the first of several overlapping ones is stable.
#include <vector>

#include "engine/math/Vector.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class Scene;

class Physics2D {
public:
    // The first collider under the point, or nullptr.
    static Collider2D* OverlapPoint(const Scene& scene, Vec2 world,
                                    int layerMask = LayerMask::AllLayers);
    static std::vector<Collider2D*> OverlapPointAll(const Scene& scene, Vec2 world,
                                                    int layerMask = LayerMask::AllLayers);
};

}  // namespace engine
