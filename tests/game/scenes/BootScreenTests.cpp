/*
 * Runs the splash scene from its first frame until the game scene replaces it, against an engine
 * stepped by a fixed kStep, so all timing follows the engine's clock and not real time. The
 * fixture registers the real splash builder beside an empty Game scene, and the test reads the
 * scene only through path lookups, which are repeated each time because the objects go away with
 * their scene.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/FrameStep.h"
#include "game/scenes/BootScreen.h"
#include "game/scenes/Build.h"

namespace {

using gametest::kStep;

struct Boot {
    engine::Engine engine;
    Boot() {
        // Echo is a setting outside this engine, so the destructor turns it back on for later
        // tests.
        engine::Log::SetEcho(false);
        engine.Set(std::make_unique<engine::Resources>(VR_ASSET_DIR));
        engine.scenes().AddToBuild("Splash", BuildSplashScene);
        engine.scenes().AddToBuild("Game", [](engine::Scene&) {});
        engine.scenes().LoadScene("Splash");
        engine.Step(kStep);
    }
    ~Boot() { engine::Log::SetEcho(true); }
    engine::GameObject* Find(const char* path) {
        engine::Scene* scene = engine.scenes().current();
        return scene ? scene->Find(path) : nullptr;
    }
    float Alpha() {
        engine::GameObject* canvas = Find("BootCanvas");
        // With the canvas gone this gives -1, below any real alpha, so a splash that vanishes in
        // mid-fade fails the never-dimming check.
        return canvas ? engine::ui::CanvasGroup::AlphaAt(*canvas) : -1;
    }
};

}  // namespace

TEST(BootScreen, ShowsTheNameOverTheStudioArtFadingInUntilTheGameReplacesIt) {
    Boot boot;
    engine::GameObject* title = boot.Find("BootCanvas/Emblem/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->activeInHierarchy());
    EXPECT_EQ(title->GetComponent<engine::ui::Label>()->plainText(), "VELLUM ROW.");
    for (const char* art : {"BootCanvas/Backdrop", "BootCanvas/Emblem"}) {
        engine::GameObject* picture = boot.Find(art);
        ASSERT_NE(picture, nullptr) << art;
        auto* image = picture->GetComponent<engine::ui::Image>();
        ASSERT_NE(image, nullptr) << art;
        EXPECT_NE(image->sprite, nullptr) << art << " has no picture";
    }

    // From black to full over the fade, never dimming on the way.
    float last = boot.Alpha();
    EXPECT_LT(last, 0.1f);
    // Two steps beyond the fade leave room for rounding in the clock before full alpha is
    // demanded.
    while (boot.engine.time().time < BootFadeSeconds + 2 * kStep) {
        boot.engine.Step(kStep);
        float now = boot.Alpha();
        EXPECT_GE(now, last);
        last = now;
    }
    EXPECT_FLOAT_EQ(last, 1.0f);

    // It stays until the loader lets the game scene in, which then shows in its place.
    while (boot.engine.time().time < 2.9) boot.engine.Step(kStep);
    // The checks at 2.9 s and 3.2 s bracket the change of scene without fixing its exact frame.
    EXPECT_NE(boot.Find("BootCanvas"), nullptr);
    while (boot.engine.time().time < 3.2) boot.engine.Step(kStep);
    ASSERT_NE(boot.engine.scenes().current(), nullptr);
    EXPECT_EQ(boot.engine.scenes().current()->name(), "Game");
}
