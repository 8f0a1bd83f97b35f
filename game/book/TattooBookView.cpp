/*
 * Shows and hides the book's screen through its transition or, without one, by switching bg
 * directly, and closes it on Escape.
 */
#include "game/book/TattooBookView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "game/library/ViewTransitionEvents.h"
#include "game/services/SDKInitializer.h"

SDKInitializer* TattooBookView::Ads() {
    if (!sdkInitializer) sdkInitializer = scene().FindFirst<SDKInitializer>();
    return sdkInitializer;
}

void TattooBookView::Show() {
    open = true;
    if (viewTransitionEvents)
        viewTransitionEvents->PlayIntro();
    else if (bg)
        bg->SetActive(true);
}

void TattooBookView::Hide() {
    // Cleared before the outro ends, so another Escape meanwhile doesn't start it again.
    open = false;
    if (viewTransitionEvents)
        viewTransitionEvents->PlayOutro();
    else if (bg)
        bg->SetActive(false);
    if (SDKInitializer* ads = Ads()) ads->ShowCrossPromo();
}

void TattooBookView::Update() {
    if (open && GetEngine().input().GetKeyDown(engine::Key::Escape)) Hide();
}
