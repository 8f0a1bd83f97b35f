/*
 * Runs the game's hub together with a real audio manager and haptics, and checks what the player
 * would hear and feel. The interstitial test goes the whole way from a bus message through the hub
 * and the ad to the mixer, then back when the ad closes. The saved settings are seeded through the
 * scene's store, and the results are read from the mixer, the store and the haptics service.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/sdk/Haptics.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/AudioManager.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/Vibrations.h"
#include "tests/game/hub/HubTestSupport.h"

namespace {

using Events = GameEvents;

float Volume(engine::Engine& engine, const char* parameter) {
    // The result of GetFloat is not looked at; a parameter that was never set leaves 1234, which
    // matches no expected level.
    float db = 1234;
    engine.Get<engine::AudioEngine>().mixer().GetFloat(parameter, db);
    return db;
}

// The hub and the audio manager of a game scene, with the engine's audio and haptics.
struct AudioScene : hubtest::HubScene {
    AudioManager* audio = nullptr;
    // The seed is taken by value because the lambda keeps its own copy. An empty one is allowed
    // and leaves the store as it is.
    explicit AudioScene(std::function<void(engine::KeyValueStore&)> seed = {})
        : HubScene(
              [this, seed](engine::KeyValueStore& s) {
                  engine.Set(std::make_unique<engine::AudioEngine>());
                  engine.Set(std::make_unique<engine::Haptics>(engine));
                  if (seed) seed(s);
              },
              [this](engine::Scene& s, GameManager& hub) {
                  audio = &s.CreateObject("AudioManager").AddComponent<AudioManager>();
                  hub.audioManager = audio;
              }) {}
};

TEST(GameManagerAudio, AnInterstitialSilencesEverythingAndBringsBackOnlyWhatThePlayerHasOn) {
    AudioScene game([](engine::KeyValueStore& s) { s.SetInt("MusicVolume", 0); });
    EXPECT_EQ(Volume(game.engine, "Music"), -80);

    // Play time and finished levels are set before the message goes out, because the checks below
    // need the hub to answer it with an ad.
    game.hub->currentTime = 20;
    game.hub->levelsFinished = 1;
    GameEvents::Publish(Events::CheckInterstitial{});
    EXPECT_EQ(Volume(game.engine, "Music"), -80);
    EXPECT_EQ(Volume(game.engine, "SFXVolume"), -80);
    // The ad silences the mixer only. Were the saved switch changed too, the player's choice would
    // be lost by the time the ad closes.
    EXPECT_EQ(game.store().GetInt("EffectsVolume"), 1);

    game.ads.CloseInterstitial();
    EXPECT_EQ(Volume(game.engine, "SFXVolume"), 0);
    EXPECT_EQ(Volume(game.engine, "Music"), -80);
    // The fallback of -1 tells a missing key from a saved 0.
    EXPECT_EQ(game.store().GetInt("MusicVolume", -1), 0);
}

TEST(GameManagerHaptics, TheHubsButtonHapticIsTheLightPatternWhileHapticsAreOn) {
    // Each value gets a scene of its own, so the play count starts afresh and the setting is in
    // the store from the beginning.
    for (int stored : {1, 0}) {
        SCOPED_TRACE("Vibration = " + std::to_string(stored));
        AudioScene game([stored](engine::KeyValueStore& s) { s.SetInt("Vibration", stored); });
        game.hub->UIHaptic();
        auto& haptics = game.engine.Get<engine::Haptics>();
        EXPECT_EQ(haptics.playedCount(), stored == 1 ? 1 : 0);
        if (stored == 1) {
            EXPECT_EQ(haptics.lastPattern(), engine::HapticPattern::LightImpact);
        }
    }
}

}  // namespace
