#include "game/setup/GameSetup.h"

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AdScriptCommands.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/Files.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"
#include "game/bot/AutoDraw.h"
#include "game/bot/AutoPlay.h"
#include "game/scenes/Build.h"

namespace {

void InstallOutsideServices(engine::Engine& engine, const GameOptions& options,
                            const std::filesystem::path& dataFolder) {
    // The outside services' stand-ins outlive every scene, as the real SDKs would.
    auto& ads = engine::AdMediation::Install(engine);
    // An unset option leaves the ad service's own starting state in place.
    if (options.consent)
        ads.consentDialogState = static_cast<engine::ConsentDialogState>(*options.consent);
    for (const auto& [key, value] : options.remote) ads.SetRemoteVariable(key, value);
    // Without a settings file the build's own serves (the stand-ins' identifiers).
    std::filesystem::path settings = options.settings.empty()
                                         ? options.assetRoot / "config" / "build-settings.json"
                                         : options.settings;
    // Load reads the file by itself; SetUpGame has already checked a path given in the options,
    // but not the build's default one.
    engine.Set(std::make_unique<engine::BuildSettings>(engine::BuildSettings::Load(settings)));
    // Until the ad service takes it over, the gate reads the player's saved consent.
    engine::AnalyticsLog::Install(engine, dataFolder).consentGate = [&engine] {
        auto* store = engine.Find<engine::KeyValueStore>();
        return store && SaveKeys::AnalyticsConsent.Read(*store) != 0;
    };
    engine::SocialSdk::Install(engine);
    engine::Attribution::Install(engine);
    engine::CrossPromo::Install(engine);
    engine::RatingPrompt::Install(engine).online = options.online;
}

}  // namespace

bool SetUpGame(engine::Engine& engine, const GameOptions& options, std::string& error) {
    if (!options.settings.empty()) {
        std::string why;
        if (!engine::Files::ReadInput(options.settings, engine::BuildSettings::maxFileBytes, why)) {
            error = "cannot read settings " + options.settings.string() + ": " + why;
            return false;
        }
    }
    engine::DataFolder folder(options.dataDir);
    if (!folder.Ensure()) {
        error = "cannot use the data folder " + folder.Path().string();
        return false;
    }
    engine.Set(options.storeInMemory ? engine::KeyValueStore::OpenInMemory()
                                     : engine::KeyValueStore::Open(folder.Path()));
    engine.Set(std::make_unique<engine::DataFolder>(folder));
    engine.Set(std::make_unique<engine::Resources>(options.assetRoot));
    // Headless runs keep the silent backend; the window swaps in the sound card.
    engine.Set(std::make_unique<engine::AudioEngine>());
    engine.AddFrameService([&engine](double dt) { engine.Get<engine::AudioEngine>().Update(dt); });
    engine.Set(std::make_unique<engine::Haptics>(engine));
    InstallOutsideServices(engine, options, folder.Path());
    if (options.safeAreaInsets) {
        const auto& in = *options.safeAreaInsets;
        engine.platform().safeAreaInsets = {in[0], in[1], in[2], in[3]};
    }
    if (options.seed) engine.random().Seed(*options.seed);
    RegisterGameScenes(engine.scenes());
    // What a scene's components write as they wake and start reaches the disk in one synced
    // commit, all or none (a kill there leaves the defaults unwritten, to be written next run).
    engine.scenes().openingScope = [&engine]() -> std::shared_ptr<void> {
        return std::make_shared<engine::KeyValueStore::Transaction>(
            engine.Find<engine::KeyValueStore>(), "the values written as the scene starts");
    };
    bool loading = options.firstScene.empty() ? engine.scenes().LoadScene(0)
                                              : engine.scenes().LoadScene(options.firstScene);
    if (!loading) {
        error = "the build has no scene \"" + options.firstScene + "\"";
        return false;
    }
    if (options.demo) bot::AutoPlay::StartDemo(engine);
    return true;
}

void AddGameScriptCommands(engine::ScriptRunner& runner) {
    // autodraw [skill], autoplay N [skill]
    bot::AutoDraw::Register(runner);
    engine::AddAdScriptCommands(runner);
}
