#pragma once
// The studio's reminder that a consent is withheld: shown while "AnalyticsConsent" or
// "AdvertisingConsent" is 0, its button opens the consent scene on the data settings. It hides
// when a tattoo is selected and comes back when the drawing is done, so it never covers the
// drawing screen. Whether it shows is decided once, when the component is created.
#include <memory>

#include "engine/core/Component.h"

namespace engine::ui {
class Button;
}  // namespace engine::ui

class WarningPanel : public engine::Component {
public:
    engine::ui::Button* tapButton = nullptr;
    // Whether the overlay was shown when the scene started.
    bool wasActive = false;
    // The scene its button opens.
    const char* consentScene = "GDPR";

    // The hub's start-up step: subscribes TattooSelected and BackFromDrwaing.
    void Init();

protected:
    void Awake() override;

private:
    void BackToDataSettings();

};
