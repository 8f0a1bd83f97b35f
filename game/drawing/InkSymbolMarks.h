#pragma once
// The symbols on the colour buttons: shown while the "Ink symbols" setting is on, hidden
// while it is off, followed every frame the panel they sit on is open, so a change in the
// settings shows at once.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}  // namespace engine

class InkSymbolMarks : public engine::Component {
public:
    // One symbol object a button, set in the scene.
    std::vector<engine::GameObject*> marks;

protected:
    void OnEnable() override;
    void Update() override;

private:
    void Follow();
    int shown = -1;
};
