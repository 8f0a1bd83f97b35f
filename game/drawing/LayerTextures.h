#pragma once
// Hands the canvas's layers to the textures the scene shows: only the rectangles an operation
// reported are copied and marked for upload.
#include "engine/gfx/Texture.h"
#include "game/drawing/Canvas.h"

namespace Penwork {

class LayerTextures {
public:
    // Copies the rectangle of the layer into the texture and applies it. Nothing for an empty
    // rectangle; a texture of another size than the layer is left alone, with a log line.
    static void Upload(const PixelLayer& layer, const engine::RectInt& changed,
                       engine::Texture& texture);
    static void Upload(const Canvas& canvas, const LayerChanges& changes,
                       engine::Texture& committed, engine::Texture& stroke) {
        Upload(canvas.layer1(), changes.committed, committed);
        Upload(canvas.layer2(), changes.stroke, stroke);
    }
};

}  // namespace Penwork
