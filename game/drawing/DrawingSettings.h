#pragma once
// Keyboard shortcuts for the canvas's line style, and setters for its pen that a scene may bind
// to buttons. The game's own tools go through the drawing screen controller instead.
//
//   key 1   continuous line (waitTime 0, drawTime 0)
//   key 2   dashed          (waitTime 0.2, drawTime 0.2)
//   key 3   dotted          (waitTime 0.2, drawTime 0)
// The keys act on Drawable::Instance in that order within a frame.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace Penwork {

class DrawingSettings : public engine::Component {
public:
    void SetMarkerColour(engine::Color new_color);
    void SetMarkerWidth(int new_width);
    // Truncated toward zero.
    void SetMarkerWidth(float new_width);  // a width no int holds is ignored
    void SetMarkerRed();
    void SetMarkerBlack();
    void SetMarkerBlue();
    // Transparent white in float channels: (255, 255, 255, 0).
    void SetEraser();

protected:
    void Update() override;
};

}  // namespace Penwork
