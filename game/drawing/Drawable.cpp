/*
 * Carries each frame's pointer input to the canvas driver and the driver's result back to the
 * screen. Awake builds the pixel canvas and its driver, and enabling looks up the selected tattoo,
 * pushes the settings and only then lets the driver prepare the layers. Every Update first lets
 * the zoom claim the fingers, then runs the driver, and Apply passes the outcome to the textures,
 * gun, hold bar, vibration and fill lesson. The driver works in the unzoomed frame throughout:
 * Scene converts into it and Apply converts back out.
 */
#include "game/drawing/Drawable.h"

#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/storage/KeyValueStore.h"
#include "game/base/GameEvents.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Vibrations.h"
#include "game/content/TattooConfig.h"
#include "game/content/TattooGunSkinConfig.h"
#include "game/drawing/LayerTextures.h"
#include "game/services/SDKInitializer.h"

namespace Penwork {

using engine::Vec2;
using engine::Vec3;

namespace {

// May give null; each caller checks and then skips its work or falls back to a default.
engine::KeyValueStore* StoreOf(const engine::Engine& engine) {
    return engine.Find<engine::KeyValueStore>();
}

// Copies the pixels, so a later change of the texture reaches the canvas only through another
// SyncMask.
PixelLayer LayerOf(const engine::Texture& texture) {
    PixelLayer layer(texture.width(), texture.height());
    texture.GetPixels32(layer.pixels);
    return layer;
}

}  // namespace

// --- Lifecycle ---------------------------------------------------------------------------

void Drawable::Awake() {
    Instance = this;
    if (!layer1) {
        engine::Log::Error("Penwork::Drawable: '" + gameObject().Path() +
                           "' has no committed layer; the canvas is 0 x 0");
    }
    // Runs even without a committed layer, so that a driver exists for the methods that use it
    // unchecked.
    PrepareCanvas();
    source = GetComponent<engine::AudioSource>();

    // What the scene start asks for; done here so that a canvas that waits hidden still hears
    // the tattoo being selected.
    PrepareLevelCounter();
    GameEvents::Receive<GameEvents::BackToHome>().Subscribe(
        *this, [this](const GameEvents::BackToHome& m) { OnLevelFinished(m); });
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& m) { OnTattooSelected(m); });
    // The gun moves in world space, whatever its parent does.
    if (brush && brush->parent()) {
        // Read before detaching and written back after it, so the gun stays where the scene shows
        // it when its parent no longer counts.
        Vec3 at = brush->transform.position();
        brush->SetParent(nullptr);
        brush->transform.SetPosition(at);
    }
    ShowHoldBar(false, 0);
    // Comes last, after the canvas is built and the messages are subscribed, because a hidden
    // canvas must already be ready for both.
    if (startHidden) gameObject().SetActive(false);
}

// Builds the canvas in the size of the committed layer. When size and reset colour are unchanged
// it returns early and the present drawing survives.
void Drawable::PrepareCanvas() {
    int width = layer1 ? layer1->width() : 0;
    int height = layer1 ? layer1->height() : 0;
    if (pixels && pixels->Width() == width && pixels->Height() == height &&
        pixels->Reset_Colour() == Reset_Colour)
        return;
    pixels = std::make_unique<Canvas>(width, height, Reset_Colour);
    // The canvas tells the history of each change of its drawing as it makes it.
    pixels->KeepHistory(&history);
    // The driver works on this very canvas, so a new canvas needs a new driver at once; the old
    // one must not be used in between.
    driver = std::make_unique<CanvasDriver>(*pixels);
}

void Drawable::OnDestroy() {
    // Another canvas may have registered itself since; its entry must stay.
    if (Instance == this) Instance = nullptr;
}

void Drawable::OnEnable() {
    if (!driver) return;
    // Every showing starts at 1x; the position at 1x is learnt while not zoomed.
    if (!zoom.zoomed()) restLocal = transform().localPosition;
    // Must follow the reading of restLocal: after Reset, zoomed() no longer tells that
    // localPosition is a zoomed place, and the canvas would come to rest there.
    zoom.Reset();
    pinching = gestureHeld = tapCandidate = false;
    ApplyZoom();
    // Forces a fresh copy of the mask at each showing, even when its version has not moved.
    maskSynced = false;
    SyncMask();
    // Needed before the lesson lines are inked, since they are taken from tattooData. The settings
    // likewise go in before Enable so that the driver starts with them.
    LookUpTattoo();
    PushSettings();
    engine::KeyValueStore* store = StoreOf(GetEngine());
    int lvlDone = store ? SaveKeys::LvlDone.Read(*store) : SaveKeys::LvlDone.defaultValue;
    // The same test as in StartTutorials; the two must agree, or the driver and the screen would
    // disagree about whether the fill lesson runs.
    driver->fillTutorial = lvlDone == 1;
    Upload(driver->Enable());
    // The fill lesson's outline is where its drawing starts, not a step to undo.
    InkLessonLines();
    history.Begin(pixels->layer1());
    StartTutorials();
    // The pain tutorial waits for a pain meter that is never switched on.
    LoadGunModel();
}

void Drawable::OnDisable() {
    ShowHoldBar(false, 0);
    // Whatever shows the skin next (the results, the studio) shows it at 1x.
    zoom.Reset();
    pinching = gestureHeld = tapCandidate = false;
    // Reset changes only the zoom's own numbers; this puts the transform back to scale 1 and its
    // resting place.
    ApplyZoom();
    if (driver) driver->Disable();
    // Deactivation has stopped the routines; nothing is recorded any more.
    vibrationRoutine = 0;
    // Keeps a later StopVibration from stopping a routine that has already ended.
    vibrationRunning = false;
    if (source) source->Stop();
}

// The flag is ignored: gaining and losing focus reach the driver alike, and so do pausing and
// resuming.
void Drawable::OnApplicationFocus(bool) {
    if (driver) driver->FocusChanged();
}

void Drawable::OnApplicationPause(bool) {
    if (driver) driver->FocusChanged();
}

void Drawable::ResetCanvas() {
    if (!driver) return;
    Upload(driver->ResetCanvas());
    // Inked again after the wipe and before the history begins, so that undo can never take the
    // lesson outline away.
    InkLessonLines();
    // Starting over starts the history over.
    history.Begin(pixels->layer1());
}

// Draws the outline of the current tattoo into the canvas, but only while the driver reports it is
// pinned. Call it after the driver has prepared the canvas. A tattoo whose picture does not load
// leaves the canvas as it is.
void Drawable::InkLessonLines() {
    if (!driver || !pixels || !driver->Pinned()) return;
    std::shared_ptr<engine::Sprite> sprite = tattooData.tattoo.Load();
    if (!sprite || !sprite->texture) return;
    PixelLayer reference(sprite->texture->width(), sprite->texture->height());
    reference.pixels = sprite->texture->GetPixels32();
    Upload(pixels->InkLines(reference));
}

// --- Messages ------------------------------------------------------------------------------

void Drawable::OnTattooSelected(const GameEvents::TattooSelected& message) {
    // Only the index is kept. The tattoo itself is looked up at the next OnEnable, so the
    // selection must arrive before the canvas is shown.
    tattooIndex = message.index;
}

// The existence of the key decides, not its value: the first start writes 0 and leaves the pain
// meter alone, and every later start hides it.
void Drawable::PrepareLevelCounter() {
    engine::KeyValueStore* store = StoreOf(GetEngine());
    if (!store) return;
    if (SaveKeys::NumOfGames.Exists(*store)) {
        HidePainMeter();
    } else {
        SaveKeys::NumOfGames.Write(*store, 0);
    }
}

// Counts finished levels and wraps to 0 on reaching painMechanicLevelTrigger. With a trigger of 3
// the stored count runs 0, 1, 2, 0. The meter is hidden even when there is no store.
void Drawable::OnLevelFinished(const GameEvents::BackToHome&) {
    if (engine::KeyValueStore* store = StoreOf(GetEngine())) {
        SaveKeys::NumOfGames.Write(*store, SaveKeys::NumOfGames.Read(*store) + 1);
        if (SaveKeys::NumOfGames.Read(*store) > painMechanicLevelTrigger - 1)
            SaveKeys::NumOfGames.Write(*store, 0);
    }
    HidePainMeter();
}

void Drawable::HidePainMeter() {
    // This also changes PainDecay: with the threshold off, the fill stands still during drawing
    // even in a cool-down.
    usePainThreshold = false;
    if (painThresholdSlider) painThresholdSlider->SetActive(false);
}

// --- Enabling ------------------------------------------------------------------------------

void Drawable::SyncMask() {
    if (!maskLayer || !pixels) return;
    // Update comes here every frame; comparing versions keeps the full pixel copy to the frames in
    // which the mask has changed.
    if (maskSynced && maskVersion == maskLayer->version()) return;
    maskSynced = true;
    maskVersion = maskLayer->version();
    pixels->SetMask(LayerOf(*maskLayer));
}

// Any missing piece leaves tattooData as it was, so the previous tattoo stays in use.
void Drawable::LookUpTattoo() {
    GameManager* hub = GameManager::Instance;
    engine::KeyValueStore* store = StoreOf(GetEngine());
    if (!hub || !hub->tattooConfig() || !store) return;
    TattooGroupConfig* group = hub->tattooConfig()->GetTattooGroup(
        GameManager::CurrentGroup(*store), GameManager::SeasonEvent(*store));
    if (!group) return;
    tattooData = group->GetTattoo(tattooIndex, true, SaveKeys::LvlDone.Read(*store));
}

void Drawable::StartTutorials() {
    GameManager* hub = GameManager::Instance;
    engine::KeyValueStore* store = StoreOf(GetEngine());
    if (!hub || !hub->drawViewController || !store) return;
    DrawViewController& screen = *hub->drawViewController;
    // With 0 levels done both the first lesson and the fill finish run, in that order.
    int levelsDone = SaveKeys::LvlDone.Read(*store);
    if (levelsDone == 0) screen.StartFirstOBStep();
    // The fill lesson starts at exactly one finished level. From two on, FinishFillOB runs again
    // at every showing, so it has to bear repeated calls.
    if (levelsDone == 1)
        screen.StartFillFirstOBStep();
    else
        screen.FinishFillOB();
}

void Drawable::LoadGunModel() {
    if (!gunModelHolder) return;
    GameManager* hub = GameManager::Instance;
    engine::KeyValueStore* store = StoreOf(GetEngine());
    if (!hub || !hub->tattooGunSkinConfig || !store) return;
    std::string name = SaveKeys::SelectedTattooSkin.Read(*store);
    TattooSkinData next = hub->tattooGunSkinConfig->GetSkin(name);
    // Another skin's model goes before the next one loads; the same skin keeps its picture,
    // which would otherwise be decoded again on the frame the drawing opens.
    if (currentGun.skin.obj() && currentGun.skin.ResourcePath() != next.skin.ResourcePath())
        currentGun.skin.Unload();
    // From here on next is empty; the name and picture are read from currentGun.
    currentGun = std::move(next);
    std::shared_ptr<engine::Sprite> model = currentGun.skin.Load();
    if (!model) {
        engine::Log::Warning("Penwork::Drawable: no gun model for skin '" + name +
                             "'; the gun keeps its picture");
    } else {
        // The scene's picture says where the needle tip sits and how large the gun is.
        auto placed = std::make_shared<engine::Sprite>(*model);
        // Each copy becomes the holder's sprite, so the scene's scale and pivot are handed on from
        // skin to skin. Copying also leaves the loaded sprite itself unchanged.
        if (const auto& shown = gunModelHolder->sprite) {
            placed->pixelsPerUnit = shown->pixelsPerUnit;
            placed->pivot = shown->pivot;
        }
        gunModelHolder->sprite = placed;
    }
    // Fetched even when no model was loaded, because the gun still animates with its old picture.
    animator = gunModelHolder->gameObject().GetComponent<engine::Animator>();
    SetGunLayers(0, 0);
}

// --- Frame ---------------------------------------------------------------------------------

void Drawable::PushSettings() {
    // Copied afresh every frame, so a change to one of these fields takes effect with the next
    // frame.
    driver->Pen_Colour = Pen_Colour;
    driver->Pen_Width = Pen_Width;
    driver->Can_Draw = Can_Draw;
    // Offsets on the screen stay as they are at every zoom: in the unzoomed frame they shrink.
    driver->offsetX = offsetX / zoom.zoom();
    driver->offsetY = offsetY / zoom.zoom();
    // At 2x the drop becomes 0.1 here, and the conversion in Apply enlarges it to 0.2 again.
    driver->holdFrameDrop = 0.2f / zoom.zoom();
    driver->waitTime = waitTime;
    driver->drawTime = drawTime;
    driver->Reset_Canvas_On_Play = Reset_Canvas_On_Play;
    driver->gun.moveToTouch = moveToTouch;
    driver->hold.holdWait = holdWait;
    driver->fill.fillingMovOffset = fillingMovOffset;
    driver->fill.fillingHoldTimer = fillingHoldTimer;
}

// Describes the scene for one frame. The functions hold the camera and the owning scene by address
// but a copy of the zoom, so the result must not be kept for later frames. Without a camera the
// two screen conversions stay unset.
DrawingScene Drawable::Scene() const {
    DrawingScene scene;
    scene.screenSize = GetEngine().platform().screenSize;
    engine::Camera* camera = uiCamera ? uiCamera : engine::Camera::Main(gameObject().scene());
    // The canvas works in the unzoomed frame: what the camera sees, taken back through the zoom.
    const SkinZoom view = zoom;
    if (camera) {
        scene.screenToWorld = [camera, view](Vec2 p) {
            Vec3 w = camera->ScreenToWorldPoint({p.x, p.y, 0});
            Vec2 u = view.FromWorld({w.x, w.y});
            return Vec3{u.x, u.y, w.z};
        };
        scene.worldToScreen = [camera, view](Vec3 p) {
            Vec2 w = view.ToWorld({p.x, p.y});
            Vec3 s = camera->WorldToScreenPoint({w.x, w.y, p.z});
            return Vec2{s.x, s.y};
        };
    }
    const engine::Scene& owner = gameObject().scene();
    int layers = Drawing_Layers;
    scene.skinAt = [&owner, layers, view](Vec2 p) {
        // The collider grows and moves with the zoomed transform, so the unzoomed point is taken
        // to the world before the test.
        return engine::Physics2D::OverlapPoint(owner, view.ToWorld(p), layers) != nullptr;
    };
    Vec3 at = transform().position();
    Vec2 unzoomed = view.FromWorld({at.x, at.y});
    Vec3 scale = transform().lossyScale();
    scene.canvas.position = unzoomed;
    // Divides the zoom out again: at 2x a world scale of 2 is reported as 1, so the driver sees
    // the same canvas at every zoom.
    scene.canvas.scaleX = scale.x / view.zoom();
    scene.canvas.scaleY = scale.y / view.zoom();
    auto* own = GetComponent<engine::SpriteRenderer>();
    if (own && own->sprite && own->sprite->WorldSize().x > 0)
        scene.canvas.spriteWidth = own->sprite->WorldSize().x;
    return scene;
}

void Drawable::Update() {
    const float deltaTime = GetEngine().time().deltaTime;
    // Runs before the driver's frame, so it goes by whether the previous frame was drawing.
    PainDecay(deltaTime);
    SyncMask();
    const engine::Input& input = GetEngine().input();
    engine::Camera* camera = uiCamera ? uiCamera : engine::Camera::Main(gameObject().scene());
    PointerState pointer;
    // While two fingers zoom, the canvas sees no finger: a stroke in progress ends as at a lift.
    if (!UpdateZoom(input, camera)) {
        pointer.touchCount = input.touchCount();
        pointer.position =
            pointer.touchCount > 0 ? input.GetTouch(0).position : input.mousePosition();
        pointer.held = input.GetMouseButton(0);
        pointer.pressedThisFrame = input.GetMouseButtonDown(0);
    }
    // Has to come after UpdateZoom, since both the pushed offsets and Scene() use this frame's
    // zoom.
    PushSettings();
    Apply(driver->Frame(pointer, deltaTime, Scene()));
}

// --- Zoom ----------------------------------------------------------------------------------

Vec2 Drawable::RestPosition() const {
    // Worked out from the parent and not from the canvas's own position, which moves with the
    // zoom. Positions are simply added, which expects a parent without scale or rotation.
    Vec3 parent = gameObject().parent() ? gameObject().parent()->transform.position() : Vec3{};
    return {parent.x + restLocal.x, parent.y + restLocal.y};
}

void Drawable::ApplyZoom() {
    Vec2 rest = RestPosition();
    if (auto* own = GetComponent<engine::SpriteRenderer>(); own && own->sprite) {
        Vec2 size = own->sprite->WorldSize();
        // The bounds are the canvas at 1x, as lower corner and size: resting at (0, 0) with a size
        // of 4 x 6 the corner is (-2, -3).
        zoom.SetBounds({rest.x - size.x / 2, rest.y - size.y / 2, size.x, size.y});
    }
    transform().localScale = {zoom.zoom(), zoom.zoom(), 1};
    // At 1x exactly where the scene put it, with no rounding on the way there and back.
    if (!zoom.zoomed()) {
        transform().localPosition = restLocal;
        return;
    }
    Vec2 at = zoom.ToWorld(rest);
    Vec3 parent = gameObject().parent() ? gameObject().parent()->transform.position() : Vec3{};
    // The reverse of RestPosition; the depth stays the resting one, so zooming does not change the
    // order of the layers.
    transform().localPosition = {at.x - parent.x, at.y - parent.y, restLocal.z};
}

// Returns true while the fingers belong to the zoom and the canvas must not see them. One finger
// alone never starts this; the second one does, and the claim then lasts until all fingers are up.
bool Drawable::UpdateZoom(const engine::Input& input, engine::Camera* camera) {
    if (!camera || !Can_Draw) {
        // Otherwise the next pinch would be measured from finger places that are long out of date.
        pinching = false;
        return false;
    }
    // Plain world points, not the unzoomed ones of Scene(), because the zoom itself maps between
    // the two.
    auto world = [camera](Vec2 p) {
        Vec3 w = camera->ScreenToWorldPoint({p.x, p.y, 0});
        return Vec2{w.x, w.y};
    };
    const bool primary = input.GetMouseButton(0);
    const float unscaled = GetEngine().time().unscaledDeltaTime;
    if (primary && input.secondTouchHeld()) {
        Vec2 a = world(input.mousePosition());
        Vec2 b = world(input.secondTouchPosition());
        // The first frame of a pinch only records both fingers. Movement counts from the second
        // frame, so old places cannot make the view jump.
        if (pinching) zoom.Pinch(pinchA, pinchB, a, b);
        pinchA = a;
        pinchB = b;
        pinching = gestureHeld = true;
        tapCandidate = false;
    } else {
        pinching = false;
    }
    // Notches multiply: with a wheelStep of 1.1 two notches enlarge by 1.21, and two notches back
    // undo exactly that.
    if (float notches = input.scrollDelta(); notches != 0)
        zoom.ZoomAbout(world(input.mousePosition()), std::pow(zoom.wheelStep, notches));

    // A double tap on the skin band returns to 1x.
    const float height = GetEngine().platform().screenSize.y;
    if (input.GetMouseButtonDown(0) && !gestureHeld) {
        Vec2 at = input.mousePosition();
        // The band limits are fractions of the screen height: 0.2 and 0.9 on a height of 1000
        // accept presses strictly between 200 and 900.
        tapCandidate = at.y > driver->bandBottom * height && at.y < driver->bandTop * height;
        tapAt = at;
        tapSeconds = 0;
    } else if (primary) {
        // Unscaled time, so that slowed or stopped game time does not make a long press look like
        // a short tap.
        tapSeconds += unscaled;
    }
    // A press that ends more than tapSlop from where it began was a stroke and is dropped. The
    // rest go to the zoom with their length and time, from which it tells a double tap.
    if (input.GetMouseButtonUp(0) && tapCandidate) {
        tapCandidate = false;
        if ((input.mousePosition() - tapAt).Length() <= zoom.tapSlop)
            zoom.Tapped(tapAt, tapSeconds, GetEngine().time().unscaledTime);
    }
    ApplyZoom();
    // The gesture holds the canvas off through the frame its last finger lifts.
    bool held = gestureHeld;
    // In the frame of the lift the flag stays set. In the next one it is cleared here, but held
    // was read before, so that frame still returns true.
    if (!primary && !input.secondTouchHeld() && !input.GetMouseButtonUp(0)) gestureHeld = false;
    return held;
}

void Drawable::PainDecay(float deltaTime) {
    // The fill does not sink during drawing, except in a cool-down with the threshold on.
    if (driver->isDrawing && !(painCoolingDown && usePainThreshold)) return;
    // A cool-down empties five times as fast: with a painUnfillRate of 2 a frame of 0.1 s takes
    // off 1.0 instead of 0.2.
    float rate = painUnfillRate * (painCoolingDown ? 5.0f : 1.0f);
    currentPainFill = std::max(0.0f, currentPainFill - deltaTime * rate);
    // The share of the limit, used as the bar's width. A limit of 0 counts as empty, which avoids
    // dividing by zero and ends a cool-down at once.
    float value = painLimit > 0 ? currentPainFill / painLimit : 0;
    if (painThresholdSlider && !painThresholdSlider->children().empty())
        painThresholdSlider->children().front()->transform.localScale.x = value;
    if (painCoolingDown && value <= 0) painCoolingDown = false;
}

void Drawable::Apply(const FrameResult& result) {
    // Comes before the Can_Draw test, so pixels the driver has already changed still reach the
    // textures when drawing is switched off.
    Upload(result.changes);
    if (!Can_Draw) return;
    if (result.gunPlaced) {
        // The gun keeps its size on the screen; only its place follows the zoom.
        auto placed = [this](Vec3 p) {
            Vec2 w = zoom.ToWorld({p.x, p.y});
            return Vec3{w.x, w.y, p.z};
        };
        if (brush) brush->transform.SetPosition(placed(result.gunPosition));
        if (holdTrans) holdTrans->transform.SetPosition(placed(result.holdFramePosition));
    }
    if (brushLocation) {
        // A width of 8 shows the marker at its natural size; a width of 10 gives a scale of 1.25.
        float size = static_cast<float>(Pen_Width) / 8.0f;
        brushLocation->transform().localScale = {size, size, size};
        brushLocation->color = Pen_Colour;
    }
    ShowHoldBar(result.holdBarShown, result.holdBarValue);
    ApplyFillTutorial(result);
    switch (result.vibration) {
        case FrameResult::Vibration::Start: StartVibration(); break;
        // Pause keeps the gun's animation weights as they are, while Stop also puts them to rest.
        case FrameResult::Vibration::Pause: StopVibration(false); break;
        case FrameResult::Vibration::Stop: StopVibration(true); break;
        case FrameResult::Vibration::None: break;
    }
    if (result.sendFillEvent) SendFill();
}

void Drawable::ApplyFillTutorial(const FrameResult& result) {
    GameManager* hub = GameManager::Instance;
    DrawViewController* screen = hub ? hub->drawViewController : nullptr;
    if (!screen) return;
    engine::GameObject* hand = screen->drawView ? screen->drawView->FillHandOB() : nullptr;
    // Hiding comes first, so a frame that asks for both hiding and a retry ends with the hand
    // shown.
    if (hand && result.hideFillHand) hand->SetActive(false);
    if (result.fillTutorial == FrameResult::Tutorial::Retry) {
        if (hand) hand->SetActive(true);
        if (engine::GameObject* retry = screen->drawView ? screen->drawView->fillRetryOB : nullptr)
            retry->SetActive(true);
        // The new try starts from the outline again; the driver's own changes for this frame were
        // uploaded at the top of Apply.
        InkLessonLines();
    }
    if (result.fillTutorial == FrameResult::Tutorial::Passed) screen->FinishFillOB();
}

void Drawable::Upload(const LayerChanges& changes) {
    // Both textures are required: with either one missing, neither is updated.
    if (changes.Empty() || !layer1 || !layer2) return;
    LayerTextures::Upload(*pixels, changes, *layer1, *layer2);
}

void Drawable::ShowHoldBar(bool shown, float value) {
    // Called every frame, so the object is switched only when its state really differs.
    if (holdTrans && holdTrans->activeSelf() != shown) holdTrans->SetActive(shown);
    if (waitHold) waitHold->transform.localScale.x = std::clamp(value, 0.0f, 1.0f);
}

// --- Vibration and the gun's work --------------------------------------------------------

void Drawable::StartVibration() {
    if (source && source->clip) {
        source->SetLoop(true);
        source->Play();
    }
    vibrationRunning = true;
    // The id of an earlier routine is overwritten here, so a Pause or Stop must come between two
    // Starts.
    vibrationRoutine = StartRoutine(DoVibration());
}

void Drawable::StopVibration(bool forget) {
    // The flag, not the id, tells whether there is a routine to stop: after a pause the id is
    // still set although nothing runs.
    if (vibrationRunning) StopRoutine(vibrationRoutine);
    vibrationRunning = false;
    if (forget) {
        vibrationRoutine = 0;
        SetGunLayers(0, 0);
    }
    if (source && source->isPlaying()) source->Stop();
}

// Pulses once at the start and then on frames 3, 6, 9 and so on. It has no end of its own and runs
// until StopVibration or the deactivation of the canvas stops it.
engine::Routine Drawable::DoVibration() {
    SetGunLayers(1, 0.5f);
    Vibrations::MediumVibration();
    // Two frames without, one with.
    for (int frame = 1;; ++frame) {
        co_await engine::NextFrame{};
        if (frame % 3 == 0) Vibrations::MediumVibration();
    }
}

void Drawable::SetGunLayers(float layer1Weight, float layer2Weight) {
    // There is no animator before the first LoadGunModel, nor on a gun without one; layer 0 is
    // left alone in any case.
    if (!animator) return;
    animator->SetLayerWeight(1, layer1Weight);
    animator->SetLayerWeight(2, layer2Weight);
}

void Drawable::SendFill() {
    GameManager* hub = GameManager::Instance;
    engine::KeyValueStore* store = StoreOf(GetEngine());
    if (!hub || !hub->adService || !store) return;
    int special = GameManager::SpecialLevel;
    engine::AnalyticsParams params{
        {"Level", special < 0 ? GameManager::CurrentLevel(*store) : -1},
        {"SpecialLevel", special},
        {"Content ID", tattooData.tattoo.Name()},
    };
    hub->adService->SendAnalyticsEvent("Fill", std::move(params), false);
}

}  // namespace Penwork
