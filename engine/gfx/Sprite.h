#pragma once
// A sprite: a rectangle of a shared texture, placed in the world around its pivot.
// One world unit holds pixelsPerUnit pixels, so a 512-pixel-wide sprite at 100 is 5.12 units
// wide. Several sprites may share one texture (an atlas); painting the texture shows in all.
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    // In texture pixels, from the bottom-left.
    RectInt rect;
    // 0..1 across the rect; (0.5, 0.5) is the centre.
    Vec2 pivot{0.5f, 0.5f};
    float pixelsPerUnit = 100.0f;
    std::string name;

    // The whole of a texture, named after it.
    static Sprite FromTexture(std::shared_ptr<Texture> texture, Vec2 pivot = {0.5f, 0.5f},
                              float pixelsPerUnit = 100.0f) {
        Sprite sprite;
        if (texture) {
            sprite.rect = texture->Bounds();
            sprite.name = texture->name();
        }
        sprite.texture = std::move(texture);
        sprite.pivot = pivot;
        sprite.pixelsPerUnit = pixelsPerUnit;
        return sprite;
    }

    // Size in world units. A pixelsPerUnit of 0 or less means no size rather than infinity.
    Vec2 WorldSize() const {
        if (!(pixelsPerUnit > 0.0f)) return {};
        return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit};
    }
    // The sprite's rectangle in its own world units, with the pivot at the origin.
    Rect LocalBounds() const {
        Vec2 size = WorldSize();
        return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    }
    // The pivot in texture pixels.
    Vec2 PivotPixels() const {
        return {rect.x + pivot.x * rect.width, rect.y + pivot.y * rect.height};
    }
};

}  // namespace engine
