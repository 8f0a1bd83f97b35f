/*
 * Replays a drawing from its stroke log, live on screen or as an animated GIF. Both start from the
 * log's base picture and apply the entries in order. Playback keeps its place in shown and
 * picture, which must move together: picture is the base plus the first shown entries. Play resets
 * them, Update advances them by elapsed time, and Stop brings the covered object back. The export
 * builds pictures of its own, so it leaves a running playback alone.
 */
#include "game/results/TimeLapse.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/Gif.h"
#include "engine/gfx/Texture.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

// A frame of the export: every other pixel of the drawing, over the skin.
engine::GifFrame Composite(const Penwork::PixelLayer& picture, engine::Color32 skin) {
    // The frame starts as plain skin, so clear pixels need no writing. Halves round down: a
    // picture 513 wide gives 256 columns, and x * 2 stays inside it.
    engine::GifFrame frame;
    const int w = picture.width / 2, h = picture.height / 2;
    frame.pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h), skin);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const engine::Color32& p = picture.At(x * 2, y * 2);
            // Inks are opaque; the eraser leaves clear skin.
            if (p.a > 127) frame.pixels[static_cast<size_t>(x + y * w)] = {p.r, p.g, p.b, 255};
        }
    return frame;
}

}  // namespace

void TimeLapse::Play(Penwork::StrokeLog played) {
    log = std::move(played);
    elapsed = 0;
    playing = !log.Empty();
    if (!playing) return;
    picture = log.BasePicture();
    shown = 0;
    // A texture of the right size is reused; the Upload at the end replaces the last replay's
    // pixels with the base picture.
    if (!texture || texture->width() != log.Width() || texture->height() != log.Height()) {
        texture = std::make_shared<engine::Texture>(log.Width(), log.Height());
        texture->SetName("TimeLapse");
    }
    if (image) {
        image->sprite =
            std::make_shared<engine::Sprite>(engine::Sprite::FromTexture(texture));
        image->gameObject().SetActive(true);
    }
    if (covered) covered->SetActive(false);
    Upload();
}

void TimeLapse::Stop() {
    playing = false;
    if (image) image->gameObject().SetActive(false);
    if (covered) covered->SetActive(true);
}

void TimeLapse::Update() {
    if (!playing) return;
    elapsed += GetEngine().time().deltaTime;
    float share = duration > 0 ? std::min(1.0f, elapsed / duration) : 1.0f;
    // Rounding up lets the first change appear as soon as time has moved: of 200 entries, a share
    // of 0.001 shows 1 and 0.25 shows 50. A duration of zero shows them all at once.
    Show(static_cast<int>(std::ceil(share * static_cast<float>(log.Entries()))));
    // Over: the finished drawing lingers a moment, then the screen is as it was.
    if (share >= 1 && elapsed >= duration + linger) Stop();
}

void TimeLapse::Show(int changes) {
    changes = std::min(changes, log.Entries());
    // Playback goes forward only, and with nothing new to show the texture upload is spared.
    if (changes <= shown) return;
    for (; shown < changes; ++shown) log.ApplyEntry(shown, picture);
    Upload();
}

void TimeLapse::Upload() {
    if (!texture) return;
    texture->SetPixels32(picture.pixels);
    texture->Apply();
}

std::optional<Penwork::StrokeLog> TimeLapse::Load(const fs::path& pictureFile) {
    fs::path file = pictureFile.string() + ".strokes";
    std::optional<std::string> bytes = engine::Files::ReadAll(file);
    if (!bytes) {
        engine::Log::Warning("TimeLapse: no stroke log at '" + file.string() + "'");
        return std::nullopt;
    }
    std::string error;
    auto log = Penwork::StrokeLog::Decode(std::vector<uint8_t>(bytes->begin(), bytes->end()), error);
    if (!log) engine::Log::Warning("TimeLapse: '" + file.string() + "': " + error);
    return log;
}

std::vector<Penwork::PixelLayer> TimeLapse::Frames(const Penwork::StrokeLog& log, int count) {
    std::vector<Penwork::PixelLayer> frames;
    if (log.Empty() || count <= 0) return frames;
    Penwork::PixelLayer picture = log.BasePicture();
    int applied = 0;
    for (int i = 1; i <= count; ++i) {
        // Spreads the frames evenly from the base to the finished drawing: 10 entries in 5 frames
        // stop at 0, 3, 5, 8 and 10, with halves rounded up. A count of 1 takes the finished
        // drawing, since count - 1 would divide by zero.
        int upTo = count == 1 ? log.Entries()
                              : static_cast<int>(std::lround(static_cast<double>(log.Entries()) *
                                                             (i - 1) / (count - 1)));
        for (; applied < upTo; ++applied) log.ApplyEntry(applied, picture);
        frames.push_back(picture);
    }
    return frames;
}

std::optional<fs::path> TimeLapse::Export(const Penwork::StrokeLog& played) {
    auto* data = GetEngine().Find<engine::DataFolder>();
    if (!data || played.Empty()) {
        engine::Log::Warning("TimeLapse: nothing to export (no data folder or no history)");
        return std::nullopt;
    }
    std::vector<engine::GifFrame> frames;
    // exportFrames must be above zero: the repeats below need a last frame to copy, and the delay
    // divides by it.
    for (const Penwork::PixelLayer& p : Frames(played, exportFrames))
        frames.push_back(Composite(p, skin));
    // The last picture lingers, so the finished drawing is seen before the loop starts over.
    for (int i = 0; i < 6; ++i) frames.push_back(frames.back());
    std::string error;
    // GIF delays count hundredths of a second: a duration of 10 over 50 frames gives 20. The size
    // passed here must match the halved one Composite uses.
    auto bytes = engine::EncodeAnimatedGif(frames, played.Width() / 2, played.Height() / 2,
                                           static_cast<int>(std::lround(duration * 100 /
                                                                        exportFrames)),
                                           error);
    if (!bytes) {
        engine::Log::Warning("TimeLapse: " + error);
        return std::nullopt;
    }
    fs::path folder = data->Entry("TimeLapses");
    if (!engine::Files::EnsureFolder(folder)) return std::nullopt;
    // The lowest free number is taken, so earlier exports are kept: with 1 and 3 present, the next
    // is 2. A failed write ends the search instead of trying another number.
    for (int n = 1; n < 100000; ++n) {
        fs::path file = folder / ("timelapse-" + std::to_string(n) + ".gif");
        std::error_code ignored;
        if (fs::exists(file, ignored)) continue;
        if (!engine::Files::WriteAtomically(file, *bytes)) return std::nullopt;
        return file;
    }
    engine::Log::Warning("TimeLapse: no free name in '" + folder.string() + "'");
    return std::nullopt;
}
