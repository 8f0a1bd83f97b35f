/*
 * Renders small scenes without a window and checks the picture by reading single pixels or
 * counting those of one colour in a rectangle. SpriteLabelButton supplies a red sprite seen
 * through the camera, and a blue button and a two-colour label on the canvas. Expected positions
 * follow from two scales: canvas units times 0.2, and 48.7 pixels to a world unit. Pixel rows
 * count up from the bottom of the picture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FrontendTestSupport.h"
#include "engine/gfx/Png.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "frontend/OffscreenRenderer.h"

using namespace engine;
using frontend::OffscreenRenderer;

namespace {

// On a 225 × 487 screen the canvas is scaled by 0.2 and the camera shows 10 units of height.
struct SpriteLabelButton {
    // Has to stay above scene. Building the scene runs the function that fills this pointer, and
    // if it were declared below, its nullptr initialiser would run afterwards and wipe it.
    ui::Button* button = nullptr;
    fetest::TestScene scene{[this](Scene& s, GameObject& canvas) {
        auto& sprite = s.CreateObject("Red");
        sprite.transform.localPosition = {0, 2, 0};
        auto& r = sprite.AddComponent<SpriteRenderer>();
        r.sprite = std::make_shared<Sprite>(
            Sprite::FromTexture(fetest::Solid(16, 16, {255, 0, 0, 255}), {0.5f, 0.5f}, 16));

        // Times 0.2 this is x 20 to 100 and y 60 to 100 on the screen, the numbers the pixel
        // checks rely on.
        auto& b = fetest::AddRect(s, "Button", &canvas, 100, 300, 400, 200);
        b.AddComponent<ui::Image>().color = {0, 0, 1, 1};
        button = &b.AddComponent<ui::Button>();

        auto& l = fetest::AddRect(s, "Label", &canvas, 100, 1900, 925, 300);
        auto& label = l.AddComponent<ui::Label>();
        label.text = "Hi <color=#00FF00>GREEN</color>";
        label.fontSize = 100;
    }};
};

OffscreenRenderer Make(int w, int h) {
    std::string error;
    auto r = OffscreenRenderer::Create(w, h, true, error);
    EXPECT_TRUE(r) << error;
    return std::move(*r);
}

// Pixels of the rectangle (screen pixels, origin bottom-left) that pass the test.
template <class F>
int CountIn(const Texture& t, int x0, int y0, int x1, int y1, F test, int* leftmost = nullptr) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (test(t.GetPixel32(x, y))) {
                ++n;
                // Below zero means nothing found yet, so the caller has to start it at -1; it is
                // still -1 if no pixel passes.
                if (leftmost && (*leftmost < 0 || x < *leftmost)) *leftmost = x;
            }
    return n;
}

}  // namespace

TEST(OffscreenRenderer, DrawsTheSpriteThroughTheCameraAndTheButtonInItsRectangle) {
    SpriteLabelButton t;
    OffscreenRenderer r = Make(225, 487);
    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487));
    Texture shot = r.Capture();
    // The sprite is one unit square at (0, 2): centre (112.5, 341), 48.7 pixels across.
    EXPECT_EQ(shot.GetPixel32(112, 341), (Color32{255, 0, 0, 255}));
    // Half of 48.7 is 24.35, so the sprite ends at about y 365 and x 137. Row 372 here and column
    // 140 on the next line are just outside it.
    EXPECT_EQ(shot.GetPixel32(112, 372), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(140, 341), (Color32{0, 0, 0, 255}));
    // The button covers x 20..100, y 60..100.
    EXPECT_EQ(shot.GetPixel32(21, 61), (Color32{0, 0, 255, 255}));
    // The far edges are not part of the button: pixel 99 is its last in both directions, and 101
    // is already background.
    EXPECT_EQ(shot.GetPixel32(99, 99), (Color32{0, 0, 255, 255}));
    EXPECT_EQ(shot.GetPixel32(101, 80), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(60, 58), (Color32{0, 0, 0, 255}));
}

TEST(OffscreenRenderer, ColoursTheTaggedRunOfALabelAndTheRestInTheLabelColour) {
    SpriteLabelButton t;
    OffscreenRenderer r = Make(225, 487);
    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487));
    Texture shot = r.Capture();
    int firstWhite = -1, firstGreen = -1;
    // The label's rectangle: x 20..205, y 380..440, text at its top.
    int white = CountIn(
        shot, 20, 380, 205, 440, [](Color32 c) { return c.r > 200 && c.g > 200 && c.b > 200; },
        &firstWhite);
    int green = CountIn(
        shot, 20, 380, 205, 440, [](Color32 c) { return c.g > 200 && c.r < 60 && c.b < 60; },
        &firstGreen);
    EXPECT_GT(white, 20);
    EXPECT_GT(green, 40);
    // "Hi " comes before the tag, so the green has to start clearly to the right of the white. It
    // also fails if no green was found, as firstGreen is then -1.
    EXPECT_GT(firstGreen, firstWhite + 10);
    // Nothing of the text falls outside the label.
    int stray = CountIn(shot, 0, 441, 225, 487, [](Color32 c) { return c.g > 60; });
    // The test on green catches both white and green text, while the red sprite has no green and
    // cannot be counted.
    EXPECT_EQ(stray, 0);
}

TEST(OffscreenRenderer, ShowsADisabledButtonInItsDisabledTint) {
    SpriteLabelButton t;
    t.button->interactable = false;
    // The scene has already stepped once with the button enabled, so it gets another step to take
    // up the change before it is drawn.
    t.scene.engine.Step(1.0 / 60.0);
    OffscreenRenderer r = Make(225, 487);
    ASSERT_TRUE(r.Render(&t.scene.scene(), 225, 487));
    Color32 c = r.Capture().GetPixel32(60, 80);
    // Blue × 0.784 at alpha 0.502 over black.
    EXPECT_EQ(c.r, 0);
    // The product is about 100.4, and the margin of 3 leaves room for rounding in the tint and the
    // blend.
    EXPECT_NEAR(c.b, 255 * 0.784 * 0.502, 3);
}

TEST(OffscreenRenderer, ScreenshotWritesThePictureItRenderedAsPng) {
    SpriteLabelButton t;
    OffscreenRenderer r = Make(8, 8);
    auto file = std::filesystem::temp_directory_path() / "vr-frontend-shot.png";
    std::string error;
    ASSERT_TRUE(r.Screenshot(t.scene.engine, file, error)) << error;
    // The renderer was made 8 × 8, so this shows that Screenshot resized it to the engine's
    // screen.
    EXPECT_EQ(r.width(), 225);
    auto read = ReadPngFile(file);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetPixels32(), r.Capture().GetPixels32());
    // Equal pictures could both be blank or upside down. This pixel lies in the sprite, and its
    // mirror image, row 145, is background.
    EXPECT_EQ(read->GetPixel32(112, 341), (Color32{255, 0, 0, 255}));
    std::filesystem::remove(file);
}

TEST(OffscreenRenderer, WrapsALongLabelIntoLinesInsideItsWidth) {
    fetest::TestScene scene([](Scene& s, GameObject& canvas) {
        // Screen x 20..120, y 200..360.
        auto& l = fetest::AddRect(s, "Label", &canvas, 100, 1000, 500, 800);
        auto& label = l.AddComponent<ui::Label>();
        label.text = "one two three four five six seven";
        label.fontSize = 100;
    });
    OffscreenRenderer r = Make(225, 487);
    ASSERT_TRUE(r.Render(&scene.scene(), 225, 487));
    Texture shot = r.Capture();
    auto lit = [](Color32 c) { return c.r > 128; };
    // The label ends at x 120, and column 120 itself is left out as one pixel of slack.
    EXPECT_EQ(CountIn(shot, 121, 0, 225, 487, lit), 0);
    int bands = 0;
    bool inBand = false;
    // Goes down row by row and counts each change from dark to lit, so rows lit, lit, dark, lit
    // make 2 bands. Each line of text gives one band as long as a dark row separates it from the
    // next.
    for (int y = 360; y >= 0; --y) {
        bool any = CountIn(shot, 20, y, 121, y + 1, lit) > 0;
        bands += any && !inBand;
        inBand = any;
    }
    EXPECT_GE(bands, 3);
}
