/*
 * Runs the consent flow as a small state machine over the saved settings. Start either opens the
 * data settings directly or waits for the ad SDK, after which OnSdkInitialized leaves at once,
 * accepts everything or shows the opener. Button handlers switch panels through Show, or settle
 * the answers in the store and end in Leave, which gives the SDK its consent flag before the next
 * scene loads. Once left is set, the SDK callback and the handlers that write answers do nothing.
 */
#include "game/services/GDPR.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/base/SaveKeys.h"

engine::KeyValueStore* GDPR::Store() const { return GetEngine().Find<engine::KeyValueStore>(); }

engine::AdMediation* GDPR::Ads() const { return GetEngine().Find<engine::AdMediation>(); }

void GDPR::OpenLink(const std::string& link) { GetEngine().platform().OpenURL(link); }

// --- Start ---------------------------------------------------------------------------------

void GDPR::Start() {
    Show(Panel::Waiting);
    engine::KeyValueStore* store = Store();
    if (!store) {
        engine::Log::Error("GDPR: the engine has no key-value store; consent cannot be kept");
        return;
    }
    // Tested before the SDK is looked up, so the data settings open even in an engine without one.
    if (SaveKeys::DirectToDataControl.Read(*store) == 1) {
        WireButtons();
        OpenDataSettings();
        return;
    }
    engine::AdMediation* ads = Ads();
    if (!ads) {
        engine::Log::Error("GDPR: no ad SDK; the consent flow waits for one");
        return;
    }
    // An SDK that is already initialised will not raise the event again; connecting alone would
    // leave the loading image up.
    if (ads->IsInitialized()) OnSdkInitialized();
    else ads->OnSdkInitialized.Connect(*this, [this] { OnSdkInitialized(); });
}

void GDPR::OnSdkInitialized() {
    engine::KeyValueStore* store = Store();
    engine::AdMediation* ads = Ads();
    if (!store || !ads || left) return;
    // All three must be nonzero: consents of 1 and 1 with the dialog flag at 0 still go on to the
    // dialog state.
    bool given = SaveKeys::AnalyticsConsent.Read(*store) != 0 &&
                 SaveKeys::AdvertisingConsent.Read(*store) != 0 &&
                 SaveKeys::ConsentDialogDisplayed.Read(*store) != 0;
    if (given) {
        Leave(true);
        return;
    }
    switch (ads->consentDialogState) {
        case engine::ConsentDialogState::DoesNotApply: AcceptAll(); break;
        case engine::ConsentDialogState::Applies:
            WireButtons();
            Show(Panel::Opener);
            break;
        default:
            // An undetermined state counts as "does not apply": nobody is asked, all is on.
            AcceptAll();
            break;
    }
}

void GDPR::WireButtons() {
    // A second round of connections would run Flip twice per tap, turning a toggle on and straight
    // off again.
    if (wired) return;
    wired = true;
    auto on = [this](engine::ui::Button* button, auto action) {
        if (button) button->onClick.Connect(*this, action);
    };
    on(awesomeButtonOne, [this] { AcceptAll(); });
    on(awesomeButtonTwo, [this] { AcceptAll(); });
    on(manageDataSettingsButton, [this] { Show(Panel::Explanation); });
    on(backButton, [this] { Show(Panel::Explanation); });
    on(nextButton, [this] { OpenDataSettings(); });
    on(fixSettingsButton, [this] { OpenDataSettings(); });
    on(acceptButton, [this] { ConfirmDataSettings(); });
    on(understandButton, [this] { ContinueWithoutConsent(); });
    on(analyticsConsentButton, [this] { Flip(true); });
    on(advertisingConsentButton, [this] { Flip(false); });
}

// --- Panels --------------------------------------------------------------------------------

void GDPR::Show(Panel which) {
    panel = which;
    auto set = [](engine::GameObject* object, bool active) {
        if (object) object->SetActive(active);
    };
    set(makeBetterPanel, which == Panel::Opener);
    set(howBetterPanel, which == Panel::Explanation);
    set(dataSettingsPanel, which == Panel::DataSettings);
    set(finalWarningPanel, which == Panel::FinalWarning);
    set(loadingImage, which == Panel::Waiting);
}

void GDPR::OpenDataSettings() {
    Show(Panel::DataSettings);
    engine::KeyValueStore* store = Store();
    if (!store) return;
    // The marks are read from the store on every opening, so they show what Flip last wrote.
    if (checkmarkAnalytics)
        checkmarkAnalytics->SetActive(SaveKeys::AnalyticsConsent.Read(*store) != 0);
    if (checkmarkAdvertising)
        checkmarkAdvertising->SetActive(SaveKeys::AdvertisingConsent.Read(*store) != 0);
}

void GDPR::Flip(bool analytics) {
    engine::KeyValueStore* store = Store();
    if (!store || left) return;
    const SaveKeys::Setting& key =
        analytics ? SaveKeys::AnalyticsConsent : SaveKeys::AdvertisingConsent;
    engine::GameObject* mark = analytics ? checkmarkAnalytics : checkmarkAdvertising;
    // Zero becomes 1 and any other value becomes 0. The choice is stored at once, so
    // ConfirmDataSettings only has to read it back.
    bool on = key.Read(*store) == 0;
    key.Write(*store, on ? 1 : 0);
    if (mark) mark->SetActive(on);
}

// --- Ways out --------------------------------------------------------------------------------

void GDPR::AcceptAll() {
    engine::KeyValueStore* store = Store();
    if (!store || left) return;
    SaveKeys::ConsentDialogDisplayed.Write(*store, 1);
    // Cleared so that the next start of this scene does not jump straight to the data settings.
    SaveKeys::DirectToDataControl.Write(*store, 0);
    SaveKeys::AnalyticsConsent.Write(*store, 1);
    SaveKeys::AdvertisingConsent.Write(*store, 1);
    Leave(true);
}

void GDPR::ConfirmDataSettings() {
    engine::KeyValueStore* store = Store();
    if (!store || left) return;
    // With analytics 1 and advertising 0 the final warning shows; left stays false, so the toggles
    // can still be changed.
    if (SaveKeys::AnalyticsConsent.Read(*store) == 1 &&
        SaveKeys::AdvertisingConsent.Read(*store) == 1) {
        SaveKeys::DirectToDataControl.Write(*store, 0);
        Leave(true);
        return;
    }
    Show(Panel::FinalWarning);
}

// The two consent settings keep what the toggles stored: analytics may stay 1 while the SDK is
// told there is no consent.
void GDPR::ContinueWithoutConsent() {
    engine::KeyValueStore* store = Store();
    if (!store || left) return;
    SaveKeys::ConsentDialogDisplayed.Write(*store, 1);
    SaveKeys::DirectToDataControl.Write(*store, 0);
    Leave(false);
}

// The flow ends once: a second tap in the frame before the scene changes does nothing.
void GDPR::Leave(bool hasUserConsent) {
    // Set before the calls below, so that anything they trigger already finds the flow ended.
    left = true;
    if (engine::AdMediation* ads = Ads()) ads->SetHasUserConsent(hasUserConsent);
    GetEngine().scenes().LoadScene(nextScene);
}
