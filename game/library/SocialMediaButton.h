#pragma once
// A button's action that opens the studio's page on a social network in the system browser.
// Only http and https addresses are opened; anything else is logged and ignored.
#include <string>

#include "engine/core/Component.h"

class SocialMediaButton : public engine::Component {
public:
    // The address, set in the scene.
    std::string urlName;

    void OpenLink();
};
