#include "engine/sdk/CrossPromo.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

CrossPromo& CrossPromo::Install(Engine& engine) {
    if (CrossPromo* existing = engine.Find<CrossPromo>()) return *existing;
    engine.Set(std::make_unique<CrossPromo>());
    return engine.Get<CrossPromo>();
}

void CrossPromo::Show(float xPercent, float yPercent, float widthPercent, float heightPercent,
                      float rotationDegrees) {
    if (!initialized) {
        Log::Warning("cross-promo: shown before it was initialised; nothing shows");
        return;
    }
    view = View{true, xPercent, yPercent, widthPercent, heightPercent, rotationDegrees};
}

Rect CrossPromo::ScreenArea(Vec2 screenSize) const {
    float w = screenSize.x * view.widthPercent / 100;
    float h = screenSize.y * view.heightPercent / 100;
    float x = screenSize.x * view.xPercent / 100;
    float top = screenSize.y * (1 - view.yPercent / 100);
    return {x, top - h, w, h};
}

}  // namespace engine
