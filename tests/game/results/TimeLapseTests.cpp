// The time-lapse on a screen: it plays the log's changes over its duration and hands the place
// back to the finished drawing, and it exports a GIF that ends on that drawing.
#include <gtest/gtest.h>

#include <gif_lib.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/ui/Image.h"
#include "game/drawing/Canvas.h"
#include "game/results/TimeLapse.h"
#include "tests/game/studio/StudioTestSupport.h"

namespace {

using Penwork::Color;
using Penwork::PixelLayer;

// Ten strokes, one committed at a time.
Penwork::StrokeLog TenStrokes(PixelLayer& finished) {
    // Ten strokes two pixels apart starting at x = 4 end at x = 22, so every position lies inside
    // the 32 by 32 canvas.
    Penwork::Canvas canvas(32, 32);
    canvas.firstClick = false;
    canvas.startedPenwork = true;
    Penwork::StrokeLog log;
    log.Begin(canvas.layer1());
    for (int i = 0; i < 10; ++i) {
        auto changes = canvas.PenBrush({4.0f + 2 * i, 6}, Color(0, 0, 0, 1), 1);
        // One stroke is two brush calls, at y = 6 and y = 26, and their changes are gathered with
        // those of ApplyLayer2 so that the log gets the stroke as one record.
        changes.Add(canvas.PenBrush({4.0f + 2 * i, 26}, Color(0, 0, 0, 1), 1));
        // Cleared so that this stroke's last position is not carried into the next one.
        canvas.previous_drag_position = {};
        changes.Add(canvas.ApplyLayer2());
        log.Record(canvas.layer1(), changes.committed);
    }
    // Copied out after the last commit, so the tests compare playback and export with the very
    // layer the log was recorded from.
    finished = canvas.layer1();
    return log;
}

// The folder is declared before the engine, so the engine, whose DataFolder uses that path, is
// destroyed first.
struct Screen {
    studiotest::TempFolder data;
    engine::Engine engine;
    TimeLapse* player = nullptr;
    engine::GameObject* finished = nullptr;
    Screen() {
        engine.Set(std::make_unique<engine::DataFolder>(data.Path()));
        engine.scenes().AddToBuild("Test", [this](engine::Scene& s) {
            auto& frame = s.CreateObject("Frame");
            finished = &s.CreateObject("Picture", &frame);
            auto& shown = s.CreateObject("TimeLapse", &frame);
            player = &frame.AddComponent<TimeLapse>();
            player->image = &shown.AddComponent<engine::ui::Image>();
            player->covered = finished;
            // Starts hidden, so the test can tell that Play is what turns it on.
            shown.SetActive(false);
        });
        // The builder fills in player and finished, so neither may be used until the scene has
        // been loaded.
        engine.scenes().LoadScene("Test");
        engine.Step(1.0 / 60.0);
    }
    void Seconds(double s) {
        // Adding 0.5 rounds to the nearest frame, so 1.6 s gives 96 steps even if the product
        // lands just under 96.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) engine.Step(1.0 / 60.0);
    }
};

int InkedPixels(const PixelLayer& layer) {
    int n = 0;
    for (const auto& p : layer.pixels) n += p.a > 0 ? 1 : 0;
    return n;
}

TEST(TimeLapse, PlaysTheChangesOverItsDurationThenGivesThePlaceBack) {
    Screen screen;
    PixelLayer finished;
    screen.player->Play(TenStrokes(finished));
    EXPECT_TRUE(screen.player->image->gameObject().activeSelf());
    EXPECT_FALSE(screen.finished->activeSelf());
    EXPECT_EQ(InkedPixels(screen.player->Shown()), 0);
    screen.Seconds(1.5);
    int halfway = InkedPixels(screen.player->Shown());
    EXPECT_GT(halfway, 0);
    EXPECT_LT(halfway, InkedPixels(finished));
    // At 3.1 s in all the full drawing must be showing, and by 3.6 s the player must have stopped
    // and swapped the objects back.
    screen.Seconds(1.6);
    EXPECT_TRUE(screen.player->Shown().pixels == finished.pixels);
    screen.Seconds(0.5);
    EXPECT_FALSE(screen.player->Playing());
    EXPECT_FALSE(screen.player->image->gameObject().activeSelf());
    EXPECT_TRUE(screen.finished->activeSelf());
}

TEST(TimeLapse, ExportsALoopingGifEndingOnTheFinishedDrawing) {
    Screen screen;
    PixelLayer finished;
    Penwork::StrokeLog log = TenStrokes(finished);
    std::optional<std::filesystem::path> file = screen.player->Export(log);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->parent_path(), screen.data.Path() / "TimeLapses");
    int code = 0;
    GifFileType* gif = DGifOpenFileName(file->string().c_str(), &code);
    ASSERT_NE(gif, nullptr);
    ASSERT_EQ(DGifSlurp(gif), GIF_OK);
    EXPECT_EQ(gif->ImageCount, screen.player->exportFrames + 6);
    // Half the canvas width of 32, which is why the loop below samples the drawing at x * 2 and y
    // * 2.
    EXPECT_EQ(gif->SWidth, 16);
    // The last frame: every other pixel of the drawing, ink where it is drawn, skin elsewhere.
    const SavedImage& last = gif->SavedImages[gif->ImageCount - 1];
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // GIF rows run from the top down while the layer's y runs up, so y = 0 reads raster
            // row 15. Each raster byte is an index into the colour map.
            const GifColorType& c = gif->SColorMap->Colors[last.RasterBits[(15 - y) * 16 + x]];
            bool inked = finished.At(x * 2, y * 2).a > 127;
            // Red alone tells the two apart, since the ink is black.
            EXPECT_EQ(c.Red, inked ? 0 : screen.player->skin.r) << x << "," << y;
        }
    DGifCloseFile(gif, &code);
    // A second export does not overwrite the first.
    std::optional<std::filesystem::path> again = screen.player->Export(log);
    ASSERT_TRUE(again);
    EXPECT_NE(*again, *file);
}

}  // namespace
