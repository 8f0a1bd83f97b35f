/*
 * Clips the changed rectangle to the layer, copies it row by row into the texture's own pixels,
 * then marks that rectangle and applies the texture.
 */
#include "game/drawing/LayerTextures.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"

namespace Penwork {

void LayerTextures::Upload(const PixelLayer& layer, const engine::RectInt& changed,
                           engine::Texture& texture) {
    // Clipping keeps the copies below in range: a change from column -3 with width 10 becomes
    // column 0 with width 7.
    engine::RectInt area = engine::RectInt::Intersect(changed, layer.Bounds());
    if (area.Empty()) return;
    if (texture.width() != layer.width || texture.height() != layer.height) {
        engine::Log::Warning("Penwork::LayerTextures: texture '" + texture.name() + "' is " +
                             std::to_string(texture.width()) + "x" +
                             std::to_string(texture.height()) + ", the layer " +
                             std::to_string(layer.width) + "x" + std::to_string(layer.height));
        return;
    }
    // The sizes are equal from here on, so one index serves both the layer and the texture.
    Color32* to = texture.MutableData32();
    for (int y = area.y; y < area.yMax(); ++y) {
        size_t row = layer.Index(area.x, y);
        std::copy(layer.pixels.begin() + static_cast<std::ptrdiff_t>(row),
                  layer.pixels.begin() + static_cast<std::ptrdiff_t>(row) + area.width, to + row);
    }
    texture.MarkChanged(area);
    texture.Apply();
}

}  // namespace Penwork
