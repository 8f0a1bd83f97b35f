#pragma once
// The scene's judge: the component every screen asks for a score. It runs checks of the scoring
// core (game::CompletitionChecker) on the frame loop, one step a frame, and scores the finished
// tattoo itself when the player accepts it, publishing TattooScore.
//
// The class keeps the scene's name for it, CompletitionChecker, in the global namespace; the
// core's class of the same name lives in namespace game and is always written game::...
//
// A check is a routine that the caller runs on a component of its own choosing:
//
//   StartRoutine(checker->CheckCompletition(reference, drawing, [this](float s) {...}, false));
//
// Its first step reads both pictures and scans the first column of every 64 x 64 block; the
// score arrives 33 frames later through onScore, in percent, unrounded, and not a number when
// nothing counts. Every check has counters of its own, so checks requested while others run
// (the drawing screen's, the live reaction's, the final one) never disturb each other. A check
// whose component is disabled before it ends never reports.
//
// The results screen shows the progress of the final check through PixelCount(): the pixels
// it has visited so far, 0 from the selection of a tattoo until its final check begins.
//
// The final check classes every pixel it scores as it goes (see game::ScoreBreakdown); once it
// has reported, FinalBreakdown() hands out those classes, whose counts give back the published
// score.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "game/content/TattooData.h"
#include "game/scoring/ScoreBreakdown.h"
#include "game/scoring/TattooReference.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Label;
}  // namespace ui
}  // namespace engine

class CompletitionChecker : public engine::Component {
public:
    using ScoreAction = std::function<void(float)>;

    // The drawing canvas: the texture of its current sprite is the player's drawing.
    engine::SpriteRenderer* drawingCanvas = nullptr;
    // Shows the last score, rounded up to a whole number.
    engine::ui::Label* percentage = nullptr;
    // The tattoo most recently selected.
    TattooData data;

    int PixelCount() const { return *finalPixels; }

    // The breakdown of the last final check once it has reported; none before, after a new
    // tattoo is selected, or when the check had no pictures to score.
    const game::ScoreBreakdown* FinalBreakdown();
    // The pictures the final check scored (breakdown-sized), for drawing the breakdown; empty
    // views when there is no breakdown.
    game::PixelView FinalDrawing() const;
    game::PixelView FinalReference() const;

    // The pictures of the final check: the selected tattoo's reference, and the texture of
    // drawingCanvas's sprite (the canvas's committed layer when the scene sets no renderer).
    // None when missing.
    std::shared_ptr<const engine::Texture> ReferenceTexture();
    std::shared_ptr<const engine::Texture> DrawingTexture() const;

    // The check of drawImg against tattoo. Both pictures are read whole in the first step, so
    // later strokes do not change a check under way. Pictures of different sizes, or a missing
    // one, give a score that is not a number (with one log line) after the same 33 frames.
    engine::Routine CheckCompletition(std::shared_ptr<const engine::Texture> tattoo,
                                      std::shared_ptr<const engine::Texture> drawImg,
                                      ScoreAction onScore, bool checkAll);

protected:
    // Subscribes to TattooSelected and TattooCompleted.
    void Start() override;

private:
    void OnTattooCompleted();
    std::shared_ptr<const game::TattooReference> Reference(const engine::Texture& tattoo);
    engine::Routine RunCheck(std::shared_ptr<const game::TattooReference> reference,
                             std::shared_ptr<const std::vector<engine::Color32>> drawing,
                             int drawWidth, int drawHeight, ScoreAction onScore, bool checkAll,
                             std::shared_ptr<int> progress,
                             std::shared_ptr<game::ScoreBreakdown> breakdown = nullptr);
    void ShowPercentage(float score);

    // The final check's visited pixels, shared with its routine so that a later selection can
    // reset the reading without touching the running check.
    std::shared_ptr<int> finalPixels = std::make_shared<int>(0);
    // What the last final check scored, and its breakdown. reported is set when its score was
    // published; it and the breakdown are shared with the check's routine, so a later
    // selection drops them without pulling them from under the running check.
    struct FinalCheck {
        std::shared_ptr<const game::TattooReference> reference;
        std::shared_ptr<const engine::Texture> referenceTexture;
        std::shared_ptr<const std::vector<engine::Color32>> drawing;
        int width = 0;
        int height = 0;
        std::shared_ptr<bool> reported = std::make_shared<bool>(false);
        std::shared_ptr<game::ScoreBreakdown> breakdown;
    };
    FinalCheck final;
    // The action of the final check, made once and reused.
    ScoreAction publishScore;
    // The last reference prepared, so repeated checks of one tattoo do not prepare it again.
    const engine::Texture* preparedFor = nullptr;
    uint64_t preparedVersion = 0;
    std::shared_ptr<const engine::Texture> preparedTexture;
    std::shared_ptr<const game::TattooReference> prepared;
};
