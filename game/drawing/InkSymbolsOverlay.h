#pragma once
// The ink symbols' faint pattern over a tattoo picture in the world: a renderer of its own,
// kept just above the renderer it follows (the speech bubble's tattoo, the drawing screen's
// outline) and shown only while that one is, while the "Ink symbols" setting is on, and while
// there is a tattoo to pattern.
//
// The object it sits on is a child of the followed renderer's object with no offset, so the
// pattern lies on the picture at its place and scale. The pattern is worked out again only
// when the tattoo picture changes.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"

namespace engine {
class SpriteRenderer;
class Texture;
struct Sprite;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

class InkSymbolsOverlay : public engine::Component {
public:
    engine::SpriteRenderer* follow = nullptr;
    // Where the tattoo comes from: the sprite of this renderer, else of this image.
    engine::SpriteRenderer* tattooRenderer = nullptr;
    engine::ui::Image* tattooImage = nullptr;
    // Cell size of the pattern, in the tattoo's pixels.
    int cell = 32;
    // How strongly the pattern shows over the picture, 0 to 1.
    float opacity = 1;

    // The pattern's renderer, made when the component is created.
    engine::SpriteRenderer* Renderer() const { return renderer; }

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    std::shared_ptr<engine::Sprite> Tattoo() const;
    void Rebuild(const engine::Sprite& tattoo);

    engine::SpriteRenderer* renderer = nullptr;
    const engine::Texture* builtFor = nullptr;
    uint64_t builtVersion = 0;
};
