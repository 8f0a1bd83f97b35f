#pragma once
// An orthographic camera. It looks down +z from its object's world position, turned by the
// object's world rotation about z. orthographicSize is half the view's height in world units;
// the width follows from the aspect of the target (the screen, unless targetSize is set).
//
// Screen points are pixels with the origin at the bottom-left. Their z is a depth: the world
// z of a screen point is the camera's z plus that depth, and WorldToScreenPoint gives back the
// world z minus the camera's z.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Scene;

class Camera : public Component {
public:
    // Animated by the studio's zoom, so read it at every use rather than caching a scale.
    float orthographicSize = 5;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
    // Bit n set: objects on layer n are drawn by this camera.
    int cullingMask = ~0;
    // Cameras draw from the lowest depth up.
    int depth = 0;
    // The pixel size of the render target; zero means the screen of the platform.
    Vec2 targetSize{};

    Vec2 pixelSize() const;
    // Width over height of the target; 1 for a target without height.
    float aspect() const;
    // Half the view's width and height in world units.
    Vec2 HalfExtents() const;

    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;

    // The first active and enabled camera tagged "MainCamera", else the first active and
    // enabled camera, in creation order; nullptr when there is none.
    static Camera* Main(const Scene& scene);
};

}  // namespace engine
