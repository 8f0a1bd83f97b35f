#include "game/scenes/GameScene.h"

#include "game/services/SDKInitializer.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"
#include "engine/gfx/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/base/AudioManager.h"
#include "game/base/GameManager.h"
#include "game/content/ContentCatalogue.h"
#include "game/economy/TattooGunSkinController.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/InkSymbols.h"
#include "game/scenes/BookScreen.h"
#include "game/scenes/DayEndScreen.h"
#include "game/scenes/DrawingScreen.h"
#include "game/scenes/GiftBoxScreen.h"
#include "game/scenes/GunSkinScreen.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/HomeOverlay.h"
#include "game/scenes/ResultsScreen.h"
#include "game/scenes/SettingsScreen.h"
#include "game/scenes/SkinCanvas.h"
#include "game/scenes/SpecialOfferScreen.h"
#include "game/scenes/StarRows.h"
#include "game/scenes/StoreUpgradeScreen.h"
#include "game/scenes/StudioFloor.h"
#include "game/scenes/VipOfferScreen.h"

namespace {

// The catalogues are read once per process, like editor assets, and shared by every start of
// the game scene.
ContentCatalogue* Catalogue(engine::Engine& engine) {
    if (auto* loaded = engine.Find<ContentCatalogue>()) return loaded;
    auto* resources = engine.Find<engine::Resources>();
    if (!resources) return nullptr;
    engine.Set(std::make_unique<ContentCatalogue>(ContentCatalogue::Load(*resources)));
    return engine.Find<ContentCatalogue>();
}

// The main camera, the studio's world root, and the canvas every screen hangs under.
void BuildRoots(GameSceneParts& parts) {
    engine::Scene& scene = *parts.scene;
    auto& cameraObject = scene.CreateObject("Main Camera");
    cameraObject.tag = "MainCamera";
    cameraObject.transform.localPosition = {0, 0, -10};
    parts.camera = &cameraObject.AddComponent<engine::Camera>();
    parts.camera->orthographicSize = 12.18f;
    parts.studio = &scene.CreateObject("Studio");

    auto& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::ui::RectTransform>();
    parts.uiCanvas = &canvas.AddComponent<engine::ui::Canvas>();
    parts.canvas = &canvas;
    parts.eventSystem = &scene.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
}

// The developer log console: a full-screen panel with the log text and a copy button. Hidden
// unless GameManager::showLogs is set.
void BuildLogConsole(engine::Scene& scene, GameManager& hub) {
    engine::GameObject& canvas = scene.CreateObject("LogCanvas");
    canvas.AddComponent<engine::ui::RectTransform>();
    canvas.AddComponent<engine::ui::Canvas>().sortingOrder = 1000;

    engine::GameObject& holder = scene.CreateObject("LogHolder", &canvas);
    holder.AddComponent<engine::ui::RectTransform>().StretchToParent();
    holder.AddComponent<engine::ui::Image>().color = engine::Color(0, 0, 0, 0.8f);
    holder.SetActive(GameManager::showLogs);

    engine::GameObject& text = scene.CreateObject("GameLogs", &holder);
    auto& textRect = text.AddComponent<engine::ui::RectTransform>();
    textRect.StretchToParent();
    textRect.SetOffsetMax({-20, -290});
    textRect.SetOffsetMin({20, 20});
    auto& label = text.AddComponent<engine::ui::Label>();
    label.fontSize = 28;
    label.raycastTarget = false;

    engine::GameObject& copy = scene.CreateObject("CopyLogs", &holder);
    auto& copyRect = copy.AddComponent<engine::ui::RectTransform>();
    copyRect.anchorMin = copyRect.anchorMax = {1, 1};
    copyRect.pivot = {1, 1};
    // Under a phone's notch.
    copyRect.anchoredPosition = {-20, -150};
    copyRect.sizeDelta = {300, 120};
    copy.AddComponent<engine::ui::Image>();
    auto& button = copy.AddComponent<engine::ui::Button>();

    hub.logHolder = &holder;
    hub.gameLogs = &label;
    hub.copyLogsBtn = &button;
}

// The lessons and the prompt dim everything under them and answer for themselves: they go
// over the home overlay, whose buttons would otherwise still take taps through their
// backdrops.
void RaiseOverHomeOverlay(GameSceneParts& parts) {
    for (const char* name : {"DrawingLessons", "FinishView"})
        for (engine::GameObject* child : parts.canvas->children())
            if (child->name == name) {
                child->SetAsLastSibling();
                break;
            }
}

}  // namespace

engine::SceneManager::Steps GameSceneSteps(engine::Scene& scene) {
    auto parts = std::make_shared<GameSceneParts>();
    parts->scene = &scene;
    engine::Engine& engine = scene.engine();
    engine::SceneManager::Steps steps;
    // What the build reads and makes before it places anything, so the worker has the
    // pictures decoded by the time a screen takes them: the pictures go to it first.
    steps.push_back([&engine] {
        if (auto* resources = engine.Find<engine::Resources>())
            resources->Prefetch(GameScenePictures());
    });
    steps.push_back([&engine] { Catalogue(engine); });
    steps.push_back([&engine] {
        if (auto* resources = engine.Find<engine::Resources>())
            for (const std::string& path : GameSceneSounds()) resources->LoadBytes(path);
    });
    for (int ink = 0; ink < InkSymbols::count; ++ink)
        steps.push_back([parts, ink] {
            parts->inkSymbolSprites.resize(InkSymbols::count);
            parts->inkSymbolSprites[static_cast<size_t>(ink)] = InkSymbolSprite(ink);
        });
    steps.push_back([parts] {
        engine::Scene& scene = *parts->scene;
        // The hub comes first: its start-up runs before any other component's.
        auto& hub = scene.CreateObject("GameManager").AddComponent<GameManager>();
        parts->hub = &hub;
        if (ContentCatalogue* content = Catalogue(scene.engine())) {
            parts->content = content;
            hub.tattooConfigA = &content->tattooConfig;
            hub.charactersConfig = &content->charactersConfig;
            hub.tattooGunSkinConfig = &content->gunSkinConfig;
            hub.tattooRequestConfig = &content->requestConfig;
        }
        hub.audioManager = &scene.CreateObject("AudioManager").AddComponent<AudioManager>();
        parts->audioManager = hub.audioManager;
        auto& ads = scene.CreateObject("SDKInitializer").AddComponent<SDKInitializer>();
        ads.audioManager = hub.audioManager;
        hub.sdkInitializer = &ads;
        hub.adService = &ads;
        parts->sdkInitializer = &ads;
        hub.tattooGunSkinController =
            &scene.CreateObject("TattooGunSkinController").AddComponent<TattooGunSkinController>();
        BuildRoots(*parts);
    });
    // The screens, bottom to top, one a frame; each builder fills its section of the parts.
    steps.push_back([parts] { BuildStudioFloor(*parts); });
    steps.push_back([parts] { BuildSkinCanvas(*parts); });
    // The drawing's empty canvas, which the skin canvas would otherwise make as it wakes.
    steps.push_back([parts] {
        if (parts->drawable) parts->drawable->PrepareCanvas();
    });
    for (void (*screen)(GameSceneParts&) :
         {BuildDrawingScreen, BuildResultsScreen, AddResultsFlourishes, BuildHomeOverlay})
        steps.push_back([parts, screen] { screen(*parts); });
    steps.push_back([parts] {
        // The consent reminder belongs to the home screen: every pop-up covers it.
        BuildWarningOverlay(*parts);
        RaiseOverHomeOverlay(*parts);
    });
    // The pop-ups over the home screen; a VIP who walks in while the day end is up waits
    // under it.
    for (void (*screen)(GameSceneParts&) :
         {BuildBookScreen, BuildStoreUpgradeScreen, BuildGunSkinScreen, BuildVipOfferScreen,
          BuildGiftBoxScreen, BuildSpecialOfferScreen, BuildDayEndScreen, BuildSettingsScreen})
        steps.push_back([parts, screen] { screen(*parts); });
    steps.push_back([parts] {
        LinkStudioFloor(*parts);
        if (parts->hub) BuildLogConsole(*parts->scene, *parts->hub);
    });
    return steps;
}

std::vector<std::string> GameSceneSounds() {
    return {"Resources/Sounds/door_bell.wav",   "Resources/Sounds/gun_buzz.wav",
            "Resources/Sounds/ui_no.wav",       "Resources/Sounds/ui_yes.wav",
            "Resources/Sounds/money_count.wav", "Resources/Sounds/star_reveal.wav",
            "Resources/Sounds/star_perfect.wav"};
}

std::vector<std::string> GameScenePictures() {
    std::vector<std::string> pictures{
        // The studio floor: the room and the chair; its furnishings (hidden until bought)
        // and the customers' mood pictures follow.
        "Studio/background",
        "Studio/chair",
        "Studio/door_open",
        // The drawing screen's skin patch and gun.
        "Characters/mia/area_forearm",
        "Guns/Models/TG_01",
        // The drawing screen's tools and the home overlay's buttons.
        "Characters/mia/icon",
        "UI/Buttons/button_round",
        "UI/Buttons/button_grey_small",
        "UI/Buttons/button_grey_medium",
        "UI/Buttons/button_red_medium",
        "UI/Buttons/button_green_medium",
        "UI/Buttons/button_teal_medium",
        "UI/Buttons/button_green_large",
        "UI/Buttons/button_orange_large",
        "UI/Panels/tool_bar",
        "UI/Tools/eraser",
        "UI/Tools/hold_bar_back",
        "UI/Tools/hold_bar_fill",
        "UI/Tools/palette",
        "UI/Tools/reset",
        "UI/Tools/selection_ring",
        "UI/Tools/swatch",
        "UI/Tools/width_small",
        "UI/Tools/width_medium",
        "UI/Tools/width_large",
        "UI/check",
        "UI/coin",
        "UI/gift",
        "UI/gun",
        "UI/hand_hint",
        "UI/hint",
        "UI/video_badge",
        // The results screen.
        "UI/Panels/panel_large",
        "UI/Panels/panel_small",
        "UI/Frames/frame_even",
        "UI/Frames/frame_selected",
        "UI/book_enabled",
        "UI/crown",
        "UI/notification",
        "UI/star_empty",
        "UI/star_filled",
        "UI/sun_rays",
        "UI/Buttons/button_teal_small",
        // The settings and the consent panels over the home screen.
        "UI/Buttons/button_orange_medium",
        "UI/Buttons/button_teal_large",
        "UI/Consent/row",
        "UI/Consent/warning",
        "UI/Settings/hand",
        "UI/Settings/symbols",
        "UI/Settings/music",
        "UI/Settings/off",
        "UI/Settings/sound",
        "UI/Settings/switch_on",
        "UI/Settings/switch_track",
        "UI/Settings/vibration",
        "UI/close",
        "UI/settings",
        // The tattoo book's frames, tabs, paging and lock.
        "UI/Frames/frame_odd",
        "UI/lock",
        "UI/arrow_left",
        "UI/arrow_right",
        // The results screen's time-lapse export button.
        "UI/arrow_down",
        "UI/book_disabled",
        // The working day's pop-ups: the day end, the gift box, the offers.
        "UI/Buttons/button_orange_small",
        "UI/Panels/ribbon",
        "UI/present",
        "UI/sunburst",
        "UI/tip_jar",
        // The store upgrades' window (the gun skins' shares the book's frames and arrows).
        "UI/Buttons/button_grey_large",
    };
    for (const char* furnishing :
         {"01_plant", "02_poster_rose", "03_rug", "04_shelf", "05_floor_lamp",
          "06_poster_swallow", "07_mirror", "08_tool_cart", "09_couch", "10_poster_panther",
          "11_pendant_lights", "12_neon_heart"})
        pictures.push_back(std::string("Studio/Upgrades/") + furnishing);
    // The gun-skin window's carousel icons.
    for (int i = 1; i <= 12; ++i)
        pictures.push_back(std::string("Guns/Icons/TG_") + (i < 10 ? "0" : "") + std::to_string(i));
    for (const char* mood : {"love", "like", "annoyed", "mad"})
        for (int i = 1; i <= 3; ++i)
            pictures.push_back(std::string("UI/Emoji/") + mood + "_" + std::to_string(i));
    return pictures;
}
