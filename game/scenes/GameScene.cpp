#include "game/scenes/GameScene.h"

#include "game/services/SDKInitializer.h"

#include <memory>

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
#include "game/scenes/DrawingScreen.h"
#include "game/scenes/GameSceneParts.h"
#include "game/scenes/HomeOverlay.h"
#include "game/scenes/ResultsScreen.h"
#include "game/scenes/SettingsScreen.h"
#include "game/scenes/SkinCanvas.h"
#include "game/scenes/StudioFloor.h"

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
    textRect.SetOffsetMax({-20, -160});
    textRect.SetOffsetMin({20, 20});
    auto& label = text.AddComponent<engine::ui::Label>();
    label.fontSize = 28;
    label.raycastTarget = false;

    engine::GameObject& copy = scene.CreateObject("CopyLogs", &holder);
    auto& copyRect = copy.AddComponent<engine::ui::RectTransform>();
    copyRect.anchorMin = copyRect.anchorMax = {1, 1};
    copyRect.pivot = {1, 1};
    copyRect.anchoredPosition = {-20, -20};
    copyRect.sizeDelta = {300, 120};
    copy.AddComponent<engine::ui::Image>();
    auto& button = copy.AddComponent<engine::ui::Button>();

    hub.logHolder = &holder;
    hub.gameLogs = &label;
    hub.copyLogsBtn = &button;
}

}  // namespace

void BuildGameScene(engine::Scene& scene) {
    GameSceneParts parts;
    parts.scene = &scene;
    // The hub comes first: its start-up runs before any other component's.
    auto& hub = scene.CreateObject("GameManager").AddComponent<GameManager>();
    parts.hub = &hub;
    if (ContentCatalogue* content = Catalogue(scene.engine())) {
        parts.content = content;
        hub.tattooConfigA = &content->tattooConfig;
        hub.charactersConfig = &content->charactersConfig;
        hub.tattooGunSkinConfig = &content->gunSkinConfig;
        hub.tattooRequestConfig = &content->requestConfig;
    }
    hub.audioManager = &scene.CreateObject("AudioManager").AddComponent<AudioManager>();
    parts.audioManager = hub.audioManager;
    auto& ads = scene.CreateObject("SDKInitializer").AddComponent<SDKInitializer>();
    ads.audioManager = hub.audioManager;
    hub.sdkInitializer = &ads;
    hub.adService = &ads;
    parts.sdkInitializer = &ads;

    BuildRoots(parts);
    // The screens, bottom to top; each builder fills its section of the parts.
    BuildStudioFloor(parts);
    BuildSkinCanvas(parts);
    BuildDrawingScreen(parts);
    BuildResultsScreen(parts);
    BuildHomeOverlay(parts);
    BuildWarningOverlay(parts);
    BuildSettingsScreen(parts);
    LinkStudioFloor(parts);
    BuildLogConsole(scene, hub);
}
