/*
 * Checks the quads a sprite renderer builds: where their corners fall, which part of which texture
 * they show, their colour, and which renderers are drawn in what order. Tests of a single renderer
 * use RendererFixture, which builds a one-object scene, runs one frame and hands out quads. Tests
 * of Collect create several renderers in their own Harness and keep pointers to them in creation
 * order. Corners are numbered bottom left, bottom right, top right, top left, as seen before flips
 * or rotation.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/gfx/SpriteRenderer.h"

using namespace engine;
using enginetest::Harness;

namespace {

// Ignores z and allows for the rounding that rotation brings.
void ExpectNearXY(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

// A 200 × 100 texture at 100 pixels a unit: a 2 × 1 sprite.
std::shared_ptr<Sprite> WideSprite(Vec2 pivot) {
    auto texture = std::make_shared<Texture>(200, 100);
    return std::make_shared<Sprite>(Sprite::FromTexture(texture, pivot, 100));
}

// The renderer pointer must stay declared above h: members are initialised in order, and a later
// nullptr could wipe what the setup callback stored. The callback captures this, so a fixture must
// not be copied or moved.
struct RendererFixture {
    SpriteRenderer* renderer = nullptr;
    Harness h{
        [this](Scene& s) { renderer = &s.CreateObject("Sprite").AddComponent<SpriteRenderer>(); }};
    RendererFixture() { h.Frames(1); }
    Transform& transform() { return renderer->transform(); }
    // Needs a sprite set first, as the test fails if BuildQuad gives no quad.
    SpriteQuad Quad() {
        SpriteQuad quad;
        EXPECT_TRUE(renderer->BuildQuad(quad));
        return quad;
    }
};

}  // namespace

TEST(SpriteRenderer, QuadCornersFollowSizePivotAndTransform) {
    RendererFixture f;
    f.renderer->sprite = WideSprite({0, 0});
    f.transform().localPosition = {1, 1, 0};
    f.transform().localScale = {2, 2, 1};
    SpriteQuad quad = f.Quad();
    // With the pivot at the bottom left, the 2 × 1 sprite scaled by 2 spans 4 × 2 from (1, 1) to
    // (5, 3).
    ExpectNearXY(quad.corners[0], {1, 1});
    ExpectNearXY(quad.corners[1], {5, 1});
    ExpectNearXY(quad.corners[2], {5, 3});
    ExpectNearXY(quad.corners[3], {1, 3});

    f.renderer->sprite = WideSprite({0.5f, 0.5f});
    f.transform().localScale = Vec3::One();
    f.transform().localRotation = 90;
    quad = f.Quad();
    // Rotation is anticlockwise, taking (x, y) to (-y, x) about the pivot: corner 0 at (-1, -0.5)
    // turns to (0.5, -1), and the position (1, 1) moves it to (1.5, 0).
    ExpectNearXY(quad.corners[0], {1.5f, 0});
    ExpectNearXY(quad.corners[2], {0.5f, 2});
}

TEST(SpriteRenderer, FlipsMirrorAboutThePivotAndKeepTheirTextureCorners) {
    RendererFixture f;
    f.renderer->sprite = WideSprite({0, 0.5f});
    f.renderer->flipX = true;
    SpriteQuad quad = f.Quad();
    // The picture's left edge stays at the pivot; the picture now reaches left.
    ExpectNearXY(quad.corners[0], {0, -0.5f});
    ExpectNearXY(quad.corners[1], {-2, -0.5f});
    // Corners move but keep their texture coordinates, which is what mirrors the picture.
    EXPECT_EQ(quad.uvs[1], (Vec2{1, 0}));
    f.renderer->flipX = false;
    f.renderer->flipY = true;
    quad = f.Quad();
    ExpectNearXY(quad.corners[0], {0, 0.5f});
    ExpectNearXY(quad.corners[3], {0, -0.5f});
}

TEST(SpriteRenderer, AtlasSpritesMapTheirRectangleAndAMaterialTextureMapsWhole) {
    RendererFixture f;
    auto atlas = std::make_shared<Texture>(100, 100);
    auto sprite = std::make_shared<Sprite>(Sprite::FromTexture(atlas));
    // The right half and lowest quarter of a 100 × 100 atlas: u from 0.5 to 1, v from 0 to 0.25.
    sprite->rect = {50, 0, 50, 25};
    f.renderer->sprite = sprite;
    SpriteQuad quad = f.Quad();
    EXPECT_EQ(quad.texture, atlas);
    EXPECT_EQ(quad.uvs[0], (Vec2{0.5f, 0}));
    EXPECT_EQ(quad.uvs[2], (Vec2{1, 0.25f}));

    auto drawing = std::make_shared<Texture>(16, 16);
    // The material's texture replaces the sprite's, and the sprite's rectangle no longer applies.
    f.renderer->OwnMaterial().mainTexture = drawing;
    quad = f.Quad();
    EXPECT_EQ(quad.texture, drawing);
    EXPECT_EQ(quad.uvs[0], (Vec2{0, 0}));
    EXPECT_EQ(quad.uvs[2], (Vec2{1, 1}));
}

TEST(SpriteRenderer, MaterialColourTintsAndOwnMaterialLeavesTheSharedOneAlone) {
    RendererFixture f;
    auto shared = std::make_shared<Material>();
    shared->color = {0.5f, 1, 1, 0.5f};
    f.renderer->material = shared;
    f.renderer->color = {1, 0.5f, 1, 1};
    // Channels are multiplied, alpha included; halves are exact in floating point, so plain
    // equality works.
    EXPECT_EQ(f.renderer->FinalColor(), (Color{0.5f, 0.5f, 1, 0.5f}));

    f.renderer->OwnMaterial().color = Color::White();
    EXPECT_EQ(shared->color, (Color{0.5f, 1, 1, 0.5f}));
    // OwnMaterial gives the renderer a material of its own in place of the shared one.
    EXPECT_NE(f.renderer->material, shared);
    EXPECT_EQ(f.renderer->FinalColor(), f.renderer->color);
}

TEST(SpriteRenderer, CollectDrawsLowOrdersFirstAndTiesInCreationOrder) {
    std::vector<SpriteRenderer*> r;
    Harness h{[&](Scene& s) {
        auto sprite = WideSprite({0.5f, 0.5f});
        // Orders repeat so that ties are tested: -1 is r[3], the zeros are r[1] and r[4], the twos
        // r[0] and r[2].
        const int orders[] = {2, 0, 2, -1, 0};
        for (int order : orders) {
            auto& renderer = s.CreateObject("R").AddComponent<SpriteRenderer>();
            renderer.sprite = sprite;
            renderer.sortingOrder = order;
            r.push_back(&renderer);
        }
    }};
    h.Frames(1);
    std::vector<const SpriteRenderer*> drawn;
    for (const SpriteQuad& q : SpriteRenderer::Collect(h.scene())) drawn.push_back(q.renderer);
    EXPECT_EQ(drawn, (std::vector<const SpriteRenderer*>{r[3], r[1], r[4], r[0], r[2]}));
}

TEST(SpriteRenderer, CollectSkipsHiddenDisabledEmptyAndMaskedRenderers) {
    std::vector<SpriteRenderer*> r;
    Harness h{[&](Scene& s) {
        auto sprite = WideSprite({0.5f, 0.5f});
        for (int i = 0; i < 5; ++i) {
            auto& renderer = s.CreateObject("R").AddComponent<SpriteRenderer>();
            renderer.sprite = sprite;
            r.push_back(&renderer);
        }
    }};
    h.Frames(1);
    // No frame runs after these changes, so Collect must see them at once. Each rules out one
    // renderer for a different reason, leaving r[4].
    r[0]->gameObject().SetActive(false);
    r[1]->SetEnabled(false);
    r[2]->sprite = nullptr;
    r[3]->gameObject().layer = 5;
    auto quads = SpriteRenderer::Collect(h.scene(), ~(1 << 5));
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].renderer, r[4]);
    // With only bit 5 set, the renderer moved to layer 5 is the one found, which shows that the
    // mask alone had hidden it.
    EXPECT_EQ(SpriteRenderer::Collect(h.scene(), 1 << 5).size(), 1u);
}
