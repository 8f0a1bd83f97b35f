/*
 * Falls back to the object's own Canvas, and does nothing if there is none.
 */
#include "game/library/CanvasToScreenSize.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

void CanvasToScreenSize::Start() {
    if (!canvas) canvas = gameObject().GetComponent<engine::ui::Canvas>();
    if (canvas) canvas->SetRenderMode(engine::ui::RenderMode::WorldSpace);
}
