/*
 * Converts points between the screen and the world through an orthographic camera and compares
 * them with values worked out by hand. CameraFixture gives a portrait screen and an off-centre
 * camera, so that mixed-up axes or a forgotten position show up. Size, rotation, parent and target
 * size are then changed one at a time, and the last test checks which camera counts as the main
 * one.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Platform.h"
#include "engine/gfx/Camera.h"

using namespace engine;
using enginetest::Harness;

namespace {

// The tolerance is absolute and also used for pixels. Near 2000 neighbouring floats lie about
// 0.00012 apart, so there the values have to match exactly.
void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A 1000 × 2000 screen and a camera of size 5 at (1, 2, -10): the view is 5 × 10 units.
struct CameraFixture {
    Camera* camera = nullptr;
    GameObject* object = nullptr;
    Harness h{[this](Scene& s) {
        object = &s.CreateObject("Camera");
        object->transform.localPosition = {1, 2, -10};
        camera = &object->AddComponent<Camera>();
    }};
    CameraFixture() {
        h.Frames(1);
        // Set after the frame, with no other frame before the checks, so the conversions must read
        // the size when they are called.
        h.engine.platform().screenSize = {1000, 2000};
    }
};

}  // namespace

TEST(Camera, ScreenPointsMapOntoTheViewAroundTheCamera) {
    CameraFixture f;
    struct Case {
        // One pixel is 10 / 2000 = 0.005 units. Screen x 750 is 250 right of the centre, so world
        // x is 1 + 1.25 = 2.25; screen y 500 is 500 below it, so world y is 2 - 2.5 = -0.5. Screen
        // z is the distance in front of the camera.
        Vec3 screen, world;
    } cases[] = {
        {{0, 0, 0}, {-1.5f, -3, -10}},      // bottom-left corner
        {{1000, 2000, 0}, {3.5f, 7, -10}},  // top-right corner
        {{500, 1000, 10}, {1, 2, 0}},       // centre, 10 in front of the camera
        {{750, 500, 0}, {2.25f, -0.5f, -10}},
    };
    for (const Case& c : cases) {
        ExpectNear(f.camera->ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(f.camera->WorldToScreenPoint(c.world), c.screen);
    }
}

TEST(Camera, ZoomingShrinksTheViewAroundItsCentre) {
    CameraFixture f;
    // Size is half the height of the view: 2.5 up and, at half the width, 1.25 to the side, which
    // puts the corner at (2.25, 4.5).
    f.camera->orthographicSize = 2.5f;
    ExpectNear(f.camera->ScreenToWorldPoint({1000, 2000, 0}), {2.25f, 4.5f, -10});
    ExpectNear(f.camera->WorldToScreenPoint({1, 2, 0}), {500, 1000, 10});
}

TEST(Camera, FollowsTheRotationAndParentOfItsObject) {
    CameraFixture f;
    auto& rig = f.h.scene().CreateObject("Rig");
    rig.transform.localPosition = {10, 0, 0};
    // The object keeps its local position, so the camera now stands at (11, 2, -10). The right
    // edge lies 2.5 units away, and the quarter turn moves that from x to y: 2 + 2.5 = 4.5.
    f.object->SetParent(&rig);
    f.object->transform.localRotation = 90;
    // The screen's right edge is the view's +x, which the turn points along world +y.
    ExpectNear(f.camera->ScreenToWorldPoint({1000, 1000, 0}), {11, 4.5f, -10});
    Vec3 screen{123, 456, 3};
    ExpectNear(f.camera->WorldToScreenPoint(f.camera->ScreenToWorldPoint(screen)), screen);
}

TEST(Camera, TargetSizeReplacesTheScreen) {
    CameraFixture f;
    f.camera->targetSize = {512, 512};
    // A square target makes the view 10 x 10 units, so the bottom-right corner is (1 + 5, 2 - 5).
    EXPECT_FLOAT_EQ(f.camera->aspect(), 1.0f);
    ExpectNear(f.camera->ScreenToWorldPoint({512, 0, 0}), {6, -3, -10});
}

TEST(Camera, MainPrefersTheTaggedCameraAndSkipsInactiveOnes) {
    Camera* plain = nullptr;
    Camera* tagged = nullptr;
    Camera* hiddenTagged = nullptr;
    Harness h{[&](Scene& s) {
        // Created first and tagged, so a search that ignored the active state would pick it.
        auto& hidden = s.CreateObject("Hidden");
        hidden.tag = "MainCamera";
        hiddenTagged = &hidden.AddComponent<Camera>();
        hidden.SetActive(false);
        plain = &s.CreateObject("Plain").AddComponent<Camera>();
        auto& main = s.CreateObject("Main");
        main.tag = "MainCamera";
        tagged = &main.AddComponent<Camera>();
    }};
    h.Frames(1);
    EXPECT_EQ(Camera::Main(h.scene()), tagged);
    tagged->gameObject().SetActive(false);
    // Without an active tagged camera, an untagged one will do.
    EXPECT_EQ(Camera::Main(h.scene()), plain);
    // Here the component is disabled and its object stays active; that also rules a camera out,
    // which leaves none.
    plain->SetEnabled(false);
    EXPECT_EQ(Camera::Main(h.scene()), nullptr);
    hiddenTagged->gameObject().SetActive(true);
    EXPECT_EQ(Camera::Main(h.scene()), hiddenTagged);
}
