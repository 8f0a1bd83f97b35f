#pragma once
// The drawing canvas in the scene: the patch of skin the player tattoos, with the gun that
// hovers above the finger. The pixels and the frame procedure live in Canvas and CanvasDriver;
// this component feeds the driver the engine's pointer, clock and camera each frame and shows
// what comes out: the layers in their textures, the gun and its tip marker, the hold bar, the
// buzz and the vibration, the "Fill" event and the fill tutorial's outcome.
//
// The canvas hears TattooSelected from the start of the scene, long before the drawing screen
// first shows it, so its scene-start work (subscriptions, the played-levels counter) runs when
// it is created; with `startHidden` it then hides itself until it is shown.
//
// On the drawing screen the skin zooms (SkinZoom): the wheel, a pinch or a two-finger pan
// scale and move this object, and the frame procedure then works in the unzoomed frame, so
// the gun, the hold gate, the fill and the trackpad behave the same at every zoom and a
// drawing paints the same pixels. A two-finger gesture ends the stroke in progress as a lift
// would, and no finger paints again until every finger is up. Each showing starts at 1x.
//
// Sections: class-wide tunables; scene references; state others read; lifecycle; frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/gfx/Texture.h"
#include "engine/physics/LayerMask.h"
#include "game/base/GameEvents.h"
#include "game/content/TattooData.h"
#include "game/content/TattooSkinData.h"
#include "game/drawing/CanvasDriver.h"
#include "game/drawing/SkinZoom.h"
#include "game/drawing/StrokeLog.h"

namespace engine {
class Input;
class AudioSource;
class Animator;
class Camera;
class GameObject;
class SpriteRenderer;
}  // namespace engine

namespace Penwork {

class Drawable : public engine::Component {
public:
    // --- Class-wide values -----------------------------------------------------------------
    static inline Drawable* Instance = nullptr;
    static inline Color Pen_Colour{0, 0, 0, 1};
    static inline int Pen_Width = 5;
    // The gun's offset from the finger, world units.
    static inline float offsetX = 0;
    static inline float offsetY = 1.25f;
    static inline bool moveToTouch = false;
    static inline float holdWait = 0.75f;
    static inline float fillingMovOffset = 15;
    static inline float fillingHoldTimer = 0.3f;
    static inline int painMechanicLevelTrigger = 4;
    static inline float painFillRate = 1;
    static inline float painUnfillRate = 0.5f;
    static inline float painLimit = 5;

    // --- Set in the scene ------------------------------------------------------------------
    int Drawing_Layers = engine::LayerMask::Bit(engine::LayerMask::Skin);
    bool Reset_Canvas_On_Play = true;
    // Master switch, set by the drawing screen and the settings screen, never by the canvas.
    bool Can_Draw = true;
    Color Reset_Colour = Color::Clear();
    // Line style: (0, 0) continuous, (0.2, 0.2) dashed, (0.2, 0) dotted.
    float waitTime = 0;
    float drawTime = 0;
    // Hide the canvas once its creation work is done, until the drawing screen shows it.
    bool startHidden = true;

    // The gun object that follows the gun point, and the renderer of its model picture.
    engine::GameObject* brush = nullptr;
    engine::SpriteRenderer* gunModelHolder = nullptr;
    // The tip marker, shown in the pen's colour and size.
    engine::SpriteRenderer* brushLocation = nullptr;
    // The hold bar's frame (placed under the gun) and its fill, whose width is the value.
    engine::GameObject* holdTrans = nullptr;
    engine::GameObject* waitHold = nullptr;
    // The pain meter's bar; the meter is never switched on, so it stays hidden at 0.
    engine::GameObject* painThresholdSlider = nullptr;
    engine::Camera* uiCamera = nullptr;
    // The stroke layer's renderer sits above the committed layer's, this object's own.
    std::shared_ptr<engine::Texture> maskLayer;
    std::shared_ptr<engine::Texture> layer1;
    std::shared_ptr<engine::Texture> layer2;

    // --- State others read -----------------------------------------------------------------
    // Set when the gun first paints or fills after the canvas is shown.
    bool StartedDrawing() const { return driver && driver->StartedDrawing(); }
    // Clears both drawing layers (the drawing screen's reset).
    void ResetCanvas();

    // The pixels, for tests and for the scorer's picture of the drawing.
    const Canvas* canvas() const { return pixels.get(); }
    // Makes the empty canvas of layer1's size now, for a builder with a frame to spare; Awake
    // makes it otherwise. Awake keeps one of the right size, which is the canvas it would make.
    void PrepareCanvas();
    const CanvasDriver* frameDriver() const { return driver.get(); }
    int tattooIndex = 0;
    TattooData tattooData;
    TattooSkinData currentGun;

    // Pain meter, switched off for the whole game.
    bool usePainThreshold = false;
    bool painCoolingDown = false;
    float currentPainFill = 0;

    // The drawing's history since the canvas was shown or reset: what the time-lapse plays and
    // what is saved beside the finished drawing.
    const StrokeLog& strokeLog() const { return history; }

    // The skin's zoom; 1x whenever the canvas is shown.
    const SkinZoom& skinZoom() const { return zoom; }

    // Whether the gun's vibration routine is running; one is recorded until the release.
    bool Vibrating() const { return vibrationRoutine != 0; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    void OnTattooSelected(const GameEvents::TattooSelected& message);
    void OnLevelFinished(const GameEvents::BackToHome& message);
    void PrepareLevelCounter();
    void HidePainMeter();
    void PainDecay(float deltaTime);
    void SyncMask();
    void LookUpTattoo();
    void StartTutorials();
    // The fill lesson's outline, inked into the layers while the lesson pins the gun.
    void InkLessonLines();
    void LoadGunModel();
    void PushSettings();
    DrawingScene Scene() const;
    void Apply(const FrameResult& result);
    void ShowHoldBar(bool shown, float value);
    void StartVibration();
    void StopVibration(bool forget);
    void SetGunLayers(float layer1Weight, float layer2Weight);
    void SendFill();
    void ApplyFillTutorial(const FrameResult& result);
    void Upload(const LayerChanges& changes);
    bool UpdateZoom(const engine::Input& input, engine::Camera* camera);
    void ApplyZoom();
    engine::Vec2 RestPosition() const;
    engine::Routine DoVibration();

    std::unique_ptr<Canvas> pixels;
    std::unique_ptr<CanvasDriver> driver;
    engine::AudioSource* source = nullptr;
    engine::Animator* animator = nullptr;
    engine::RoutineId vibrationRoutine = 0;
    bool vibrationRunning = false;
    // The mask layer's texture as last read into the canvas.
    uint64_t maskVersion = 0;
    bool maskSynced = false;

    StrokeLog history;
    SkinZoom zoom;
    // Where this object sits (in its parent) at 1x.
    engine::Vec3 restLocal{};
    // The two fingers of a pinch in the last frame, world units.
    engine::Vec2 pinchA{}, pinchB{};
    bool pinching = false;
    // A two-finger gesture holds the canvas off until every finger is up.
    bool gestureHeld = false;
    // The press that may be half of a double tap.
    bool tapCandidate = false;
    engine::Vec2 tapAt{};
    float tapSeconds = 0;
};

}  // namespace Penwork
