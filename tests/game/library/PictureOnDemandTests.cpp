// Pictures decoded on the loader's worker and given to their images when these need them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Png.h"
#include "engine/storage/ErrorLines.h"
#include "engine/storage/TempFolder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/library/PictureOnDemand.h"

namespace {

using storagetest::ErrorLines;
using storagetest::TempFolder;

// A scene with a panel built hidden, holding a picture given when shown, and a backdrop
// showing from the start, whose picture comes three frames in.
class PictureOnDemandTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetEcho(false);
        std::filesystem::create_directories(folder.Path() / "Resources" / "UI");
        engine::Texture picture(4, 3);
        ASSERT_TRUE(engine::WritePngFile(picture, folder.Path() / "Resources" / "UI" / "card.png"));
        engine.Set(std::make_unique<engine::Resources>(folder.Path()));
    }

    void Build(const char* cardPath, const char* backdropPath) {
        engine.scenes().AddToBuild("Pictures", [=, this](engine::Scene& scene) {
            engine::GameObject& backdrop = scene.CreateObject("Backdrop");
            backdrop.AddComponent<engine::ui::RectTransform>();
            this->backdrop = &backdrop.AddComponent<engine::ui::Image>();
            PictureOnDemand::AfterFrames(*this->backdrop, backdropPath, 3);
            panel = &scene.CreateObject("Panel");
            engine::GameObject& card = scene.CreateObject("Card", panel);
            card.AddComponent<engine::ui::RectTransform>();
            this->card = &card.AddComponent<engine::ui::Image>();
            PictureOnDemand::WhenShown(*this->card, cardPath);
            panel->SetActive(false);
        });
        engine.scenes().LoadScene("Pictures");
    }

    void Frame() { engine.Step(1.0 / 60); }

    TempFolder folder;
    engine::Engine engine;
    engine::ui::Image* backdrop = nullptr;
    engine::ui::Image* card = nullptr;
    engine::GameObject* panel = nullptr;
};

TEST_F(PictureOnDemandTest, AHiddenPanelTakesItsPictureAsItShowsAndABackdropInItsFourthFrame) {
    Build("UI/card", "UI/card");
    auto& resources = engine.Get<engine::Resources>();
    for (int frame = 1; frame <= 3; ++frame) {
        Frame();
        EXPECT_FALSE(backdrop->sprite) << frame;
        EXPECT_FALSE(backdrop->enabled()) << frame;
        EXPECT_FALSE(card->sprite) << frame;
    }
    // Decoded on the worker meanwhile; nothing in the cache the game sees until taken.
    EXPECT_FALSE(resources.IsLoaded("UI/card"));
    Frame();
    ASSERT_TRUE(backdrop->sprite);
    EXPECT_TRUE(backdrop->enabled());
    EXPECT_EQ(backdrop->sprite->rect.width, 4);
    EXPECT_FALSE(card->sprite);

    // Shown in the middle of a frame: the picture is there before the frame is drawn.
    panel->SetActive(true);
    ASSERT_TRUE(card->sprite);
    EXPECT_EQ(card->sprite, backdrop->sprite);
    // Hidden and shown again, it keeps the picture it took.
    panel->SetActive(false);
    panel->SetActive(true);
    EXPECT_EQ(card->sprite, backdrop->sprite);
}

TEST_F(PictureOnDemandTest, AMissingPictureLogsWhenTakenAndLeavesTheBackdropHidden) {
    Build("UI/none", "UI/missing");
    ErrorLines errors;
    for (int frame = 1; frame <= 3; ++frame) Frame();
    EXPECT_TRUE(errors.lines.empty());
    Frame();
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find("UI/missing"), std::string::npos) << errors.lines[0];
    EXPECT_FALSE(backdrop->sprite);
    EXPECT_FALSE(backdrop->enabled());
    panel->SetActive(true);
    ASSERT_EQ(errors.lines.size(), 2u);
    EXPECT_NE(errors.lines[1].find("UI/none"), std::string::npos) << errors.lines[1];
    EXPECT_FALSE(card->sprite);
    // Nothing is asked again frame after frame.
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(errors.lines.size(), 2u);
}

}  // namespace
