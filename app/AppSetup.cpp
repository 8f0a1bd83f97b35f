/*
 * Prepares an engine for play in one call. SetUpGame checks the settings file and data folder
 * first, then gives the engine its services one by one, and last registers the scenes and asks for
 * the first. The order matters because later steps look up earlier ones, as the analytics gate
 * does with the key-value store. FindAssetRoot supplies the folder that both the resources and the
 * default build settings are read from.
 */
#include "app/AppSetup.h"

#include <cstdlib>
#include <fstream>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "engine/sdk/Attribution.h"
#include "engine/sdk/BuildSettings.h"
#include "engine/sdk/CrossPromo.h"
#include "engine/sdk/Haptics.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/sdk/SocialSdk.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/SaveKeys.h"
#include "game/bot/AutoPlay.h"
#include "game/scenes/Build.h"

std::filesystem::path FindAssetRoot(const char* argv0) {
    if (const char* env = std::getenv("VR_ASSET_DIR"); env && *env) return env;
    std::error_code ec;
    // The link names the running program however it was started; argv0 is used only when the link
    // cannot be resolved.
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    // The first parent_path drops the program's name, the second its folder:
    // /opt/game/bin/vellum-row gives /opt/game/assets.
    return exe.parent_path().parent_path() / "assets";
}

bool SetUpGame(engine::Engine& engine, const CommandLine& options, const char* argv0,
               std::string& error) {
    // Tested before any service exists, so a mistyped path stops the start with a clear line and
    // leaves the engine untouched.
    if (!options.settings.empty() && !std::ifstream(options.settings)) {
        error = "cannot read settings " + options.settings;
        return false;
    }
    engine::DataFolder folder(options.dataDir);
    if (!folder.Ensure()) {
        error = "cannot use the data folder " + folder.Path().string();
        return false;
    }
    engine.Set(engine::KeyValueStore::Open(folder.Path()));
    engine.Set(std::make_unique<engine::DataFolder>(folder));
    engine.Set(std::make_unique<engine::Resources>(FindAssetRoot(argv0)));
    // Headless runs keep the silent backend; the window swaps in the SDL device.
    engine.Set(std::make_unique<engine::AudioEngine>());
    // The service looks the audio engine up on every frame instead of keeping a pointer. It holds
    // a reference to the engine, so the engine must outlive it.
    engine.AddFrameService([&engine](double dt) { engine.Get<engine::AudioEngine>().Update(dt); });
    engine.Set(std::make_unique<engine::Haptics>(engine));
    // The outside services' stand-ins outlive every scene, as the real SDKs would.
    auto& ads = engine::AdMediation::Install(engine);
    // Without --consent the state that Install left stays in place.
    if (options.consent)
        ads.consentDialogState = static_cast<engine::ConsentDialogState>(*options.consent);
    for (auto& [key, value] : options.remote) ads.SetRemoteVariable(key, value);
    // Without --settings the build's own settings file serves (the stand-ins' identifiers).
    std::filesystem::path settings = options.settings.empty()
                                         ? FindAssetRoot(argv0) / "config" / "build-settings.json"
                                         : std::filesystem::path(options.settings);
    engine.Set(std::make_unique<engine::BuildSettings>(engine::BuildSettings::Load(settings)));
    // Until the ad service takes it over, the gate reads the player's saved consent.
    engine::AnalyticsLog::Install(engine, folder.Path()).consentGate = [&engine] {
        // Read at each call, so a consent saved later counts at once; with no store the gate stays
        // shut.
        auto* store = engine.Find<engine::KeyValueStore>();
        return store && SaveKeys::AnalyticsConsent.Read(*store) != 0;
    };
    engine::SocialSdk::Install(engine);
    engine::Attribution::Install(engine);
    engine::CrossPromo::Install(engine);
    engine::RatingPrompt::Install(engine).online = options.online;
    // Seeded before the first scene is asked for, so that random numbers drawn from there on
    // follow from the seed.
    if (options.seed) engine.random().Seed(*options.seed);
    RegisterGameScenes(engine.scenes());
    engine.scenes().LoadScene(0);
    if (options.demo) bot::AutoPlay::StartDemo(engine);
    return true;
}
