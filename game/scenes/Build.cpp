#include "game/scenes/Build.h"

#include "game/hub/GameLoader.h"
#include "game/scenes/GameScene.h"
#include "game/services/AdSdkStarter.h"

void BuildSplashScene(engine::Scene& scene) {
    // TODO: the boot scene's look (logo, background) once the UI art exists; the loader is
    // all the scene needs to work.
    scene.CreateObject("GameLoader").AddComponent<GameLoader>();
    // The ad network starts while the game loads, as it would at boot.
    scene.CreateObject("AdSdkStarter").AddComponent<AdSdkStarter>();
}

void RegisterGameScenes(engine::SceneManager& scenes) {
    // TODO: "GDPR" goes first once the consent screens exist; the program then starts there.
    scenes.AddToBuild("Splash", BuildSplashScene);
    scenes.AddToBuild("Game", BuildGameScene);
}
