/*
 * Scores a drawing against its reference over many frames, and runs the final check when a
 * finished tattoo is announced. Both ways in, CheckCompletition and OnTattooCompleted, prepare the
 * reference, copy the drawing's pixels and hand them to RunCheck, which steps the check once a
 * frame and reports at the end. The final check also leaves its pictures and breakdown in the
 * final member for the accessors. Its counter, flag and breakdown are shared with the routine, so
 * selecting another tattoo replaces the members while the running check keeps the old objects.
 */
#include "game/results/CompletitionCheckerBehaviour.h"

#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Label.h"
#include "game/base/GameEvents.h"
#include "game/drawing/Drawable.h"
#include "game/scoring/CompletitionChecker.h"

// A plain function, not a coroutine: the reference is prepared and the pixels are copied during
// the call itself, before the returned routine takes its first step. RunCheck takes its arguments
// by value because they must live in the routine's frame across the waits.
engine::Routine CompletitionChecker::CheckCompletition(
    std::shared_ptr<const engine::Texture> tattoo, std::shared_ptr<const engine::Texture> drawImg,
    ScoreAction onScore, bool checkAll) {
    std::shared_ptr<const game::TattooReference> reference;
    if (tattoo) reference = Reference(*tattoo);
    // The drawing is copied: the canvas goes on painting while the check runs.
    auto drawing = std::make_shared<const std::vector<engine::Color32>>(
        drawImg ? drawImg->GetPixels32() : std::vector<engine::Color32>{});
    int width = drawImg ? drawImg->width() : 0;
    int height = drawImg ? drawImg->height() : 0;
    if (!tattoo || !drawImg)
        engine::Log::Error(std::string("CompletitionChecker: no ") +
                           (tattoo ? "drawing" : "reference") + " picture to check");
    return RunCheck(std::move(reference), std::move(drawing), width, height, std::move(onScore),
                    checkAll, std::make_shared<int>(0));
}

engine::Routine CompletitionChecker::RunCheck(
    std::shared_ptr<const game::TattooReference> reference,
    std::shared_ptr<const std::vector<engine::Color32>> drawing, int drawWidth, int drawHeight,
    ScoreAction onScore, bool checkAll, std::shared_ptr<int> progress,
    std::shared_ptr<game::ScoreBreakdown> breakdown) {
    // A refused check is done at once; it still reports after the usual 33 frames, so no
    // caller sees a score arrive sooner than it would for a real check.
    constexpr int checkFrames = game::TattooReference::blockSize / 2 + 1;
    game::CompletitionCheck check;
    // Without a reference the check is never begun, and a check not begun has nothing to scan.
    const bool begun =
        reference &&
        check.Begin(reference, game::PixelView{drawWidth, drawHeight, drawing->data()}, checkAll,
                    breakdown.get());
    *progress = check.PixelCount();
    // With blocks of 64, checkFrames is 64 / 2 + 1 = 33: Begin accounts for the first part and
    // this loop for the other 32, one Step after each wait.
    for (int frame = 1; frame < checkFrames; ++frame) {
        co_await engine::NextFrame{};
        if (begun) check.Step();
        *progress = check.PixelCount();
    }
    float score = reference ? check.Score() : std::nanf("");
    ShowPercentage(score);
    if (onScore) onScore(score);
}

void CompletitionChecker::ShowPercentage(float score) {
    if (!percentage) return;
    // A score that is not a finite number has no whole number to show.
    percentage->text =
        std::isfinite(score) ? std::to_string(static_cast<long long>(std::ceil(score))) : "0";
}

std::shared_ptr<const game::TattooReference> CompletitionChecker::Reference(
    const engine::Texture& tattoo) {
    // Both the address and the version must match, so a picture whose version has changed is
    // prepared again. Only one reference is kept: checks that alternate between two tattoos
    // prepare one each time. A null result is not reused either.
    if (prepared && preparedFor == &tattoo && preparedVersion == tattoo.version())
        return prepared;
    prepared = game::TattooReference::Prepare(
        game::PixelView{tattoo.width(), tattoo.height(), tattoo.Data32()});
    preparedFor = &tattoo;
    preparedVersion = tattoo.version();
    return prepared;
}

void CompletitionChecker::Start() {
    publishScore = [](float score) { GameEvents::Publish(GameEvents::TattooScore{score}); };
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& e) {
            data = e.tattooData;
            // A new tattoo has no final check yet; the running one keeps its own counter.
            finalPixels = std::make_shared<int>(0);
            // The fresh FinalCheck brings its own reported flag. An older check that ends after
            // this still publishes its score, but sets the old flag, so FinalBreakdown stays null
            // for the new tattoo.
            final = FinalCheck{};
        });
    GameEvents::Receive<GameEvents::TattooCompleted>().Subscribe(
        *this, [this](const GameEvents::TattooCompleted&) { OnTattooCompleted(); });
}

std::shared_ptr<const engine::Texture> CompletitionChecker::DrawingTexture() const {
    // The renderer's sprite decides as soon as there is one, even if its texture is null; layer1
    // is used only without a renderer or sprite.
    if (drawingCanvas && drawingCanvas->sprite) return drawingCanvas->sprite->texture;
    if (Penwork::Drawable::Instance) return Penwork::Drawable::Instance->layer1;
    return nullptr;
}

std::shared_ptr<const engine::Texture> CompletitionChecker::ReferenceTexture() {
    std::shared_ptr<engine::Sprite> sprite = data.tattoo.Load();
    return sprite ? sprite->texture : nullptr;
}

void CompletitionChecker::OnTattooCompleted() {
    std::shared_ptr<const engine::Texture> tattoo = ReferenceTexture();
    std::shared_ptr<const engine::Texture> drawing = DrawingTexture();
    std::shared_ptr<const game::TattooReference> reference;
    if (tattoo) reference = Reference(*tattoo);
    if (!tattoo || !drawing)
        engine::Log::Error("CompletitionChecker: the finished tattoo '" + data.tattoo.Name() +
                           "' has no " + (tattoo ? "drawing" : "reference picture") +
                           " to score; it scores as nothing counted");
    auto pixels = std::make_shared<const std::vector<engine::Color32>>(
        drawing ? drawing->GetPixels32() : std::vector<engine::Color32>{});
    finalPixels = std::make_shared<int>(0);
    final = FinalCheck{};
    final.reference = reference;
    final.referenceTexture = tattoo;
    // Shares the copied pixels with the routine, so the view from FinalDrawing still has its
    // memory after the routine has ended.
    final.drawing = pixels;
    final.width = drawing ? drawing->width() : 0;
    final.height = drawing ? drawing->height() : 0;
    final.breakdown = std::make_shared<game::ScoreBreakdown>();
    // The callback captures this flag itself and not the member, which may belong to a later
    // tattoo by the time the score arrives.
    std::shared_ptr<bool> reported = final.reported;
    StartRoutine(RunCheck(std::move(reference), std::move(pixels), final.width, final.height,
                          [this, reported](float score) {
                              *reported = true;
                              // The flag is set before publishing, so a subscriber that asks for
                              // FinalBreakdown while handling TattooScore already gets past the
                              // reported test.
                              publishScore(score);
                          },
                          true, finalPixels, final.breakdown));
}

const game::ScoreBreakdown* CompletitionChecker::FinalBreakdown() {
    // A check without pictures reports too, so the flag alone is not enough: the breakdown must
    // also be valid. The pointer is borrowed and should not be kept past the next selection or
    // final check.
    if (!*final.reported || !final.breakdown || !final.breakdown->Valid()) return nullptr;
    return final.breakdown.get();
}

game::PixelView CompletitionChecker::FinalDrawing() const {
    if (!final.breakdown || !final.breakdown->Valid()) return {};
    return {final.width, final.height, final.drawing->data()};
}

game::PixelView CompletitionChecker::FinalReference() const {
    if (!final.breakdown || !final.breakdown->Valid() || !final.referenceTexture) return {};
    // Unlike the drawing, the reference was not copied: the view shows the texture's pixels as
    // they are now, and final.referenceTexture keeps that texture alive.
    const engine::Texture& t = *final.referenceTexture;
    return {t.width(), t.height(), t.Data32()};
}
