#pragma once
// Draws a sprite at its object's transform. The renderer is behaviour-free: the front end asks
// SpriteRenderer::Collect for what to draw and in which order, so the drawing order is decided
// here and tested headless.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Sprite.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace engine {

class Scene;
class SpriteRenderer;

// One sprite ready to draw: four world corners and the texture coordinates that go with
// each. Corners run bottom-left, bottom-right, top-right, top-left of the sprite's own
// picture; a flip mirrors the corners about the pivot, so the order may look mirrored in
// the world. Texture coordinates are 0..1 with v = 0 at the texture's row 0 (its bottom).
struct SpriteQuad {
    const SpriteRenderer* renderer = nullptr;
    std::shared_ptr<Texture> texture;
    std::array<Vec3, 4> corners;
    std::array<Vec2, 4> uvs;
    Color color;
    int sortingOrder = 0;
};

class SpriteRenderer : public Component {
public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Lower orders draw first; equal orders draw in creation order.
    int sortingOrder = 0;
    // Shared with whoever else holds it; null draws the sprite as it is.
    std::shared_ptr<Material> material;

    // This renderer's own material: created on first use as a copy of the shared one (or a
    // default one), so that changing it shows on this renderer only.
    Material& OwnMaterial();

    // The texture drawn: the material's main texture when set, else the sprite's.
    std::shared_ptr<Texture> MainTexture() const;
    // The colour drawn: the renderer's colour times the material's.
    Color FinalColor() const;

    // Nothing when there is no sprite.
    bool BuildQuad(SpriteQuad& out) const;

    // Every active, enabled renderer with a sprite whose object's layer is in layerMask, in
    // drawing order.
    static std::vector<SpriteQuad> Collect(const Scene& scene, int layerMask = ~0);

private:
    bool ownsMaterial = false;
};

}  // namespace engine
