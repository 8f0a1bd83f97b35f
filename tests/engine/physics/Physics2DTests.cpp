/*
 * Tests point queries against 2D colliders, first on single shapes and then through the scene-wide
 * Physics2D calls. The shape tests change transforms and collider fields directly on a
 * ShapeFixture and compare OverlapPoint with expected answers at world points. No frame runs
 * between those changes and the queries, so the answers must come from the current values. The
 * last test covers the table of layer names.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

using namespace engine;
using enginetest::Harness;

namespace {

struct ShapeFixture {
    // Both pointers must be declared before h. Members initialise in order, so if h came first, a
    // build callback run by its constructor would have its results reset to nullptr.
    GameObject* parent = nullptr;
    GameObject* object = nullptr;
    Harness h{[this](Scene& s) {
        parent = &s.CreateObject("Parent");
        object = &s.CreateObject("Shape", parent);
    }};
    ShapeFixture() { h.Frames(1); }
};

struct PointCase {
    Vec2 world;
    bool inside;
};

void ExpectHits(const Collider2D& c, std::initializer_list<PointCase> cases) {
    for (const PointCase& p : cases)
        EXPECT_EQ(c.OverlapPoint(p.world), p.inside)
            << "at (" << p.world.x << ", " << p.world.y << ")";
}

}  // namespace

TEST(BoxCollider2D, FollowsOffsetScaleRotationAndParents) {
    ShapeFixture f;
    f.parent->transform.localPosition = {10, 0, 0};
    f.object->transform.localScale = {2, 1, 1};
    f.object->transform.localRotation = 90;
    auto& box = f.object->AddComponent<BoxCollider2D>();
    box.size = {2, 1};
    // The point (10, -0.1) checks this offset: without it the box would span y -2..2 and contain
    // that point.
    box.offset = {1, 0};
    // Local x runs along world +y and is doubled: the box spans y 0..4 and x 9.5..10.5.
    ExpectHits(box, {{{10, 2}, true},
                     {{10.45f, 3.95f}, true},
                     {{10, -0.1f}, false},
                     {{10, 4.1f}, false},
                     {{10.6f, 2}, false},
                     {{12, 1}, false}});
}

TEST(CircleCollider2D, StaysRoundUnderUnevenScale) {
    ShapeFixture f;
    f.object->transform.localScale = {3, 1, 1};
    auto& circle = f.object->AddComponent<CircleCollider2D>();
    // The larger scale factor sets the radius, 1 * 3 = 3; with the y scale of 1, the point (3,
    // 2.9) would miss.
    circle.radius = 1;
    circle.offset = {1, 0};
    // Centre (3, 0), radius 3.
    ExpectHits(circle, {{{3, 2.9f}, true}, {{6, 0}, true}, {{0.1f, 0}, true}, {{3, 3.1f}, false}});
}

TEST(PolygonCollider2D, HitsTheInsideOfAConcaveShapeOnly) {
    ShapeFixture f;
    auto& poly = f.object->AddComponent<PolygonCollider2D>();
    // An L: the notch at the top right is outside.
    poly.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    // Query points are in world space, so (0.5, 0.5) is local (1.5, 1.5), inside the notch, and
    // (1, -1) is the local corner (2, 0).
    f.object->transform.localPosition = {-1, -1, 0};
    ExpectHits(poly, {{{-0.5f, -0.5f}, true},
                      {{0.5f, -0.5f}, true},
                      {{-0.5f, 0.5f}, true},
                      {{0.5f, 0.5f}, false},
                      {{1, -1}, true},  // on an edge
                      {{-1.1f, 0}, false}});
    // Two points enclose no area, so a point that was inside before must now miss.
    poly.points.resize(2);
    EXPECT_FALSE(poly.OverlapPoint({-0.5f, -0.5f}));
}

TEST(Collider2D, AnObjectScaledToNothingHasNoArea) {
    ShapeFixture f;
    auto& box = f.object->AddComponent<BoxCollider2D>();
    auto& circle = f.object->AddComponent<CircleCollider2D>();
    f.parent->transform.localScale = {0, 1, 1};
    EXPECT_FALSE(box.OverlapPoint({0, 0}));
    EXPECT_TRUE(circle.OverlapPoint({0, 0})) << "a circle keeps its larger scale";
    f.parent->transform.localScale = {0, 0, 1};
    EXPECT_FALSE(circle.OverlapPoint({0, 0}));
}

TEST(Physics2D, QueriesFindLiveCollidersOnMaskedLayersInCreationOrder) {
    std::vector<BoxCollider2D*> boxes;
    Harness h{[&](Scene& s) {
        for (int i = 0; i < 5; ++i)
            boxes.push_back(&s.CreateObject("Box").AddComponent<BoxCollider2D>());
    }};
    h.Frames(1);
    // Boxes 0 to 2 go on Skin, with 0 inactive and 2 moved to x 5; box 3 goes on IgnoreRaycast and
    // box 4 keeps its default layer.
    boxes[0]->gameObject().layer = LayerMask::Skin;
    boxes[1]->gameObject().layer = LayerMask::Skin;
    boxes[2]->gameObject().layer = LayerMask::Skin;
    boxes[2]->transform().localPosition = {5, 0, 0};
    boxes[3]->gameObject().layer = LayerMask::IgnoreRaycast;
    boxes[0]->gameObject().SetActive(false);
    const Scene& scene = h.scene();
    int skin = LayerMask::GetMask({"Skin"});

    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}, skin), boxes[1]);
    boxes[1]->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {0, 0}, skin), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint(scene, {5, 0}, skin), boxes[2]);
    // Box 1 is disabled by now. The default mask leaves out IgnoreRaycast, so box 4 alone is
    // found; ~0 sets every layer bit and brings in box 3, listed first because it was created
    // first.
    EXPECT_EQ(Physics2D::OverlapPointAll(scene, {0, 0}), (std::vector<Collider2D*>{boxes[4]}));
    EXPECT_EQ(Physics2D::OverlapPointAll(scene, {0, 0}, ~0),
              (std::vector<Collider2D*>{boxes[3], boxes[4]}));
}

TEST(LayerMask, NamesAndNumbersFollowTheFixedTable) {
    struct Case {
        const char* name;
        int layer;
    } cases[] = {{"Default", 0},        {"UI", 5},        {"Skin", 8}, {"Character", 9},
                 {"Ignore Raycast", 2}, {"ScreenCap", 11}};
    for (const Case& c : cases) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
        EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
    }
    EXPECT_EQ(LayerMask::NameToLayer("skin"), -1);
    EXPECT_EQ(LayerMask::LayerToName(31), "");
    // An unknown name adds no bit: the result is 32 + 256 = 288.
    EXPECT_EQ(LayerMask::GetMask({"UI", "Skin", "Nope"}), (1 << 5) | (1 << 8));
}
