#pragma once
// The home overlay's logic: the cash and star totals, the start button that calls the next
// customer, the book and gun-skin buttons, the hint video, the special offer's countdown and a
// hidden developer switch. It also carries the game from the studio floor into a level: on
// TattooSelected it zooms the studio camera onto the skin and fades the drawing screen in, and
// after the results it relays BackFromDrwaing to the leaving customer as CharacterLeave.
//
// It starts itself when the scene starts (after the hub's controllers), subscribing in this
// order: TattooSelected, RestartLevel, CharacterReset, BackToHome, BackFromDrwaing,
// TattooCompleted, SpecialOfferActive, SpecialOfferClaimed.
//
// Sections of the .cpp: start-up, buttons, hint video, messages, countdown, level entry, zoom.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "game/base/GameEvents.h"
#include "game/content/TattooData.h"

namespace engine {
class Camera;
class KeyValueStore;
struct AdReward;
}  // namespace engine

class DrawView;
class MainOverlayView;
class SDKInitializer;

class MainOverlayController : public engine::Component {
public:
    // The special offer runs this many seconds of game time from its first announcement.
    static constexpr float specialOfferSeconds = 300;
    // The developer switch: this many taps within debugWindowSeconds of real time.
    static constexpr int debugTapsNeeded = 15;
    static constexpr float debugWindowSeconds = 5;
    // The drawing screen fades in at this many times the frame time; its outline ends at
    // outlineAlpha.
    static constexpr float fadeSpeed = 3;
    static constexpr float outlineAlpha = 0.22f;
    // Where the drawing screen's gun waits, out of sight, until the player first touches.
    static constexpr engine::Vec3 brushParkedPosition{0, 6086, 0};

    // --- Set in the scene ----------------------------------------------------------------
    MainOverlayView* mainOverlayView = nullptr;
    // The drawing screen's view: shown, faded in through its canvas group and outline, and its
    // gun parked out of sight when a level opens.
    DrawView* drawView = nullptr;
    // The store upgrades' window is refreshed on BackFromDrwaing through the hub's reference
    // (GameManager::storeUpgrade), which sits above this layer.

    // The studio camera's "ZoomIn": over zoomDuration seconds of game time the camera moves
    // onto zoomCentre (world x, y; its depth is kept) and narrows its view to zoomSize (half
    // height, world units). Back home it returns to where it was before. A zoomSize of 0 (or no
    // camera) leaves the camera alone.
    engine::Camera* studioCamera = nullptr;
    engine::Vec2 zoomCentre;
    float zoomSize = 0;
    float zoomDuration = 0.5f;

    // --- Run-time state ------------------------------------------------------------------
    int tattooIndex = 0;
    TattooData selectedTattoo;
    // Set while this controller re-sends TattooSelected itself, so that it does not react to
    // its own message.
    bool ignore = false;
    int debugClicks = 0;
    // Real seconds since start of the first tap of the debug window; 0 = no window.
    float clickTime = 0;
    float timeRemaining = 0;
    bool specialOfferActive = false;

    // --- Operations ----------------------------------------------------------------------
    // Opens the level on screen after `wait` seconds of game time (at once for 0): hides the
    // bottom buttons, shows the drawing screen, and fades it in (with the zoom) or shows it
    // whole.
    engine::Routine StartLevel(float wait, bool fade);
    engine::Routine FadeDraw();
    void OnRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnRewardFailed(const std::string& adUnitId, int errorCode);
    // Takes both hint-video handlers out of the ad service's outcome lists.
    void RemoveSubscriptions();
    void TattooSelected(const GameEvents::TattooSelected& message);

    // The countdown label: whole minutes and whole seconds of the minute, two digits each
    // ("05:00", "00:59"); a time below 0 shows as "00:00".
    static std::string CountdownText(float seconds);
    // Whether the camera is at (or on its way to) the zoomed view.
    bool zoomedIn() const { return zoomed; }

protected:
    void Start() override;
    void Update() override;

private:
    void Subscribe();
    void WireButtons();
    void OnStartTatoo();
    void OnTattooBook();
    void OnGunSkins();
    void OnSpecialOffer();
    void OnHint();
    void OnDebug();
    void OnRestartLevel();
    void OnCharacterReset();
    void OnBackToHome();
    void OnBackFromDrwaing(const GameEvents::BackFromDrwaing& message);
    void OnSpecialOfferActive();
    void OnSpecialOfferClaimed();
    void RefreshStars();
    void RefreshBookButton();
    void ShowHintIfLearned();
    void SendEvent(const std::string& name);
    void ZoomIn();
    void ZoomOut();
    engine::Routine ZoomTo(engine::Vec3 position, float size);
    void FadeStep(float opacity);
    void ShowCrossPromo();
    void HideCrossPromo();
    int LvlDone() const;
    engine::KeyValueStore* Store() const;

    bool zoomed = false;
    engine::Vec3 homePosition;
    float homeSize = 0;
    engine::RoutineId zoomRoutine = 0;
    // The hint video's handlers on the ad service's outcome lists, while it shows.
    engine::Connections rewardHandlers{connections()};
};
