/*
 * Connects the settings screen's controls to the saved options. Start hooks up the controls that
 * are set and draws their first state; after that a click on an on/off button changes a key,
 * directly or through the audio manager, and RefreshMarkers reads the store again. No copy of an
 * option is kept here, so what the screen shows follows what was saved.
 */
#include "game/services/SettingsViewController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"
#include "game/services/SettingsView.h"

namespace {

// The off marker is the button's first child.
void ShowMarker(engine::ui::Button* button, bool off) {
    // A button without children has no marker to switch, and front() needs at least one child.
    if (!button || button->gameObject().children().empty()) return;
    button->gameObject().children().front()->SetActive(off);
}

}  // namespace

AudioManager* SettingsViewController::Audio() {
    if (!audioManager) audioManager = scene().FindFirst<AudioManager>();
    return audioManager;
}

void SettingsViewController::Start() {
    SettingsView* view = settingsView;
    if (!view) return;
    DecideConsentButton();
    if (view->gdprBtn) view->gdprBtn->onClick.Connect(*this, [this] { OpenDataSettings(); });
    if (view->closeBtn) view->closeBtn->onClick.Connect(*this, [view] { view->Hide(); });
    if (view->vibrationBtn) view->vibrationBtn->onClick.Connect(*this, [this] { FlipVibration(); });
    if (view->musicBtn) view->musicBtn->onClick.Connect(*this, [this] { FlipMusic(); });
    if (view->soundBtn) view->soundBtn->onClick.Connect(*this, [this] { FlipSound(); });
    if (view->leftHandControl) {
        view->leftHandControl->onValueChanged.Connect(*this,
            [this](bool on) { OnLeftHandChanged(on); });
        auto* store = GetEngine().Find<engine::KeyValueStore>();
        // Set without notifying because the handler is already connected and would write the key
        // straight back. Without a store the toggle starts off.
        view->leftHandControl->SetIsOnWithoutNotify(
            store && SaveKeys::LeftHandControl.Read(*store) == 1);
    }
    if (view->inkSymbols) {
        view->inkSymbols->onValueChanged.Connect(*this,
                                                 [this](bool on) { OnInkSymbolsChanged(on); });
        auto* store = GetEngine().Find<engine::KeyValueStore>();
        view->inkSymbols->SetIsOnWithoutNotify(store && SaveKeys::InkSymbols.Read(*store) == 1);
    }
    GameEvents::Receive<GameEvents::DebugMode>().Subscribe(
        *this, [view](const GameEvents::DebugMode&) {
            if (view->debugPanel) view->debugPanel->SetActive(true);
        });
    RefreshMarkers();
}

void SettingsViewController::DecideConsentButton() {
    engine::ui::Button* button = settingsView->gdprBtn;
    auto* ads = GetEngine().Find<engine::AdMediation>();
    if (!button) return;
    // May run long after this method has returned, from the SDK's signal, so it holds copies of
    // both pointers. It reads ads unchecked and must only be used after the null check below.
    auto decide = [button, ads] {
        button->gameObject().SetActive(ads->consentDialogState ==
                                       engine::ConsentDialogState::Applies);
    };
    if (!ads) {
        button->gameObject().SetActive(false);
        return;
    }
    // When the SDK finished initialising before this scene started, waiting for its signal would
    // be too late, so the state is read at once.
    if (ads->IsInitialized()) {
        decide();
        return;
    }
    // Hidden until the SDK says whether consent applies.
    button->gameObject().SetActive(false);
    ads->OnSdkInitialized.Connect(*this, decide);
}

void SettingsViewController::OpenDataSettings() {
    // The key is saved before the scene change so that the loaded scene can find it. Without a
    // store the scene still opens.
    if (auto* store = GetEngine().Find<engine::KeyValueStore>())
        SaveKeys::DirectToDataControl.Write(*store, 1);
    GetEngine().scenes().LoadScene(0);
}

void SettingsViewController::FlipVibration() {
    if (auto* store = GetEngine().Find<engine::KeyValueStore>())
        SaveKeys::Vibration.Write(*store, SaveKeys::Vibration.Read(*store) == 1 ? 0 : 1);
    RefreshMarkers();
}

void SettingsViewController::FlipMusic() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    AudioManager* audio = Audio();
    // Both are needed: the store tells the present state and the audio manager changes it. A
    // stored 1 mutes, and any other value, such as 0, unmutes. If either is missing, nothing
    // changes.
    if (store && audio) {
        if (SaveKeys::MusicVolume.Read(*store) == 1) audio->MuteMusic();
        else audio->UnmuteMusic();
    }
    RefreshMarkers();
}

void SettingsViewController::FlipSound() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    AudioManager* audio = Audio();
    if (store && audio) {
        if (SaveKeys::EffectsVolume.Read(*store) == 1) audio->MuteEffects();
        else audio->UnmuteEffects();
    }
    RefreshMarkers();
}

void SettingsViewController::OnLeftHandChanged(bool on) {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    if (!store) return;
    SaveKeys::LeftHandControl.Write(*store, on ? 1 : 0);
    // The toggle is set from what the store now holds, not from the argument. A notifying call
    // here would enter this handler again.
    if (settingsView && settingsView->leftHandControl)
        settingsView->leftHandControl->SetIsOnWithoutNotify(
            SaveKeys::LeftHandControl.Read(*store) == 1);
}

void SettingsViewController::OnInkSymbolsChanged(bool on) {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    if (!store) return;
    SaveKeys::InkSymbols.Write(*store, on ? 1 : 0);
    if (settingsView && settingsView->inkSymbols)
        settingsView->inkSymbols->SetIsOnWithoutNotify(SaveKeys::InkSymbols.Read(*store) == 1);
}

// Has to be called after a key changes, since the markers do not watch the store. A stored 1 hides
// the marker and a stored 0 shows it; without a store the markers stay as they were.
void SettingsViewController::RefreshMarkers() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    if (!settingsView || !store) return;
    ShowMarker(settingsView->vibrationBtn, SaveKeys::Vibration.Read(*store) != 1);
    ShowMarker(settingsView->musicBtn, SaveKeys::MusicVolume.Read(*store) != 1);
    ShowMarker(settingsView->soundBtn, SaveKeys::EffectsVolume.Read(*store) != 1);
}
