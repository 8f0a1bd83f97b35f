#include "game/scenes/Build.h"

#include "game/hub/GameLoader.h"
#include "game/scenes/BootScreen.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdSdkStarter.h"

void BuildSplashScene(engine::Scene& scene) {
    scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    BuildBootScreen(scene);
    // The ad network starts while the game loads, as it would at boot.
    scene.CreateObject("AdSdkStarter").AddComponent<AdSdkStarter>();
}

void RegisterGameScenes(engine::SceneManager& scenes) {
    // TODO: "GDPR" goes first once the consent screens exist; the program then starts there.
    scenes.AddToBuild("Splash", BuildSplashScene);
    scenes.AddToBuild("Game", BuildGameScene);
}
