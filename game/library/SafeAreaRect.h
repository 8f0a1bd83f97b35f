#pragma once
// Keeps a screen's content inside the device's safe area: when it starts, its rectangle's
// anchors become the safe area in normalised screen units, so a phone's notch and home bar
// stay clear. Applied once; the rectangle should span its parent with no offsets.
#include "engine/core/Component.h"

namespace engine::ui {
class RectTransform;
}  // namespace engine::ui

class SafeAreaRect : public engine::Component {
public:
    // Its own rectangle; found on the object when unset.
    engine::ui::RectTransform* rectTrans = nullptr;

protected:
    void Start() override;
};
