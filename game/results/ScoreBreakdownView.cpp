/*
 * Explains the final score on request: the score event reveals a button, and pressing it takes the
 * checker's last breakdown, paints it as a picture and spells out the sums behind the score. The
 * figures are not gathered before the press, so they are the ones the checker holds at that
 * moment. Selecting or completing a tattoo hides both button and panel, so an earlier breakdown is
 * not on offer while a new score is pending. Scene references left null are skipped.
 */
#include "game/results/ScoreBreakdownView.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/GameEvents.h"
#include "game/results/BreakdownLooks.h"
#include "game/results/CompletitionCheckerBehaviour.h"

namespace {

constexpr int swatchSide = 48;

// Digits in groups of three: 262,144.
std::string Grouped(int64_t value) {
    std::string digits = std::to_string(value < 0 ? -value : value);
    // Commas go in from the right, so the positions still to come stay valid, and the loop ends
    // before position 0: "262144" gets one at 3 and none in front. The sign is added last, or -100
    // would become "-,100".
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) digits.insert(at, ",");
    return value < 0 ? "-" + digits : digits;
}

std::shared_ptr<engine::Texture> TextureOf(int width, int height,
                                           const std::vector<engine::Color32>& pixels) {
    auto texture = std::make_shared<engine::Texture>(width, height);
    texture->SetPixels32(pixels);
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Sprite> SpriteOf(std::shared_ptr<engine::Texture> texture) {
    return std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(std::move(texture)));
}

}  // namespace

void ScoreBreakdownView::Start() {
    const std::vector<game::BreakdownLook>& looks = game::BreakdownLooks();
    // Slot i takes entry i of BreakdownLooks, and Open pairs the counts the same way, so the
    // scene's swatches and labels must follow that list's order.
    for (std::size_t i = 0; i < swatches.size() && i < looks.size(); ++i)
        if (swatches[i])
            swatches[i]->sprite = SpriteOf(TextureOf(
                swatchSide, swatchSide, game::BreakdownSwatch(looks[i].pixelClass, swatchSide)));
    if (seeWhereBtn) seeWhereBtn->onClick.Connect(*this, [this] { Open(); });
    if (closeBtn) closeBtn->onClick.Connect(*this, [this] { Close(); });
    ShowButton(false);
    Close();
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected&) {
            ShowButton(false);
            Close();
        });
    GameEvents::Receive<GameEvents::TattooCompleted>().Subscribe(
        *this, [this](const GameEvents::TattooCompleted&) {
            ShowButton(false);
            Close();
        });
    GameEvents::Receive<GameEvents::TattooScore>().Subscribe(
        *this, [this](const GameEvents::TattooScore&) { ShowButton(true); });
}

void ScoreBreakdownView::ShowButton(bool shown) {
    if (seeWhereBtn) seeWhereBtn->gameObject().SetActive(shown);
}

void ScoreBreakdownView::Open() {
    const game::ScoreBreakdown* breakdown = checker ? checker->FinalBreakdown() : nullptr;
    if (!breakdown) {
        engine::Log::Error("ScoreBreakdown: the final check left no breakdown to show");
        return;
    }
    std::vector<engine::Color32> pixels =
        game::BreakdownPicture(*breakdown, checker->FinalDrawing(), checker->FinalReference());
    if (picture && !pixels.empty()) {
        pictureTexture = TextureOf(breakdown->Width(), breakdown->Height(), pixels);
        picture->sprite = SpriteOf(pictureTexture);
    }
    const std::vector<game::BreakdownLook>& looks = game::BreakdownLooks();
    for (std::size_t i = 0; i < counts.size() && i < looks.size(); ++i)
        if (counts[i]) counts[i]->text = Grouped(breakdown->Count(looks[i].pixelClass));
    using game::PixelClass;
    const int64_t missed =
        breakdown->Count(PixelClass::WrongInk) + breakdown->Count(PixelClass::Outside);
    // Points come in halves: matched pixels count one, missed ones take half a point each.
    const int64_t twice = 2 * breakdown->Count(PixelClass::Matched) - missed;
    // Doubled points keep the sum in whole numbers: 10 matched and 3 missed give 20 - 3 = 17,
    // shown as 17 / 2 = 8 with ".5" added.
    const std::string pointsText = Grouped(twice / 2) + (twice % 2 != 0 ? ".5" : "");
    if (tattooPixels) tattooPixels->text = Grouped(breakdown->Denominator());
    if (points)
        points->text = Grouped(breakdown->Count(PixelClass::Matched)) + " - " + Grouped(missed) +
                       " / 2 = " + pointsText + " points";
    if (score) {
        const float value = breakdown->Score();
        char result[32];
        // A NaN or infinite score has no figure to print, so words take its place.
        if (std::isfinite(value))
            std::snprintf(result, sizeof result, "%.2f", static_cast<double>(value));
        else
            std::snprintf(result, sizeof result, "no score");
        score->text = pointsText + " / " + Grouped(breakdown->Denominator()) + " x 100 = " + result;
    }
    // The panel opens last, once its texts and picture are set.
    if (panel) panel->SetActive(true);
}

void ScoreBreakdownView::Close() {
    if (panel) panel->SetActive(false);
}
