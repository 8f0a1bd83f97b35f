#pragma once
// A material: how a renderer tints and textures what it draws. A plain value, usually shared
// through a shared_ptr, so one change shows on every renderer or effect that holds it (the
// reaction effect swaps between a few shared looks).
#include <memory>
#include <string>

#include "engine/gfx/Texture.h"
#include "engine/math/Color.h"

namespace engine {

struct Material {
    std::string name;
    // When set, drawn instead of the sprite's own texture, with the sprite's rectangle mapped
    // onto the whole of it (a finished drawing put on a customer's skin).
    std::shared_ptr<Texture> mainTexture;
    // Multiplies the renderer's colour.
    Color color = Color::White();
};

}  // namespace engine
