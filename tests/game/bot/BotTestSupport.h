#pragma once
// The bot tests' common ground: every tattoo of the built catalogue, a screen laid out as the
// drawing screen's, and the scorer's verdict on a drawing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Random.h"
#include "game/bot/GunPilot.h"
#include "game/bot/StrokePlanner.h"
#include "game/content/ContentCatalogue.h"
#include "game/drawing/Canvas.h"
#include "game/drawing/CanvasDriver.h"
#include "game/scoring/CompletitionCheck.h"
#include "game/scoring/CompletitionChecker.h"

namespace bottest {

using engine::Vec2;
using engine::Vec3;
using Penwork::PixelLayer;

struct CatalogueTattoo {
    std::string name;
    PixelLayer tattoo;
    PixelLayer mask;
};

inline PixelLayer PixelsOf(DynamicSprite picture) {
    std::shared_ptr<engine::Sprite> sprite = picture.Load();
    if (!sprite || !sprite->texture) return {};
    PixelLayer layer(sprite->texture->width(), sprite->texture->height());
    layer.pixels = sprite->texture->GetPixels32();
    return layer;
}

// Every tattoo a player can be asked for: the pages, the seasonal pages, the VIP page and the
// two onboarding tattoos, each once.
inline std::vector<CatalogueTattoo> AllTattoos(engine::Resources& resources) {
    ContentCatalogue content = ContentCatalogue::Load(resources);
    std::vector<const TattooGroupConfig*> groups;
    for (const TattooGroupConfig& g : content.tattooConfig.tattoos) groups.push_back(&g);
    for (const TattooGroupConfig& g : content.tattooConfig.seasonTattoos) groups.push_back(&g);
    groups.push_back(&content.tattooConfig.vipTattoos);
    std::vector<CatalogueTattoo> all;
    auto add = [&](const TattooData& data) {
        for (const CatalogueTattoo& known : all)
            if (known.name == data.tattoo.Name()) return;
        all.push_back({data.tattoo.Name(), PixelsOf(data.tattoo), PixelsOf(data.mask)});
    };
    for (const TattooGroupConfig* group : groups) {
        add(group->firstOnBoardingTattoo.dataConfig.Data());
        add(group->fillOnBoardingTattoo.dataConfig.Data());
        for (const ArrayElement& entry : group->tattoos) add(entry.dataConfig.Data());
    }
    return all;
}

// A test suite over every tattoo of the built catalogue, read once for the whole suite.
class CatalogueFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resources = std::make_unique<engine::Resources>(VR_ASSET_DIR);
        tattoos = AllTattoos(*resources);
    }
    static void TearDownTestSuite() {
        tattoos.clear();
        resources.reset();
    }
    static inline std::unique_ptr<engine::Resources> resources;
    static inline std::vector<CatalogueTattoo> tattoos;
};

inline float ScoreFraction(const PixelLayer& tattoo, const PixelLayer& drawing) {
    game::CompletitionCheck check;
    check.Begin(game::PixelView{tattoo.width, tattoo.height, tattoo.pixels.data()},
                game::PixelView{drawing.width, drawing.height, drawing.pixels.data()}, true);
    while (!check.Done()) check.Step();
    return check.Score() / 100.0f;
}

// A drawing screen laid out as the game's: 100 screen pixels to the world unit, the skin 900
// pixels wide in the touch band, the gun 1.25 units above the finger.
inline Penwork::DrawingScene Screen() {
    Penwork::DrawingScene scene;
    scene.screenToWorld = [](Vec2 p) { return Vec3(p.x / 100, p.y / 100, 0); };
    scene.worldToScreen = [](Vec3 p) { return Vec2{p.x * 100, p.y * 100}; };
    scene.canvas.position = {5.625f, 15.0f};
    scene.canvas.spriteWidth = 9;
    scene.skinAt = [](Vec2 d) { return d.x > 1.1f && d.x < 10.2f && d.y > 10.4f && d.y < 19.6f; };
    return scene;
}

struct Played {
    float score = 0;
    int fills = 0;  // fills the canvas started
    long frames = 0;
};

// Plays every pass of the plan through the canvas's own frame procedure, one pointer action a
// frame, as the drawing screen would feed it, and scores the committed drawing.
inline Played Play(const CatalogueTattoo& t, const bot::StrokePlan& plan) {
    Penwork::Canvas canvas(t.tattoo.width, t.tattoo.height);
    canvas.SetMask(t.mask);
    Penwork::CanvasDriver driver(canvas);
    driver.Enable();
    const Penwork::DrawingScene scene = Screen();
    bot::CanvasMapping mapping(scene, driver.offsetX, driver.offsetY, t.tattoo.width,
                               t.tattoo.height);
    Played played;
    Penwork::PointerState pointer;
    auto frame = [&] {
        Penwork::FrameResult result = driver.Frame(pointer, 1.0f / 60.0f, scene);
        if (result.sendFillEvent) ++played.fills;
        ++played.frames;
    };
    for (const bot::PlanPass& pass : plan.passes) {
        driver.Pen_Colour =
            game::CompletitionChecker::availableColors[static_cast<size_t>(pass.colour)];
        driver.Pen_Width = pass.width;
        bot::GunPilot pilot;
        pilot.Start(pass, mapping);
        for (int n = 0; n < 1000000 && !pilot.Done(); ++n) {
            bot::PointerAction action = pilot.Next(driver.gun, driver.drew);
            pointer.pressedThisFrame = action.kind == bot::PointerAction::Kind::Down;
            if (action.kind == bot::PointerAction::Kind::Down) pointer.held = true;
            if (action.kind == bot::PointerAction::Kind::Up) pointer.held = false;
            if (action.kind != bot::PointerAction::Kind::None) pointer.position = action.position;
            pointer.touchCount = pointer.held ? 1 : 0;
            frame();
        }
        // The release step commits the release dab on the next frame without a touch.
        pointer = {};
        frame();
    }
    played.score = ScoreFraction(t.tattoo, canvas.layer1());
    return played;
}

}  // namespace bottest
