/*
 * Switches the overlay's root object on and off, if set.
 */
#include "game/studio/MainOverlayView.h"

#include "engine/core/GameObject.h"

void MainOverlayView::Show() {
    if (bg) bg->SetActive(true);
}

void MainOverlayView::Hide() {
    if (bg) bg->SetActive(false);
}
