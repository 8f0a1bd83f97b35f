#include "game/drawing/DrawingSettings.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/drawing/Drawable.h"

namespace Penwork {

namespace {

void SetLineStyle(float waitTime, float drawTime) {
    if (!Drawable::Instance) return;
    Drawable::Instance->waitTime = waitTime;
    Drawable::Instance->drawTime = drawTime;
}

}  // namespace

void DrawingSettings::Update() {
    const engine::Input& input = GetEngine().input();
    if (input.GetKeyDown(engine::Key::Alpha1)) SetLineStyle(0, 0);
    if (input.GetKeyDown(engine::Key::Alpha2)) SetLineStyle(0.2f, 0.2f);
    if (input.GetKeyDown(engine::Key::Alpha3)) SetLineStyle(0.2f, 0);
}

void DrawingSettings::SetMarkerColour(engine::Color new_color) { Drawable::Pen_Colour = new_color; }

void DrawingSettings::SetMarkerWidth(int new_width) { Drawable::Pen_Width = new_width; }

void DrawingSettings::SetMarkerWidth(float new_width) {
    // A width no int can hold (or not a number) would make the conversion undefined.
    if (!(std::fabs(new_width) < 2147483648.0f)) {
        engine::Log::Error("DrawingSettings: pen width " + std::to_string(new_width) +
                           " ignored");
        return;
    }
    SetMarkerWidth(static_cast<int>(new_width));
}

// The canvas paints with its pen alone, so choosing a pen colour needs no brush to be chosen
// again afterwards.
void DrawingSettings::SetMarkerRed() { SetMarkerColour({1, 0, 0, 1}); }

void DrawingSettings::SetMarkerBlack() { SetMarkerColour({0, 0, 0, 1}); }

void DrawingSettings::SetMarkerBlue() { SetMarkerColour({0, 0, 1, 1}); }

void DrawingSettings::SetEraser() { SetMarkerColour({255, 255, 255, 0}); }

}  // namespace Penwork
