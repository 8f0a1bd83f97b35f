#pragma once
// The customer's live reaction while the player draws, and a square capture of the drawing.
//
// The reaction cycle (DoScreenCap) waits for the canvas, for the player to have started
// drawing, for the last check's score and for drawing to be allowed, lets 6 seconds of game
// time pass, and scores what has been drawn so far (the precision of the strokes, -50 to 100)
// with the scene's checker. The score picks the mood of ShowEmoji:
//
//   above 75 Love    above 25 Like    above 10 Annoyed    otherwise Mad    0 or NaN: nothing
//
// Enabling the component starts the cycle afresh. The check runs on this component, so a
// disable drops it unreported; the fresh cycle therefore stops waiting for that score, and
// live reactions resume. The scene puts the component on the drawing screen: reactions stop
// when the drawing screen closes, a check in flight included, so no emoji comes late onto the
// results screen or into the next level, and start again with the next drawing.
//
// The capture (SetTarget) samples the drawing's picture into a square of ImageSize pixels at
// 4 bits a channel. Our engine renders no offscreen targets, so there is no capture camera: the
// drawing's texture is the picture the camera would have seen. The first capture is kept in
// originalResult, every later one replaces drawResult.
#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "game/base/EmojiType.h"

namespace engine {
class SpriteRenderer;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

class ScreenCapture : public engine::Component {
public:
    static constexpr float reactionWait = 6;

    // The reference of the checks: the texture of its sprite (the selected tattoo when unset).
    engine::ui::Image* refImage = nullptr;
    int ImageSize = 256;
    std::shared_ptr<engine::Sprite> originalResult;
    std::shared_ptr<engine::Sprite> drawResult;
    // The drawing of the checks (the canvas's committed layer when unset).
    engine::SpriteRenderer* drawImg = nullptr;
    engine::SpriteRenderer* originalImg = nullptr;
    bool waitingForScore = false;

    // The mood for a check's score; none for exactly 0 or not a number.
    static std::optional<EmojiType> MoodFor(float score);

    void OnScore(float score);
    // Captures the drawing now into originalResult (the first time) or drawResult.
    void SetTarget();

protected:
    void OnEnable() override;

private:
    engine::Routine DoScreenCap();
    bool StartCheck();
};
