/*
 * Holds the state of the promotion view and converts its percentages to pixels. Init has to come
 * before Show, which otherwise logs a warning and leaves the view unchanged.
 */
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

// On a 1000 by 2000 screen one percent is 10 pixels, so x 10, y 20 and size 30 by 30 give x 100,
// top 1800 and a rectangle from y 1500.
Rect CrossPromo::ScreenArea(Vec2 screenSize) const {
    float unit = screenSize.x / 100;
    float w = unit * view.widthPercent;
    float h = unit * view.heightPercent;
    float x = unit * view.xPercent;
    float top = screenSize.y - unit * view.yPercent;
    return {x, top - h, w, h};
}

}  // namespace engine
