#include "game/scenes/Build.h"

#include "engine/assets/Resources.h"
#include "engine/core/Engine.h"

#include "game/hub/GameLoader.h"
#include "game/scenes/BootScreen.h"
#include "game/scenes/ConsentScene.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdSdkStarter.h"

void BuildSplashScene(engine::Scene& scene) {
    scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    BuildBootScreen(scene);
    // The consent scene starts the ad network; this starter takes over when the boot scene
    // is the first one a run opens (or stands down if one already runs).
    scene.CreateObject("AdSdkStarter").AddComponent<AdSdkStarter>();
}

std::vector<std::string> SplashScenePictures() { return {"Boot/backdrop", "Boot/emblem"}; }

void RegisterGameScenes(engine::SceneManager& scenes) {
    scenes.AddToBuild("GDPR", [](engine::Scene& scene) {
        BuildConsentScene(scene);
        // The boot screen's pictures are decoded on the loader's worker while consent shows.
        if (auto* resources = scene.engine().Find<engine::Resources>())
            resources->Prefetch(SplashScenePictures());
    });
    scenes.AddToBuild("Splash", BuildSplashScene);
    // Built a step a frame while the boot screen shows.
    scenes.AddToBuildInSteps("Game", GameSceneSteps);
}
