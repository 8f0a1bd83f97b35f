/*
 * Puts the given sprites into the entry's two images, skipping an image that is not set.
 */
#include "game/economy/SkinEntryView.h"

#include "engine/ui/Image.h"

void SkinEntryView::Initialize(std::shared_ptr<engine::Sprite> icon,
                               std::shared_ptr<engine::Sprite> frameSprite) {
    if (skinImage) skinImage->sprite = std::move(icon);
    if (frame) frame->sprite = std::move(frameSprite);
}
