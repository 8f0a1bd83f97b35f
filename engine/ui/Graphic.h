#pragma once
// Something the renderer draws in a rectangle (an Image, a Label) and, when raycastTarget is
// set, something the pointer can hit. The drawn colour is color × tint × the alpha of the
// canvas groups above; tint belongs to the control that uses this graphic (a button darkens
// it while pressed), so scripts can set color freely.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine::ui {

class RectTransform;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;
    Color tint = Color::White();

    RectTransform* rectTransform() const;
};

}  // namespace engine::ui
