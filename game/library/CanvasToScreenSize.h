#pragma once
// Switches its canvas to world-space rendering when it starts, so the canvas sits in the
// world with the camera's view instead of over the screen.
#include "engine/core/Component.h"

namespace engine::ui {
class Canvas;
}  // namespace engine::ui

class CanvasToScreenSize : public engine::Component {
public:
    // Its own canvas; found on the object when unset.
    engine::ui::Canvas* canvas = nullptr;

protected:
    void Start() override;
};
