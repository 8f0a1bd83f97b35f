#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DemoScene.h"
#include "engine/ui/RectMask.h"
#include "frontend/OffscreenRenderer.h"

using namespace engine;

namespace {

constexpr int W = 450, H = 974;

frontend::OffscreenRenderer Make(bool takesChangedRegions) {
    std::string error;
    auto r = frontend::OffscreenRenderer::Create(W, H, takesChangedRegions, error);
    EXPECT_TRUE(r) << error;
    return std::move(*r);
}

// The first differing pixel, or "" when the pictures are the same.
std::string Difference(const Texture& a, const Texture& b) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (!(a.GetPixel32(x, y) == b.GetPixel32(x, y)))
                return "pixel " + std::to_string(x) + "," + std::to_string(y) + " differs";
    return "";
}

// The demo scene over a full-screen picture, with a 256 × 256 "layer" that is painted a
// patch at a time, as the drawing canvas is, and a translucent picture over it.
struct LayeredDemo {
    std::shared_ptr<Texture> layer = std::make_shared<Texture>(256, 256);
    ui::Label* title = nullptr;
    ui::Image* veil = nullptr;
    fetest::TestScene scene{[this](Scene& s, GameObject& canvas) {
        auto& back = fetest::AddRect(s, "Back", &canvas, 0, 0, 1125, 2436);
        back.AddComponent<ui::Image>().sprite = std::make_shared<Sprite>(
            Sprite::FromTexture(fetest::Solid(8, 8, {30, 60, 90, 255})));
        fetest::BuildDemo(s, canvas);
        layer->Apply();
        auto& paint = fetest::AddRect(s, "Layer", &canvas, 50, 1300, 1000, 1000);
        paint.AddComponent<ui::Image>().sprite =
            std::make_shared<Sprite>(Sprite::FromTexture(layer));
        auto& over = fetest::AddRect(s, "Veil", &canvas, 300, 1500, 500, 500);
        veil = &over.AddComponent<ui::Image>();
        veil->sprite = fetest::PanelSprite();
        veil->color = {1, 1, 1, 0.5f};
        title = s.Find("Canvas/Title")->GetComponent<ui::Label>();
    }, Vec2{W, H}};

    void Paint(int x, int y, int side, Color32 c) {
        for (int j = y; j < y + side; ++j)
            for (int i = x; i < x + side; ++i) layer->SetPixel32(i, j, c);
        layer->MarkChanged({x, y, side, side});
        layer->Apply();
    }
};

}  // namespace

// A renderer that keeps its surface draws again only where something changed; the picture
// must come out as a new renderer drawing the whole frame makes it.
TEST(SceneRenderer, RedrawingOnlyWhatChangedGivesTheSamePictureAsDrawingItWhole) {
    LayeredDemo demo;
    frontend::OffscreenRenderer kept = Make(true);
    ASSERT_TRUE(kept.Render(&demo.scene.scene(), W, H));
    Scene& s = demo.scene.scene();
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"a patch painted on the layer", [&] { demo.Paint(40, 60, 12, {200, 20, 20, 255}); }},
        {"another patch, far from the first", [&] { demo.Paint(220, 10, 20, {20, 200, 20, 90}); }},
        {"the layer rubbed out where it was painted",
         [&] { demo.Paint(40, 60, 12, {0, 0, 0, 0}); }},
        {"the sprite turned", [&] { s.Find("Checker")->transform.localRotation = 40; }},
        {"the title's text", [&] { demo.title->text = "Vellum <color=#40FF80>Ink</color>"; }},
        {"the veil's colour", [&] { demo.veil->color = {1, 0.5f, 0.5f, 0.8f}; }},
        {"the toggle hidden", [&] { s.Find("Canvas/Toggle")->SetActive(false); }},
        {"frames going by (particles, layout)",
         [&] {
             for (int i = 0; i < 5; ++i) demo.scene.engine.Step(1.0 / 60.0);
         }},
        {"the start button moved",
         [&] {
             s.Find("Canvas/Start")->GetComponent<ui::RectTransform>()->anchoredPosition = {100, 1000};
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        demo.scene.engine.Step(1.0 / 60.0);
        ASSERT_TRUE(kept.Render(&s, W, H));
        frontend::OffscreenRenderer fresh = Make(false);
        ASSERT_TRUE(fresh.Render(&s, W, H));
        EXPECT_EQ(Difference(kept.Capture(), fresh.Capture()), "") << "after " << what;
    }
}

// A turned picture, a turned fill and pictures shown smaller than their texels, a little
// larger or stretched that stay as they are from frame to frame are rasterised or scaled once
// and blended from then on:
// each frame drawn whole shows what the first, drawn straight, did, and new pixels in the
// picture show at once.
TEST(SceneRenderer, PicturesKeptFromFrameToFrameLookAsWhenDrawnStraight) {
    auto picture = std::make_shared<Texture>(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            picture->SetPixel32(x, y,
                                {static_cast<uint8_t>(x * 4), static_cast<uint8_t>(y * 4), 90,
                                 static_cast<uint8_t>((x + y) % 5 ? x * 4 : 255)});
    picture->Apply();
    fetest::TestScene scene(
        [&](Scene& s, GameObject& canvas) {
            auto& back = fetest::AddRect(s, "Back", &canvas, 0, 0, 1125, 2436);
            back.AddComponent<ui::Image>().sprite = fetest::CheckerSprite();
            auto& rays = fetest::AddRect(s, "Rays", &canvas, 200, 900, 700, 700);
            rays.transform.localRotation = 14;
            auto& image = rays.AddComponent<ui::Image>();
            image.sprite = std::make_shared<Sprite>(Sprite::FromTexture(picture));
            image.color = {1, 0.9f, 0.8f, 0.55f};
            auto& card = fetest::AddRect(s, "Card", &canvas, 300, 300, 400, 300);
            card.transform.localRotation = -8;
            card.AddComponent<ui::Image>().color = {0.96f, 0.62f, 0.26f, 1};
            auto& veil = fetest::AddRect(s, "Veil", &canvas, 500, 200, 400, 300);
            veil.transform.localRotation = 30;
            veil.AddComponent<ui::Image>().color = {0.1f, 0.2f, 0.9f, 0.4f};
            // 64 texels shown on 40 and 27 pixels, one of them tinted.
            auto& thumb = fetest::AddRect(s, "Thumb", &canvas, 100, 1800, 100, 100);
            thumb.AddComponent<ui::Image>().sprite =
                std::make_shared<Sprite>(Sprite::FromTexture(picture));
            auto& small = fetest::AddRect(s, "Small", &canvas, 300, 1800, 68, 68);
            auto& smallImage = small.AddComponent<ui::Image>();
            smallImage.sprite = std::make_shared<Sprite>(Sprite::FromTexture(picture));
            smallImage.color = {1, 0.7f, 0.7f, 0.8f};
            // 64 × 64 texels on 72 × 70 pixels, tinted.
            auto& wide = fetest::AddRect(s, "Wide", &canvas, 500, 1800, 180, 175);
            auto& wideImage = wide.AddComponent<ui::Image>();
            wideImage.sprite = std::make_shared<Sprite>(Sprite::FromTexture(picture));
            wideImage.color = {0.8f, 1, 0.6f, 0.9f};
            // Stretched to 300 × 160 pixels, tinted: only its rows are kept, scaled across.
            auto& banner = fetest::AddRect(s, "Banner", &canvas, 100, 2000, 750, 400);
            auto& bannerImage = banner.AddComponent<ui::Image>();
            bannerImage.sprite = std::make_shared<Sprite>(Sprite::FromTexture(picture));
            bannerImage.color = {0.9f, 0.8f, 1, 0.85f};
        },
        Vec2{W, H});
    Scene& s = scene.scene();
    frontend::OffscreenRenderer r = Make(true);
    ASSERT_TRUE(r.Render(&s, W, H));
    const Texture first = r.Capture();
    for (int frame = 2; frame <= 4; ++frame) {
        r.sceneRenderer().Invalidate();
        ASSERT_TRUE(r.Render(&s, W, H));
        EXPECT_EQ(Difference(r.Capture(), first), "") << "frame " << frame;
    }
    for (int y = 20; y < 40; ++y)
        for (int x = 10; x < 30; ++x) picture->SetPixel32(x, y, {250, 250, 20, 255});
    picture->MarkChanged({10, 20, 20, 20});
    picture->Apply();
    ASSERT_TRUE(r.Render(&s, W, H));
    frontend::OffscreenRenderer fresh = Make(false);
    ASSERT_TRUE(fresh.Render(&s, W, H));
    EXPECT_EQ(Difference(r.Capture(), fresh.Capture()), "");
    EXPECT_NE(Difference(r.Capture(), first), "");
}

// The drawing canvas: an opaque skin and layers over it, all scaled from the same texels to the
// same place, composited as one picture and brought up to date where a layer is painted. Each
// frame must look as the same layers copied one by one do (here each paint layer under a mask
// of the whole screen, which keeps them apart).
TEST(SceneRenderer, LayersOverAnOpaqueSkinLookAsWhenCopiedOneByOne) {
    struct Canvas {
        std::shared_ptr<Texture> skin = std::make_shared<Texture>(64, 64);
        std::shared_ptr<Texture> paint = std::make_shared<Texture>(64, 64);
        std::shared_ptr<Texture> guide = std::make_shared<Texture>(64, 64);
        ui::Image* guideImage = nullptr;
        std::unique_ptr<fetest::TestScene> scene;

        explicit Canvas(bool apart) {
            for (int y = 0; y < 64; ++y)
                for (int x = 0; x < 64; ++x) {
                    skin->SetPixel32(x, y, {static_cast<uint8_t>(200 + x / 2), 170,
                                            static_cast<uint8_t>(140 + y), 255});
                    guide->SetPixel32(x, y, {60, 40, 30, static_cast<uint8_t>((x + y) % 9 ? 0 : 200)});
                }
            for (auto* t : {&skin, &paint, &guide}) (*t)->Apply();
            scene = std::make_unique<fetest::TestScene>(
                [this, apart](Scene& s, GameObject& canvas) {
                    auto& back = fetest::AddRect(s, "Back", &canvas, 0, 0, 1125, 2436);
                    back.AddComponent<ui::Image>().sprite = fetest::CheckerSprite();
                    auto layer = [&](const char* name, const std::shared_ptr<Texture>& t,
                                     Color color) {
                        GameObject* parent = &canvas;
                        if (apart && t != skin) {
                            parent = &fetest::AddRect(s, (std::string(name) + "Mask").c_str(),
                                                      &canvas, 0, 0, 1125, 2436);
                            parent->AddComponent<ui::RectMask>();
                        }
                        auto& o = fetest::AddRect(s, name, parent, -30, 500, 1185, 1185);
                        auto& image = o.AddComponent<ui::Image>();
                        image.sprite = std::make_shared<Sprite>(Sprite::FromTexture(t));
                        image.color = color;
                        return &image;
                    };
                    layer("Skin", skin, {1, 1, 1, 1});
                    layer("Paint", paint, {1, 1, 1, 1});
                    guideImage = layer("Guide", guide, {1, 1, 1, 0.3f});
                },
                Vec2{W, H});
        }
        void Paint(int x, int y, int side, Color32 c) {
            for (int j = y; j < y + side; ++j)
                for (int i = x; i < x + side; ++i) paint->SetPixel32(i, j, c);
            paint->MarkChanged({x, y, side, side});
            paint->Apply();
        }
    };
    Canvas together(false), apart(true);
    frontend::OffscreenRenderer one = Make(true), other = Make(true);
    const std::vector<std::function<void(Canvas&)>> strokes = {
        [](Canvas&) {},
        [](Canvas& c) { c.Paint(10, 12, 6, {20, 20, 20, 255}); },
        [](Canvas& c) { c.Paint(14, 14, 8, {200, 30, 30, 140}); },
        [](Canvas& c) { c.Paint(40, 50, 3, {0, 0, 0, 0}); },
        [](Canvas& c) {
            c.Paint(50, 5, 10, {30, 200, 30, 255});
            c.Paint(2, 40, 10, {30, 30, 200, 90});
        },
        [](Canvas& c) { c.guideImage->color = {1, 0.5f, 0.5f, 0.6f}; },
    };
    for (size_t i = 0; i < strokes.size(); ++i) {
        strokes[i](together);
        strokes[i](apart);
        ASSERT_TRUE(one.Render(&together.scene->scene(), W, H));
        ASSERT_TRUE(other.Render(&apart.scene->scene(), W, H));
        EXPECT_EQ(Difference(one.Capture(), other.Capture()), "") << "after stroke " << i;
    }
}

TEST(SceneRenderer, AFrameWithNothingChangedDrawsNothingAndAPatchRedrawsLittle) {
    LayeredDemo demo;
    // Nothing moves on its own: no particles.
    demo.scene.scene().Find("Sparkles")->SetActive(false);
    demo.scene.engine.Step(1.0 / 60.0);
    frontend::OffscreenRenderer r = Make(true);
    Scene& s = demo.scene.scene();
    ASSERT_TRUE(r.Render(&s, W, H));
    Texture first = r.Capture();
    demo.scene.engine.Step(1.0 / 60.0);
    ASSERT_TRUE(r.Render(&s, W, H));
    EXPECT_EQ(r.sceneRenderer().drawnPixels(), 0u);
    EXPECT_EQ(Difference(r.Capture(), first), "");

    // A 4-texel patch of the layer shows as about 16 × 16 pixels.
    demo.Paint(100, 100, 4, {255, 255, 255, 255});
    ASSERT_TRUE(r.Render(&s, W, H));
    EXPECT_GT(r.sceneRenderer().drawnPixels(), 0u);
    EXPECT_LT(r.sceneRenderer().drawnPixels(), 20u * 20u * 6u);
}

// The full-screen opaque picture hides the clear under it; an empty layer draws nothing.
TEST(SceneRenderer, DrawsNothingAnOpaquePictureCoversOrThatIsFullyTransparent) {
    auto layer = std::make_shared<Texture>(256, 256);
    fetest::TestScene scene(
        [&](Scene& s, GameObject& canvas) {
            auto& back = fetest::AddRect(s, "Back", &canvas, 0, 0, 1125, 2436);
            back.AddComponent<ui::Image>().sprite = std::make_shared<Sprite>(
                Sprite::FromTexture(fetest::Solid(8, 8, {30, 60, 90, 255})));
            layer->Apply();
            auto& paint = fetest::AddRect(s, "Layer", &canvas, 0, 0, 1125, 2436);
            paint.AddComponent<ui::Image>().sprite =
                std::make_shared<Sprite>(Sprite::FromTexture(layer));
        },
        Vec2{W, H});
    frontend::OffscreenRenderer r = Make(true);
    ASSERT_TRUE(r.Render(&scene.scene(), W, H));
    EXPECT_EQ(r.sceneRenderer().drawnPixels(), uint64_t{W} * H);
    EXPECT_EQ(r.Capture().GetPixel32(10, 10), (Color32{30, 60, 90, 255}));
}

// A background that leaves a strip of the screen: the clear is drawn in the strip alone, round
// the foot of a panel over it, the panel under the full-width background only where the
// background leaves it, and the background round an opaque card in its middle; every pixel
// is drawn once.
TEST(SceneRenderer, WhatAnOpaquePictureCoversIsNotDrawnUnderIt) {
    fetest::TestScene scene(
        [&](Scene& s, GameObject& canvas) {
            // Canvas units are 2.5 screen pixels here: the strip is the bottom 40 rows.
            auto& panel = fetest::AddRect(s, "Panel", &canvas, 250, 0, 500, 800);
            panel.AddComponent<ui::Image>().sprite = std::make_shared<Sprite>(
                Sprite::FromTexture(fetest::Solid(8, 8, {200, 10, 10, 255})));
            auto& back = fetest::AddRect(s, "Back", &canvas, 0, 100, 1125, 2336);
            back.AddComponent<ui::Image>().sprite = std::make_shared<Sprite>(
                Sprite::FromTexture(fetest::Solid(8, 8, {30, 60, 90, 255})));
            auto& card = fetest::AddRect(s, "Card", &canvas, 300, 1000, 500, 600);
            card.AddComponent<ui::Image>().sprite = std::make_shared<Sprite>(
                Sprite::FromTexture(fetest::Solid(8, 8, {240, 230, 200, 255})));
        },
        Vec2{W, H});
    frontend::OffscreenRenderer r = Make(true);
    ASSERT_TRUE(r.Render(&scene.scene(), W, H));
    Texture kept = r.Capture();
    EXPECT_EQ(r.sceneRenderer().drawnPixels(), uint64_t{W} * H);
    EXPECT_EQ(kept.GetPixel32(10, 10), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(kept.GetPixel32(200, 10), (Color32{200, 10, 10, 255}));
    EXPECT_EQ(kept.GetPixel32(400, 500), (Color32{30, 60, 90, 255}));
    EXPECT_EQ(kept.GetPixel32(200, 500), (Color32{240, 230, 200, 255}));
    // As a renderer that leaves nothing out draws it.
    frontend::OffscreenRenderer whole = Make(false);
    ASSERT_TRUE(whole.Render(&scene.scene(), W, H));
    EXPECT_EQ(Difference(kept, whole.Capture()), "");
}

// Two translucent fills one after the other are blended over the pixels they share in one pass;
// every pixel must come out as when something drawn between them makes the renderer take them
// one at a time: where both overlap, where only one reaches, and round the hole an opaque card
// makes in both.
TEST(SceneRenderer, TwoTranslucentFillsInARowLookAsWhenDrawnApart) {
    auto build = [](bool apart) {
        return [apart](Scene& s, GameObject& canvas) {
            auto solid = [&](const char* name, float x, float y, float w, float h, Color32 c) {
                fetest::AddRect(s, name, &canvas, x, y, w, h).AddComponent<ui::Image>().sprite =
                    std::make_shared<Sprite>(Sprite::FromTexture(fetest::Solid(8, 8, c)));
            };
            auto veil = [&](const char* name, float x, float y, float w, float h, Color c) {
                fetest::AddRect(s, name, &canvas, x, y, w, h).AddComponent<ui::Image>().color = c;
            };
            solid("Back", 0, 0, 1125, 2436, {30, 60, 90, 255});
            // Away from both veils, before them or between them.
            if (!apart) solid("Mark", 0, 2300, 100, 100, {250, 20, 20, 255});
            veil("Light", 100, 300, 900, 1500, {1, 1, 1, 0.45f});
            if (apart) solid("Mark", 0, 2300, 100, 100, {250, 20, 20, 255});
            veil("Shade", 300, 200, 825, 1200, {0.1f, 0.05f, 0.2f, 0.6f});
            solid("Card", 400, 600, 400, 400, {240, 230, 200, 255});
        };
    };
    fetest::TestScene together(build(false), Vec2{W, H}), apart(build(true), Vec2{W, H});
    frontend::OffscreenRenderer one = Make(false), other = Make(false);
    ASSERT_TRUE(one.Render(&together.scene(), W, H));
    ASSERT_TRUE(other.Render(&apart.scene(), W, H));
    Texture fused = one.Capture();
    EXPECT_EQ(Difference(fused, other.Capture()), "");
    // Both veils, the light one alone, the shade alone and neither are four different colours.
    const Color32 both = fused.GetPixel32(200, 200), light = fused.GetPixel32(80, 600);
    const Color32 shade = fused.GetPixel32(420, 100), back = fused.GetPixel32(10, 10);
    EXPECT_FALSE(both == light || both == shade || light == shade || both == back);
    EXPECT_EQ(fused.GetPixel32(220, 300), (Color32{240, 230, 200, 255}));
}
