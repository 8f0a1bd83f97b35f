#pragma once
// Starts the ad-mediation SDK at boot, once per process: gives it the key from the build
// settings, initialises it and the cross-promotion view. A second starter (a scene loaded
// again) destroys its own object. The SDK is an engine service and outlives every scene, so
// the starter's object need not; Instance is cleared when it goes.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class AdSdkStarter : public engine::Component {
public:
    static inline AdSdkStarter* Instance = nullptr;

protected:
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine StartSdk();
};
