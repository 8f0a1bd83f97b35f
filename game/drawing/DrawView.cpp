/*
 * Switches the drawing screen's root, canvas and gun on and off together and hands a tattoo's
 * pictures to their renderers, passing over whatever the scene has not set.
 */
#include "game/drawing/DrawView.h"

#include "engine/core/GameObject.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace {

void SetActive(engine::GameObject* object, bool value) {
    if (object) object->SetActive(value);
}

}  // namespace

engine::ui::CanvasGroup* DrawView::CanvasGroup() const {
    return bg ? bg->GetComponent<engine::ui::CanvasGroup>() : nullptr;
}

void DrawView::Show() {
    SetActive(bg, true);
    SetActive(drawable, true);
    SetActive(brush, true);
}

void DrawView::Hide() {
    SetActive(bg, false);
    SetActive(drawable, false);
    SetActive(brush, false);
}

void DrawView::Init(std::shared_ptr<engine::Sprite> refImg,
                    std::shared_ptr<engine::Sprite> outline) {
    if (this->refImg) this->refImg->sprite = refImg;
    if (this->outline) this->outline->sprite = std::move(outline);
    // Two pictures share this sprite, so it is moved only at its last use.
    if (screenCap) screenCap->sprite = std::move(refImg);
}
