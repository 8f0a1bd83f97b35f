#pragma once
// The consent flow of the scene "GDPR", the build's first scene. Where the ad SDK reports that
// consent applies it asks for analytics and personalised-advertising consent over four panels
// (an opener, an explanation, the data settings with two toggles, a final warning), keeps the
// answers in the store, hands the ad SDK its has-user-consent flag and loads "Splash".
//
// When the scene starts:
//   "DirectToDataControl" 1      open the data settings at once (from the game's warning
//                                overlay or the settings screen)
//   earlier full consent         once the SDK is initialised: has-user-consent true, "Splash"
//   otherwise                    once the SDK is initialised, by its consent dialog state:
//                                applies -> the opener; does not apply -> accept all;
//                                undetermined or anything else -> all on, "Splash"
// An SDK that is already initialised when the scene starts (the scene was opened again) counts
// as reporting at once; it reports only once per run.
//
//   from            event                     to
//   opener          accept                    game, all accepted
//   opener          manage                    explanation
//   explanation     accept                    game, all accepted
//   explanation     next                      data settings
//   data settings   back                      explanation
//   data settings   confirm, both on          game ("ConsentDialogDisplayed" left as it is)
//   data settings   confirm, either off       final warning
//   final warning   fix settings              data settings
//   final warning   understand                game without consent
// Exactly one panel shows at a time; the loading image shows until a panel or the game does.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class AdMediation;
class KeyValueStore;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

class GDPR : public engine::Component {
public:
    // What the flow shows, for the scene and for tests.
    enum class Panel { Waiting, Opener, Explanation, DataSettings, FinalWarning };

    engine::GameObject* makeBetterPanel = nullptr;
    engine::GameObject* howBetterPanel = nullptr;
    engine::GameObject* dataSettingsPanel = nullptr;
    engine::GameObject* finalWarningPanel = nullptr;

    engine::ui::Button* awesomeButtonOne = nullptr;
    engine::ui::Button* manageDataSettingsButton = nullptr;
    engine::ui::Button* awesomeButtonTwo = nullptr;
    engine::ui::Button* nextButton = nullptr;
    engine::ui::Button* acceptButton = nullptr;
    engine::ui::Button* backButton = nullptr;
    engine::ui::Button* fixSettingsButton = nullptr;
    engine::ui::Button* understandButton = nullptr;
    engine::ui::Button* analyticsConsentButton = nullptr;
    engine::ui::Button* advertisingConsentButton = nullptr;

    engine::GameObject* checkmarkAnalytics = nullptr;
    engine::GameObject* checkmarkAdvertising = nullptr;
    engine::GameObject* loadingImage = nullptr;

    // The scene the flow opens when it ends.
    std::string nextScene = "Splash";

    // Opens an address in the system browser (only http and https addresses open).
    void OpenLink(const std::string& link);

    Panel shown() const { return panel; }

protected:
    void Start() override;

private:
    void WireButtons();
    void OnSdkInitialized();
    void Show(Panel which);
    void OpenDataSettings();
    void AcceptAll();
    void ConfirmDataSettings();
    void ContinueWithoutConsent();
    void Flip(bool analytics);
    void Leave(bool hasUserConsent);
    engine::KeyValueStore* Store() const;
    engine::AdMediation* Ads() const;

    Panel panel = Panel::Waiting;
    bool wired = false;
    bool left = false;
};
