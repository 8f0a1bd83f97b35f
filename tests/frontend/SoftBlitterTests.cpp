#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "DemoScene.h"
#include "frontend/OffscreenRenderer.h"
#include "frontend/SceneRenderer.h"
#include "frontend/SdlHandles.h"

using namespace engine;

// The offscreen renderer writes upright quads itself; the window leaves everything to SDL.
// Both must show the same picture, up to where nearest-pixel edges land.
TEST(SoftBlitter, OffscreenPictureMatchesWhatSdlAloneDrawsForTheWholeDemoScene) {
    fetest::TestScene scene(fetest::BuildDemo, {450, 974});
    for (int i = 0; i < 20; ++i) scene.engine.Step(1.0 / 60.0);

    std::string error;
    auto offscreen = frontend::OffscreenRenderer::Create(450, 974, false, error);
    ASSERT_TRUE(offscreen) << error;
    ASSERT_TRUE(offscreen->Render(&scene.scene(), 450, 974));
    Texture mine = offscreen->Capture();

    frontend::SurfaceHandle surface(
        SDL_CreateRGBSurfaceWithFormat(0, 450, 974, 32, SDL_PIXELFORMAT_ARGB8888));
    frontend::RendererHandle renderer(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer);
    {
        frontend::SceneRenderer sdlOnly(renderer.get(), false);
        sdlOnly.Draw(&scene.scene(), {450, 974});
        SDL_RenderPresent(renderer.get());
    }
    int far = 0;
    for (int y = 0; y < 974; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(
            static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < 450; ++x) {
            uint32_t p = row[x];
            Color32 theirs{static_cast<uint8_t>(p >> 16), static_cast<uint8_t>(p >> 8),
                           static_cast<uint8_t>(p), 255};
            Color32 ours = mine.GetPixel32(x, 973 - y);
            int d = std::abs(ours.r - theirs.r) + std::abs(ours.g - theirs.g) +
                    std::abs(ours.b - theirs.b);
            far += d > 12;
        }
    }
    // Edges of scaled pictures may fall a pixel apart; anything more is a real difference.
    EXPECT_LT(far, 450 * 974 / 100) << far << " pixels differ";
}
