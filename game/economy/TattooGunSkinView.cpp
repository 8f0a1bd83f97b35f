/*
 * Switches the window's root object on and off; hiding also calls the ad service when one exists.
 */
#include "game/economy/TattooGunSkinView.h"

#include "game/base/GameManager.h"
#include "game/services/SDKInitializer.h"

void TattooGunSkinView::Show() {
    if (bg) bg->SetActive(true);
}

void TattooGunSkinView::Hide() {
    if (bg) bg->SetActive(false);
    if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
}
