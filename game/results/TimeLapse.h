#pragma once
// A drawing's time-lapse: its stroke log (game/drawing/StrokeLog.h) played as a few-second
// animation in a UI image, and exported as an animated GIF.
//
// Play shows the log's first picture and then its changes, evenly spread over `duration`
// seconds of game time (so an ad that freezes the game freezes the playback), ending on the
// finished drawing; then, or at Stop, the screen shows what it showed before. The results screen plays the drawing just
// finished (Drawable::strokeLog); any other screen (the book) plays a saved drawing with
// Load(picture file), which reads the "<picture>.strokes" saved beside it.
//
// Export writes the time-lapse as a looping GIF of `exportFrames` frames, the drawing at half
// size over the skin colour, into "<data folder>/TimeLapses/".
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/gfx/Sprite.h"
#include "game/drawing/StrokeLog.h"

namespace engine {
class Texture;
namespace ui {
class Image;
}  // namespace ui
}  // namespace engine

class TimeLapse : public engine::Component {
public:
    float duration = 3;
    // Seconds the finished drawing stays in the time-lapse's place before the screen returns.
    float linger = 0.5f;
    int exportFrames = 24;
    // The colour the drawing lies on in an export.
    engine::Color32 skin{246, 222, 204, 255};
    // Where the animation plays; it is shown while playing, and `covered` (the finished
    // drawing, under it) is hidden meanwhile, since the early pictures are mostly clear.
    engine::ui::Image* image = nullptr;
    engine::GameObject* covered = nullptr;

    void Play(Penwork::StrokeLog log);
    void Stop();
    bool Playing() const { return playing; }
    // The picture the animation shows now (the finished drawing once it is over).
    const Penwork::PixelLayer& Shown() const { return picture; }

    // The stroke log saved beside a picture of the drawings' store; nothing, after one log
    // line, when it is missing or damaged.
    static std::optional<Penwork::StrokeLog> Load(const std::filesystem::path& pictureFile);
    // `count` pictures evenly through the log, the last the finished drawing.
    static std::vector<Penwork::PixelLayer> Frames(const Penwork::StrokeLog& log, int count);
    // Writes the log's time-lapse; returns the file written, or nothing after one log line.
    std::optional<std::filesystem::path> Export(const Penwork::StrokeLog& log);

protected:
    void Update() override;
    // Closing the screen ends the playback and hides it.
    void OnDisable() override { Stop(); }

private:
    void Show(int changes);
    void Upload();

    Penwork::StrokeLog log;
    Penwork::PixelLayer picture;
    int shown = 0;
    float elapsed = 0;
    bool playing = false;
    std::shared_ptr<engine::Texture> texture;
};
