#include "game/scenes/Build.h"

#include "game/hub/GameLoader.h"
#include "game/scenes/BootScreen.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdSdkStarter.h"

void BuildSplashScene(engine::Scene& scene) {
    auto& loader = scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    loader.scenePictures = GameScenePictures();
    loader.preparations.push_back([&engine = scene.engine()] { PrepareGameScene(engine); });
    BuildBootScreen(scene);
    // The consent scene starts the ad network; this starter takes over when the boot scene
    // is the first one a run opens (or stands down if one already runs).
    scene.CreateObject("AdSdkStarter").AddComponent<AdSdkStarter>();
}

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.AddToBuild("GDPR", BuildConsentScene);
    scenes.AddToBuild("Splash", BuildSplashScene);
    scenes.AddToBuild("Game", BuildGameScene);
}
