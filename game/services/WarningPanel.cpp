/*
 * Reminds the player of a withheld consent and leads back to the consent scene. Awake reads both
 * keys once into wasActive, which the handlers subscribed in Init check on each event, so Awake
 * must run before those events arrive.
 */
#include "game/services/WarningPanel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "game/base/GameEvents.h"
#include "game/base/SaveKeys.h"

void WarningPanel::Awake() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    // Both keys must be non-zero: 1 and 0 still shows the panel. A missing store counts as consent
    // not given.
    bool given = store && SaveKeys::AnalyticsConsent.Read(*store) != 0 &&
                 SaveKeys::AdvertisingConsent.Read(*store) != 0;
    wasActive = !given;
    gameObject().SetActive(wasActive);
    if (wasActive && tapButton) tapButton->onClick.Connect(*this, [this] { BackToDataSettings(); });
}

void WarningPanel::Init() {
    // Subscribed even when both consents were given; wasActive is then false and keeps the second
    // handler from bringing up the panel.
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected&) {
            if (wasActive) gameObject().SetActive(false);
        });
    GameEvents::Receive<GameEvents::BackFromDrwaing>().Subscribe(
        *this, [this](const GameEvents::BackFromDrwaing&) {
            if (wasActive) gameObject().SetActive(true);
        });
}

void WarningPanel::BackToDataSettings() {
    auto* store = GetEngine().Find<engine::KeyValueStore>();
    if (store) SaveKeys::DirectToDataControl.Write(*store, 1);
    GetEngine().scenes().LoadScene(consentScene);
}

