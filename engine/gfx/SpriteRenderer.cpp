/*
 * Works out what a sprite looks like on screen without drawing it. Collect filters a scene's
 * renderers by state and layer, has BuildQuad turn each into world corners, texture coordinates
 * and a tint, and sorts the results for drawing. BuildQuad takes its texture and colour from
 * MainTexture and FinalColor, where the material has its say.
 */
#include "engine/gfx/SpriteRenderer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

Material& SpriteRenderer::OwnMaterial() {
    if (!ownsMaterial || !material) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownsMaterial = true;
    }
    return *material;
}

std::shared_ptr<Texture> SpriteRenderer::MainTexture() const {
    if (material && material->mainTexture) return material->mainTexture;
    return sprite ? sprite->texture : nullptr;
}

Color SpriteRenderer::FinalColor() const {
    // The product is not clamped; two alphas of 0.5 give 0.25.
    if (!material) return color;
    const Color& m = material->color;
    return {color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a};
}

bool SpriteRenderer::BuildQuad(SpriteQuad& out) const {
    if (!sprite) return false;
    Rect local = sprite->LocalBounds();
    float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    const Vec2 picture[4] = {{local.x, local.y},
                             {local.xMax(), local.y},
                             {local.xMax(), local.yMax()},
                             {local.x, local.yMax()}};
    // The pivot is the local origin, so negating a coordinate mirrors about it. The flip must come
    // before the transform, or it would mirror about the world's origin.
    for (int i = 0; i < 4; ++i)
        out.corners[i] = transform().TransformPoint(Vec3{picture[i].x * sx, picture[i].y * sy});

    // A material's own texture replaces the whole picture; a sprite maps its rectangle.
    Vec2 uv0{0, 0}, uv1{1, 1};
    out.texture = MainTexture();
    bool spriteTexture = !(material && material->mainTexture);
    if (spriteTexture && sprite->texture && sprite->texture->width() > 0 &&
        sprite->texture->height() > 0) {
        float w = static_cast<float>(sprite->texture->width());
        float h = static_cast<float>(sprite->texture->height());
        // A rectangle at x 64, 64 wide, in a 256-pixel atlas spans u 0.25 to 0.5. The size check
        // above avoids a division by zero.
        uv0 = {sprite->rect.x / w, sprite->rect.y / h};
        uv1 = {sprite->rect.xMax() / w, sprite->rect.yMax() / h};
    }
    out.uvs = {Vec2{uv0.x, uv0.y}, Vec2{uv1.x, uv0.y}, Vec2{uv1.x, uv1.y}, Vec2{uv0.x, uv1.y}};
    // A plain pointer: the quad must not outlive its renderer.
    out.renderer = this;
    out.color = FinalColor();
    out.sortingOrder = sortingOrder;
    return true;
}

std::vector<SpriteQuad> SpriteRenderer::Collect(const Scene& scene, int layerMask) {
    std::vector<SpriteQuad> quads;
    for (SpriteRenderer* r : scene.FindAll<SpriteRenderer>()) {
        if (!r->isActiveAndEnabled()) continue;
        int layer = r->gameObject().layer;
        // The range test comes first because shifting by a negative count or by 32 and more is
        // undefined. Layer 3 tests bit value 8.
        if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) continue;
        SpriteQuad quad;
        if (r->BuildQuad(quad)) quads.push_back(std::move(quad));
    }
    // FindAll gives creation order; a stable sort keeps it among equal orders.
    std::stable_sort(quads.begin(), quads.end(), [](const SpriteQuad& a, const SpriteQuad& b) {
        return a.sortingOrder < b.sortingOrder;
    });
    return quads;
}

}  // namespace engine
