/*
 * Scores the unfinished drawing at intervals to publish the customer's mood, and separately copies
 * the drawing into a square sprite. Enabling starts a loop that launches a check and then holds at
 * waitingForScore until OnScore clears it, so the loop's checks do not overlap. The copy shares
 * only the drawImg reference with that loop and is made when SetTarget is called.
 */
#include "game/results/ScreenCapture.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/drawing/Drawable.h"
#include "game/results/CompletitionCheckerBehaviour.h"

using Penwork::Drawable;

std::optional<EmojiType> ScreenCapture::MoodFor(float score) {
    // NaN fails every comparison below and would come out as Mad, so it is caught first. The
    // limits are exclusive: 75 gives Like, and 10 gives Mad, as does a negative score.
    if (std::isnan(score) || score == 0) return std::nullopt;
    if (score > 75) return EmojiType::Love;
    if (score > 25) return EmojiType::Like;
    if (score > 10) return EmojiType::Annoyed;
    return EmojiType::Mad;
}

void ScreenCapture::OnEnable() {
    // Without this, a loop from an earlier enable could still run beside the new one.
    StopAllRoutines();
    // A check dropped by the disable never reports; waiting for it would end the reactions.
    waitingForScore = false;
    StartRoutine(DoScreenCap());
}

engine::Routine ScreenCapture::DoScreenCap() {
    co_await engine::WaitUntil{[] { return Drawable::Instance != nullptr; }};
    while (true) {
        co_await engine::WaitUntil{
            [] { return Drawable::Instance && Drawable::Instance->StartedDrawing(); }};
        co_await engine::WaitUntil{[this] { return !waitingForScore; }};
        co_await engine::WaitUntil{[] { return Drawable::Instance && Drawable::Instance->Can_Draw; }};
        co_await engine::WaitForSeconds{reactionWait};
        // A check that could not start leaves the flag false, so the loop tries again after
        // another full pause instead of waiting for a score that will not come.
        if (StartCheck()) waitingForScore = true;
    }
}

bool ScreenCapture::StartCheck() {
    CompletitionChecker* checker =
        GameManager::Instance ? GameManager::Instance->completitionChecker : nullptr;
    if (!checker) return false;
    std::shared_ptr<const engine::Texture> reference;
    if (refImage && refImage->sprite) reference = refImage->sprite->texture;
    if (!reference) reference = checker->ReferenceTexture();
    std::shared_ptr<const engine::Texture> drawing;
    if (drawImg && drawImg->sprite) drawing = drawImg->sprite->texture;
    if (!drawing) drawing = checker->DrawingTexture();
    if (!reference || !drawing) return false;
    StartRoutine(checker->CheckCompletition(reference, drawing,
                                            [this](float score) { OnScore(score); }, false));
    return true;
}

void ScreenCapture::OnScore(float score) {
    // The flag stays set here; OnEnable clears it for the next cycle.
    if (!gameObject().activeInHierarchy()) return;
    waitingForScore = false;
    if (std::optional<EmojiType> mood = MoodFor(score))
        GameEvents::Publish(GameEvents::ShowEmoji{*mood});
}

void ScreenCapture::SetTarget() {
    std::shared_ptr<engine::Sprite> source = drawImg ? drawImg->sprite : nullptr;
    if (!source || !source->texture || source->rect.width <= 0 || source->rect.height <= 0 ||
        ImageSize <= 0) {
        engine::Log::Warning("ScreenCapture: '" + gameObject().Path() +
                             "' has no drawing or no size to capture");
        return;
    }
    const engine::Texture& from = *source->texture;
    auto texture = std::make_shared<engine::Texture>(ImageSize, ImageSize);
    std::vector<engine::Color32> pixels(static_cast<size_t>(ImageSize) * ImageSize);
    // 4 bits a channel, as the capture format holds them: each byte keeps its top nibble.
    auto quantise = [](uint8_t v) { return static_cast<uint8_t>((v >> 4) * 17); };
    for (int y = 0; y < ImageSize; ++y) {
        for (int x = 0; x < ImageSize; ++x) {
            // Takes one source pixel without blending: with a rect 512 wide and ImageSize 256, x =
            // 255 reads column 510 of the rect, so the last sample stays inside it.
            int sx = source->rect.x + x * source->rect.width / ImageSize;
            int sy = source->rect.y + y * source->rect.height / ImageSize;
            engine::Color32 c = from.GetPixel32(sx, sy);
            // Multiplying by 17 repeats the nibble in both halves, so 0 and 255 survive exactly
            // and 200 becomes 12 * 17 = 204.
            pixels[static_cast<size_t>(x) + static_cast<size_t>(y) * ImageSize] = {
                quantise(c.r), quantise(c.g), quantise(c.b), quantise(c.a)};
        }
    }
    texture->SetPixels32(pixels);
    texture->Apply();
    auto sprite = std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(texture, {0, 0}));
    if (!originalResult)
        originalResult = std::move(sprite);
    else
        drawResult = std::move(sprite);
}
