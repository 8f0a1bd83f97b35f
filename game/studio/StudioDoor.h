#pragma once
// The studio's front door: it stands open while a customer passes through the doorway and
// closes behind them, so nobody walks in or out through a shut door. It watches the
// customers under `customers` and shows `open` (the open doorway over the painted door).
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

class StudioDoor : public engine::Component {
public:
    // How near the threshold (studio units) a visible customer holds the door open.
    static constexpr float reach = 1.4f;

    engine::GameObject* customers = nullptr;
    engine::GameObject* open = nullptr;

    // Whether a shown customer is within reach of the threshold now.
    bool SomeoneInDoorway() const;

    void Start() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    void Refresh();
};
