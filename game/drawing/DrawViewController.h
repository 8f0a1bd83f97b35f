#pragma once
// The drawing screen around the canvas: it prepares the screen for each selected tattoo
// (reference, outline, mask, first colour and needle), runs the tool panels and the eraser
// that a rewarded video unlocks, scores the drawing every few seconds and makes the done
// button pulse from doneScore percent on, asks "FINISH?" and "RESET?", shows the customer's
// icon and emoji and the idle hand hint, and runs the tutorials of the first two levels.
//
// The hub calls Init() once at start-up; the canvas calls the tutorial steps when it is
// enabled. Init subscribes, in order: TattooSelected (screen preparation), AdsReady,
// HintWatched, TattooSelected (tools), ShowEmoji, CharacterSelected.
//
// Sections of the .cpp: start-up; tattoo selection; tools; eraser; periodic check; prompts;
// frame; emoji and layout messages; tutorials; helpers.
#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/math/Color.h"
#include "engine/sdk/AdMediation.h"
#include "engine/sdk/AnalyticsLog.h"
#include "game/base/GameEvents.h"
#include "game/content/TattooData.h"
#include "game/drawing/MoodEmojis.h"

namespace engine {
class KeyValueStore;
class SpriteRenderer;
class Texture;
struct Sprite;
namespace ui {
class Button;
class Image;
}  // namespace ui
}  // namespace engine

namespace game {
class TattooReference;
}  // namespace game

class AudioManager;
class BrushSettingView;
class DrawView;
class FinishView;
class SDKInitializer;

class DrawViewController : public engine::Component {
public:
    // --- Class-wide values -------------------------------------------------------------------
    // Needle widths: dab radii in canvas pixels.
    static inline int PenWidthSmall = 5;
    static inline int PenWidthMedium = 10;
    static inline int PenWidthLarge = 20;

    struct PenColour {
        engine::Color32 colour;
        const char* label;
    };
    // The colour panel's items, in ColorSelection order.
    static constexpr std::array<PenColour, 12> palette = {{
        {{0, 0, 0, 255}, "BLK"},        {{0, 90, 255, 255}, "BLU"},
        {{255, 0, 0, 255}, "RED"},      {{130, 0, 243, 255}, "PUR"},
        {{254, 223, 0, 255}, "YEL"},    {{174, 174, 174, 255}, "GRAY"},
        {{1, 242, 0, 255}, "GRN"},      {{252, 252, 252, 255}, "WHITE"},
        {{3, 233, 197, 255}, "AQU"},    {{253, 130, 0, 255}, "ORG"},
        {{255, 78, 189, 255}, "PIK"},   {{159, 75, 21, 255}, "BRN"},
    }};
    // Its low alpha makes the canvas clear committed paint.
    static constexpr engine::Color32 eraserColour{0, 0, 0, 60};
    static constexpr const char* eraserLabel = "CLR";

    // --- Set in the scene --------------------------------------------------------------------
    DrawView* drawView = nullptr;
    FinishView* finishView = nullptr;
    BrushSettingView* brushTypeView = nullptr;
    BrushSettingView* brushColorView = nullptr;
    BrushSettingView* brushWidthView = nullptr;
    std::shared_ptr<engine::Sprite> brushSizeOn, brushSizeOff;
    std::shared_ptr<engine::Sprite> brushColorOn, brushColorOff;
    std::shared_ptr<engine::Sprite> brushTypeOn, brushTypeOff;
    std::shared_ptr<engine::Sprite> brushOn, brushOff;
    // The canvas's sprite renderer: its texture is the drawing that is scored.
    engine::SpriteRenderer* drawImg = nullptr;
    // The canvas's mask layer, which receives the tattoo's mask picture.
    engine::Texture* maskImg = nullptr;
    // Shows the reference tattoo; its texture is the reference for scoring.
    engine::ui::Image* originalImg = nullptr;
    // The customers, whose emoji pictures the reaction shows.
    MoodEmojis* characterManager = nullptr;
    SDKInitializer* sdkInitializer = nullptr;
    AudioManager* audioManager = nullptr;
    // The outline's drawing orders below are counted from here, so the outline keeps its
    // place among the canvas's layers.
    int outlineSortingBase = 0;

    float checkInterval = 5;
    float doneScore = 60;
    float resumeDelay = 0.2f;
    float handHintDelay = 5;

    // --- Set by this controller --------------------------------------------------------------
    TattooData data;
    engine::RoutineId handAnimRoutine = 0;

    void Init();

    void BrushColorViewInit(engine::Color color, const std::string& colorVal);
    void BrushWidthViewInit(int width, int index);

    void StartFirstOBStep();
    void OBDisableButtons();
    void StarSecondOBStep();
    void EnableButtons();
    void StartFillFirstOBStep();
    void StartFillSecondOBStep();
    void FinishFillOB();
    void StartPainFirstOB();
    void FinishPainOB();

    void OnScore(float value);
    void AcceptDone();
    void DenyDone();
    void AcceptReset();
    void ShowEvaluationView();

    void TattooSelected(const GameEvents::TattooSelected& evnt);
    void ShowEmoji(const GameEvents::ShowEmoji& evnt);
    void CharacterSelected(const GameEvents::CharacterSelected& evnt);

    void OnRewardDone(const std::string& adUnitId, const engine::AdReward& reward);
    void OnRewardFailed(const std::string& adUnitId, int errorCode);
    void RemoveSubscriptions();

    // The done button pulses.
    bool DonePulseOn() const;

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PrepareScreen(const GameEvents::TattooSelected& evnt);
    void WriteMask();
    void BindPanels();
    void BindButtons();
    void OnWidthButton();
    void OnColorButton();
    void OnTypeButton();
    void OnWatchAdForErase();
    void OnDoneButton();
    void OnResetButton();
    void OnVibrationButton();
    void SetIcons(bool typeOn, bool widthOn, bool colorOn);
    void SetDonePulse(bool on);
    void PlaceDoneButton();
    void SetOutlineOrder(int order);
    void SetCanDraw(bool value);
    void HideHandHint();
    void StartHandHint();
    void StopResume();
    void SetButtonsInteractable(bool value);
    bool FrameActive() const;
    int LvlDone() const;
    void SendToolSelection(const char* key, engine::AnalyticsValue value);
    void SendRewardedEvent(const char* name);
    void Send(const std::string& name, engine::AnalyticsParams params, bool experimentGroup);
    engine::AnalyticsParams LevelParams() const;
    std::shared_ptr<const game::TattooReference> Reference(
        const std::shared_ptr<engine::Texture>& tattoo);

    engine::Routine PeriodicCheck();
    engine::Routine RunCheck(std::shared_ptr<const game::TattooReference> reference,
                             std::shared_ptr<engine::Texture> drawing);
    engine::Routine Resume();
    engine::Routine HandHint();

    engine::KeyValueStore* Store() const;

    bool checkPending = false;
    // Whether the handed controls stand mirrored now.
    bool controlsMirrored = false;
    engine::RoutineId resumeRoutine = 0;
    // The tutorials' listeners on the buttons they point at, one at a time each.
    engine::Connections mediumTutorialHandler{connections()};
    engine::Connections fillTutorialHandler{connections()};
    engine::Connections cancelTutorialHandler{connections()};
    // The eraser video's handlers on the ad service's outcome lists, while it shows.
    engine::Connections rewardHandlers{connections()};
    // The reference last prepared for scoring, so each check of one tattoo does not prepare it
    // again.
    const engine::Texture* preparedFor = nullptr;
    uint64_t preparedVersion = 0;
    std::shared_ptr<const game::TattooReference> prepared;
};
