/*
 * Checks the arithmetic that turns a sprite's pixel rectangle, pivot and pixels per unit into
 * world size, bounds and pivot position, and what FromTexture fills in.
 */
#include <gtest/gtest.h>

#include "engine/gfx/Sprite.h"

namespace engine {
namespace {

TEST(Sprite, WorldSizeIsRectSizeOverPixelsPerUnit) {
    struct Case {
        RectInt rect;
        float pixelsPerUnit;
        Vec2 size;
    };
    // The rectangle's offset plays no part in the size. A zero or negative scale gives a zero size
    // instead of an infinite or negative one.
    const Case cases[] = {
        {{0, 0, 512, 512}, 100, {5.12f, 5.12f}},
        {{16, 8, 50, 20}, 100, {0.5f, 0.2f}},
        {{0, 0, 50, 20}, 10, {5, 2}},
        {{0, 0, 50, 20}, 0, {0, 0}},
        {{0, 0, 50, 20}, -5, {0, 0}},
    };
    for (const Case& c : cases) {
        Sprite sprite;
        sprite.rect = c.rect;
        sprite.pixelsPerUnit = c.pixelsPerUnit;
        EXPECT_FLOAT_EQ(sprite.WorldSize().x, c.size.x) << c.pixelsPerUnit;
        EXPECT_FLOAT_EQ(sprite.WorldSize().y, c.size.y) << c.pixelsPerUnit;
    }
}

TEST(Sprite, BoundsAndPivotFollowThePivot) {
    Sprite sprite;
    sprite.rect = {10, 20, 200, 100};
    // The bounds start at minus pivot times size, here -0.5 * 2 and -0.5 * 1.
    EXPECT_EQ(sprite.LocalBounds(), (Rect{-1.0f, -0.5f, 2.0f, 1.0f}));
    // Measured in the texture, not the rectangle: 10 + 0.5 * 200 = 110 and 20 + 0.5 * 100 = 70.
    EXPECT_EQ(sprite.PivotPixels(), (Vec2{110, 70}));
    sprite.pivot = {0, 1};
    EXPECT_EQ(sprite.LocalBounds(), (Rect{0.0f, -1.0f, 2.0f, 1.0f}));
    EXPECT_EQ(sprite.PivotPixels(), (Vec2{10, 120}));
}

TEST(Sprite, FromTextureCoversTheTextureAndSharesIt) {
    auto texture = std::make_shared<Texture>(4, 3);
    texture->SetName("rose_02");
    Sprite sprite = Sprite::FromTexture(texture);
    EXPECT_EQ(sprite.rect, (RectInt{0, 0, 4, 3}));
    EXPECT_EQ(sprite.name, "rose_02");
    EXPECT_EQ(sprite.pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(sprite.pixelsPerUnit, 100.0f);
    // Written after the sprite was made, so seeing it there proves shared pixels.
    texture->SetPixel32(1, 1, {1, 2, 3, 4});
    EXPECT_EQ(sprite.texture->GetPixel32(1, 1), (Color32{1, 2, 3, 4}));

    Sprite none = Sprite::FromTexture(nullptr);
    EXPECT_TRUE(none.rect.Empty());
}

}  // namespace
}  // namespace engine
