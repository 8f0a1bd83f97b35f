/*
 * Paints patches on a texture, renders them offscreen and checks how many pixels were uploaded and
 * where they land on the screen. Every test renders once before painting, so the first full upload
 * is already done and what follows shows how later changes travel. The second test has two
 * renderers draw the same scene at different moments and expects equal pictures.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendTestSupport.h"
#include "frontend/OffscreenRenderer.h"

using namespace engine;
using frontend::OffscreenRenderer;

namespace {

// A 512 × 512 sprite filling the whole 512 × 512 screen: 5.12 units tall at 100 pixels a unit,
// seen by a camera 2.56 units high either way, so texture pixel (x, y) is screen pixel (x, y).
struct Layer {
    // Declared before the scene: members are initialised in this order, and the scene's builder
    // reads the texture.
    std::shared_ptr<Texture> texture = fetest::Solid(512, 512, {0, 0, 0, 255});
    fetest::TestScene scene{[this](Scene& s, GameObject&) {
                                s.Find("Main Camera")->GetComponent<Camera>()->orthographicSize =
                                    2.56f;
                                auto& o = s.CreateObject("Layer");
                                o.AddComponent<SpriteRenderer>().sprite =
                                    std::make_shared<Sprite>(Sprite::FromTexture(texture));
                            },
                            {512, 512}};

    // The far edges are exclusive, so {16, 8, 64, 64} fills x 16 to 79 and y 8 to 71.
    void Paint(RectInt area, Color32 c) {
        for (int y = area.y; y < area.yMax(); ++y)
            for (int x = area.x; x < area.xMax(); ++x) texture->SetPixel32(x, y, c);
        texture->MarkChanged(area);
        texture->Apply();
    }
};

OffscreenRenderer MakeSquareRenderer(bool takes) {
    std::string error;
    auto r = OffscreenRenderer::Create(512, 512, takes, error);
    EXPECT_TRUE(r) << error;
    return std::move(*r);
}

}  // namespace

TEST(TextureCache, ChangedCornerOfALayerUploadsOnlyThatCornerRightWayUp) {
    Layer layer;
    OffscreenRenderer r = MakeSquareRenderer(true);
    ASSERT_TRUE(r.Render(&layer.scene.scene(), 512, 512));
    // A running total, so the patch's own cost is the difference from this value.
    uint64_t before = r.sceneRenderer().textures().uploadedPixels();
    EXPECT_EQ(before, 512u * 512u);

    // Near the bottom-left of the texture, which is the bottom-left of the screen.
    layer.Paint({16, 8, 64, 64}, {0, 255, 0, 255});
    ASSERT_TRUE(r.Render(&layer.scene.scene(), 512, 512));
    EXPECT_EQ(r.sceneRenderer().textures().uploadedPixels() - before, 64u * 64u);
    Texture shot = r.Capture();
    EXPECT_EQ(shot.GetPixel32(16, 8), (Color32{0, 255, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(79, 71), (Color32{0, 255, 0, 255}));
    // One pixel past the patch's right edge, then one past its top edge.
    EXPECT_EQ(shot.GetPixel32(80, 40), (Color32{0, 0, 0, 255}));
    EXPECT_EQ(shot.GetPixel32(40, 72), (Color32{0, 0, 0, 255}));
    // Row 471 is where the patch's row 40 would show if it were uploaded upside down.
    EXPECT_EQ(shot.GetPixel32(40, 512 - 1 - 40), (Color32{0, 0, 0, 255}));
}

TEST(TextureCache, ASecondRendererSeesChangesTheFirstAlreadyTook) {
    Layer layer;
    OffscreenRenderer window = MakeSquareRenderer(true);
    OffscreenRenderer screenshots = MakeSquareRenderer(false);
    ASSERT_TRUE(window.Render(&layer.scene.scene(), 512, 512));
    ASSERT_TRUE(screenshots.Render(&layer.scene.scene(), 512, 512));
    layer.Paint({0, 0, 10, 10}, {255, 0, 0, 255});
    ASSERT_TRUE(window.Render(&layer.scene.scene(), 512, 512));
    // The window has drawn the first patch by now and the other renderer has not; its next Render
    // must pick up both.
    layer.Paint({100, 100, 10, 10}, {0, 0, 255, 255});
    ASSERT_TRUE(window.Render(&layer.scene.scene(), 512, 512));
    ASSERT_TRUE(screenshots.Render(&layer.scene.scene(), 512, 512));
    EXPECT_EQ(screenshots.Capture().GetPixels32(), window.Capture().GetPixels32());
    EXPECT_EQ(screenshots.Capture().GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
}
