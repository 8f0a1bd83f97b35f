/*
 * Switches the drawing screen's root, canvas and gun on or off together and hands a tattoo's
 * pictures to the three places that show them.
 */
#include "game/drawing/DrawView.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/base/Shown.h"

engine::ui::CanvasGroup* DrawView::CanvasGroup() const {
    return bg ? bg->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void DrawView::Show() {
    SetShown(bg, true);
    SetShown(drawable, true);
    SetShown(brush, true);
}

void DrawView::Hide() {
    SetShown(bg, false);
    SetShown(drawable, false);
    SetShown(brush, false);
}

void DrawView::Init(std::shared_ptr<engine::Sprite> refImg,
                    std::shared_ptr<engine::Sprite> outline) {
    // The parameters hide the fields of the same name, hence this->. The picture is copied here
    // because screenCap takes the parameter itself last.
    if (this->refImg) this->refImg->sprite = refImg;
    if (this->outline) this->outline->sprite = std::move(outline);
    if (screenCap) screenCap->sprite = std::move(refImg);
}
