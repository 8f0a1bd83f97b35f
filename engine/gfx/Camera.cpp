/*
 * Turns target pixels into world points and back for an orthographic view, and picks a scene's
 * main camera. Both conversions work from half extents rebuilt on each call out of the pixel size
 * and orthographicSize, so a change to either shows at once.
 */
#include "engine/gfx/Camera.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/math/Mathf.h"

namespace engine {

Vec2 Camera::pixelSize() const {
    if (targetSize.x > 0 && targetSize.y > 0) return targetSize;
    return GetEngine().platform().screenSize;
}

float Camera::aspect() const {
    Vec2 size = pixelSize();
    return size.y > 0 ? size.x / size.y : 1.0f;
}

Vec2 Camera::HalfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

// On a 1000 x 500 target with orthographicSize 5 the half extents are 10 and 5, so pixel (750,
// 250) lies at (5, 0) in the view, before turning and moving.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec2 size = pixelSize();
    Vec2 half = HalfExtents();
    // Pixels to the view's own units, centred on the camera.
    Vec2 view{size.x > 0 ? (screen.x / size.x * 2 - 1) * half.x : 0,
              size.y > 0 ? (screen.y / size.y * 2 - 1) * half.y : 0};
    Vec3 eye = transform().position();
    Vec2 world = view.Rotated(transform().rotation()) + eye.XY();
    return {world.x, world.y, eye.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 size = pixelSize();
    Vec2 half = HalfExtents();
    Vec3 eye = transform().position();
    // Undoes ScreenToWorldPoint in reverse: the eye's position comes off before the turn is taken
    // back.
    Vec2 view = (world.XY() - eye.XY()).Rotated(-transform().rotation());
    Vec2 screen{half.x > 0 ? (view.x / half.x + 1) / 2 * size.x : 0,
                half.y > 0 ? (view.y / half.y + 1) / 2 * size.y : 0};
    return {screen.x, screen.y, world.z - eye.z};
}

Camera* Camera::Main(const Scene& scene) {
    Camera* first = nullptr;
    for (Camera* camera : scene.FindAll<Camera>()) {
        if (!camera->isActiveAndEnabled()) continue;
        if (camera->gameObject().tag == "MainCamera") return camera;
        if (!first) first = camera;
    }
    return first;
}

}  // namespace engine
