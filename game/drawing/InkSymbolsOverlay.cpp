/*
 * Checks each frame whether the setting, the tattoo and the followed renderer all allow the
 * pattern, and only then compares the tattoo's texture and version with those last built from. A
 * mismatch sends the picture's pixels through InkSymbols::PatternOver into a new texture and
 * sprite; otherwise the sprite already on the renderer is reused.
 */
#include "game/drawing/InkSymbolsOverlay.h"

#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Image.h"
#include "game/base/SaveKeys.h"
#include "game/drawing/InkSymbols.h"

void InkSymbolsOverlay::Awake() {
    renderer = &gameObject().AddComponent<engine::SpriteRenderer>();
    // Stays hidden until LateUpdate has found a tattoo and given the renderer its sprite.
    renderer->SetEnabled(false);
    renderer->color = engine::Color(1, 1, 1, opacity);
}

std::shared_ptr<engine::Sprite> InkSymbolsOverlay::Tattoo() const {
    if (tattooRenderer) return tattooRenderer->sprite;
    if (tattooImage) return tattooImage->sprite;
    return nullptr;
}

void InkSymbolsOverlay::LateUpdate() {
    if (!renderer) return;
    // With no store the setting counts as off.
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    const bool wanted = store && SaveKeys::InkSymbols.Read(*store) == 1;
    std::shared_ptr<engine::Sprite> tattoo = wanted ? Tattoo() : nullptr;
    const bool shown = tattoo && tattoo->texture && follow && follow->enabled() &&
                       follow->gameObject().activeInHierarchy() && follow->sprite;
    if (shown) {
        // The pointer catches another texture, the version a change within the same one. A change
        // made while hidden is caught here on the next shown frame.
        if (builtFor != tattoo->texture.get() || builtVersion != tattoo->texture->version())
            Rebuild(*tattoo);
        renderer->sortingOrder = follow->sortingOrder + 1;
    }
    if (renderer->enabled() != shown) renderer->SetEnabled(shown);
}

void InkSymbolsOverlay::Rebuild(const engine::Sprite& tattoo) {
    const engine::Texture& picture = *tattoo.texture;
    std::vector<engine::Color32> pattern = InkSymbols::PatternOver(
        game::PixelView{picture.width(), picture.height(), picture.Data32()}, cell);
    auto texture = std::make_shared<engine::Texture>(picture.width(), picture.height());
    texture->SetName(picture.name() + " ink symbols");
    texture->SetPixels32(pattern);
    texture->Apply();
    // Same pixel size, pivot and pixels per unit as the tattoo, so both cover the same rectangle.
    auto sprite = std::make_shared<engine::Sprite>(
        engine::Sprite::FromTexture(std::move(texture), tattoo.pivot, tattoo.pixelsPerUnit));
    renderer->sprite = std::move(sprite);
    builtFor = &picture;
    builtVersion = picture.version();
}
