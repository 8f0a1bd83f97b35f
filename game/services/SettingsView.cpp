/*
 * Opens and closes the settings screen, keeping the gun from drawing and the cross-promotion view
 * hidden in between. Show saves the drawing permission it finds and Hide puts it back, so the two
 * work as a pair around drawingWasAllowed. Update turns the back key into a Hide.
 */
#include "game/services/SettingsView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/base/GameManager.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/services/SDKInitializer.h"

SDKInitializer* SettingsView::Ads() {
    if (!sdkInitializer) sdkInitializer = scene().FindFirst<SDKInitializer>();
    return sdkInitializer;
}

void SettingsView::Show() {
    // A second Show while open must not save again: drawing is already off by then, so it would
    // store false and Hide would leave the gun stopped.
    if (!open) drawingWasAllowed = GameManager::DrawingAllowed();
    open = true;
    GameManager::AllowDrawing(false);
    if (viewTransitionEvents) viewTransitionEvents->PlayIntro();
    if (bg) bg->SetActive(true);
    if (SDKInitializer* ads = Ads()) ads->HideCrossPromo();
}

void SettingsView::Hide() {
    // Drawing comes back only if it was allowed before: a prompt or a lesson that had
    // stopped the gun keeps it stopped.
    if (open) GameManager::AllowDrawing(drawingWasAllowed);
    open = false;
    if (viewTransitionEvents) viewTransitionEvents->PlayOutro();
    else if (bg) bg->SetActive(false);
    if (SDKInitializer* ads = Ads()) ads->ShowCrossPromo();
}

void SettingsView::Update() {
    if (open && GetEngine().input().GetKeyDown(engine::Key::Escape)) Hide();
}
