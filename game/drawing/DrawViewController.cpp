/*
 * Runs the drawing screen from game messages, button clicks and timed routines. Init wires all of
 * these; a selected tattoo then resets the mask, the tools and the pictures, and the tool handlers
 * write the pen's colour and width into Penwork::Drawable. Code often presses a tool button
 * through Click, so a choice made by code runs the same handler as a finger's press. A repeated
 * check scores the drawing and starts the done button's pulse, which holds back further checks
 * until it is cleared. Prompts and lessons switch Can_Draw off and have to switch it on again on
 * their way out.
 */
#include "game/drawing/DrawViewController.h"

#include <utility>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Contract.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/gfx/Sprite.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/base/AudioManager.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/content/Character.h"
#include "game/drawing/BrushSettingView.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/FinishView.h"
#include "game/drawing/PointerListener.h"
#include "game/scoring/CompletitionChecker.h"
#include "game/scoring/TattooReference.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"

namespace {

using engine::Color;

constexpr engine::Vec2 emojiPosition{147, -256};
// The place for right-handed play; PlaceDoneButton negates x for left-handed play, so 143 becomes
// -143.
constexpr engine::Vec2 donePosition{143, 66};
constexpr float adsBannerOffset = 180;
constexpr const char* erasePlacement = "Unlock Erase Tool";

// Runs the button's handlers from code. The interactable flag is not looked at here, so a button
// disabled by a lesson can still be pressed this way.
void Click(engine::ui::Button* button) {
    if (button) button->onClick.Invoke();
}

void SetInteractable(engine::ui::Button* button, bool value) {
    if (button) button->interactable = value;
}

// A tool button shows its state through its own picture.
engine::ui::Image* IconOf(engine::ui::Button* button) {
    return button ? button->GetComponent<engine::ui::Image>() : nullptr;
}

void SetIcon(engine::ui::Button* button, const std::shared_ptr<engine::Sprite>& sprite) {
    if (engine::ui::Image* icon = IconOf(button)) icon->sprite = sprite;
}

void Place(engine::Component* component, engine::Vec2 anchored) {
    if (!component) return;
    if (auto* rect = component->GetComponent<engine::ui::RectTransform>())
        rect->anchoredPosition = anchored;
}

}  // namespace

// --- Start-up -------------------------------------------------------------------------------

void DrawViewController::Init() {
    // Two handlers listen for a selected tattoo. This one stores `data`, which LevelParams reads
    // for analytics, and writes the mask; TattooSelected, connected further down, sets up tools
    // and pictures.
    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& e) { PrepareScreen(e); });
    GameEvents::Receive<GameEvents::AdsReady>().Subscribe(
        *this, [this](const GameEvents::AdsReady&) {
            if (!drawView || !drawView->bg) return;
            // Keeps the banner strip under the screen free; the lessons' layer, which lies
            // over the home overlay, keeps its place over the screen's tools.
            for (engine::GameObject* frame : {drawView->bg, drawView->lessons})
                if (auto* rect = frame ? frame->GetComponent<engine::ui::RectTransform>() : nullptr)
                    rect->SetOffsetMin({0, adsBannerOffset});
        });
    // A watched hint lifts the outline to 6 above its base order; the next press of the done
    // button puts it back to 3.
    GameEvents::Receive<GameEvents::HintWatched>().Subscribe(
        *this, [this](const GameEvents::HintWatched&) { SetOutlineOrder(6); });

    BindPanels();
    BindButtons();

    GameEvents::Receive<GameEvents::TattooSelected>().Subscribe(
        *this, [this](const GameEvents::TattooSelected& e) { TattooSelected(e); });
    GameEvents::Receive<GameEvents::ShowEmoji>().Subscribe(
        *this, [this](const GameEvents::ShowEmoji& e) { ShowEmoji(e); });
    GameEvents::Receive<GameEvents::CharacterSelected>().Subscribe(
        *this, [this](const GameEvents::CharacterSelected& e) { CharacterSelected(e); });

    // The scene builder sets the view and its buttons; a missing one is the builder's fault.
    if (VR_ASSERT(drawView, "the drawing screen's controller has its view")) {
        if (VR_ASSERT(drawView->done, "the drawing screen has its done button"))
            drawView->done->onClick.Connect(*this, [this] { OnDoneButton(); });
        if (VR_ASSERT(drawView->resetBtn, "the drawing screen has its reset button"))
            drawView->resetBtn->onClick.Connect(*this, [this] { OnResetButton(); });
        if (VR_ASSERT(drawView->brushOn, "the drawing screen has its vibration toggle")) {
            drawView->brushOn->onClick.Connect(*this, [this] { OnVibrationButton(); });
            // The toggle starts out showing the saved switch.
            SetIcon(drawView->brushOn, Vibrations::CanVibrate() ? brushOn : brushOff);
        }
    }
    // The hub calls Init while the scene is still being built; the check starts with this
    // component's first frame.
    checkPending = true;
}

void DrawViewController::Start() {
    // Without an Init before this point the flag is still unset and no check is started. Clearing
    // it afterwards keeps a second check loop from being started here.
    if (checkPending) StartRoutine(PeriodicCheck());
    checkPending = false;
}

void DrawViewController::BindPanels() {
    if (brushTypeView)
        brushTypeView->Init({
            [] {
                // The canvas is looked up at each press, so the panel can be bound before a canvas
                // exists. The comma makes both assignments one statement, which puts both under
                // the null test.
                if (auto* canvas = Penwork::Drawable::Instance)
                    canvas->waitTime = 0, canvas->drawTime = 0;
            },
            [] {
                if (auto* canvas = Penwork::Drawable::Instance)
                    canvas->waitTime = 0.2f, canvas->drawTime = 0.2f;
            },
            [] {
                if (auto* canvas = Penwork::Drawable::Instance)
                    canvas->waitTime = 0.2f, canvas->drawTime = 0;
            },
        });
    if (brushColorView) {
        std::vector<std::function<void()>> colours;
        // One callback per palette entry, in palette order, so an entry's index here is also its
        // position in the panel. Each callback holds its own copy of the entry, since it runs long
        // after the loop.
        for (const PenColour& item : palette)
            colours.push_back([this, item] {
                BrushColorViewInit(Color::From32(item.colour), item.label);
            });
        brushColorView->Init(std::move(colours));
    }
    if (brushWidthView)
        brushWidthView->Init({
            // The second argument is the number sent to analytics and counts from 1, while
            // SelectItem counts from 0: the medium needle is 2 here and item 1 in OnTypeButton.
            [this] { BrushWidthViewInit(PenWidthSmall, 1); },
            [this] { BrushWidthViewInit(PenWidthMedium, 2); },
            [this] {
                BrushWidthViewInit(PenWidthLarge, 3);
                // The large needle never erases: it switches to black and opens the colours.
                if (Penwork::Drawable::Pen_Colour == Color::From32(eraserColour)) {
                    // This ends by pressing the width button, which shows the width panel and
                    // turns the colour icon off. The colour button must therefore be pressed last:
                    // its handler then finds the icon off and opens the colours instead of closing
                    // them.
                    BrushColorViewInit(Color::From32(palette[0].colour), palette[0].label);
                    if (brushColorView) brushColorView->SelectItem(0);
                    if (drawView) Click(drawView->brushColor);
                }
            },
        });
}

void DrawViewController::BindButtons() {
    if (!VR_ASSERT(drawView, "the drawing screen's controller has its view")) return;
    auto replace = [this](engine::ui::Button* button, std::function<void()> handler) {
        if (!button) return;
        // Drops whatever was connected before, so binding again leaves one handler per button.
        // Handlers added elsewhere have to be connected after this has run.
        button->onClick.DisconnectAll();
        button->onClick.Connect(*this, std::move(handler));
    };
    replace(drawView->watchAdForErase, [this] { OnWatchAdForErase(); });
    replace(drawView->brushType, [this] { OnTypeButton(); });
    replace(drawView->brushColor, [this] { OnColorButton(); });
    replace(drawView->brushWidth, [this] { OnWidthButton(); });
    if (drawView->cancelBtn) {
        // This handler belongs to the controller itself. The lessons add theirs to the same signal
        // through cancelTutorialHandler, so ending a lesson leaves this one connected.
        drawView->cancelBtn->onPointerDown.DisconnectAll();
        drawView->cancelBtn->onPointerDown.Connect(*this, [this] { Click(drawView->brushWidth); });
    }
}

// The rewarded-ad signals are static and their handlers capture this object, so they must not stay
// connected once the screen is gone.
void DrawViewController::OnDestroy() { RemoveSubscriptions(); }

// --- Tattoo selection -----------------------------------------------------------------------

void DrawViewController::PrepareScreen(const GameEvents::TattooSelected& evnt) {
    // The reset button appears from the third level on: with 0 or 1 levels done, the tutorial
    // levels, it stays hidden.
    if (drawView) SetShown(drawView->resetBtn, LvlDone() > 1);
    SetDonePulse(false);
    data = evnt.tattooData;
    if (drawView) Place(drawView->emoji, emojiPosition);
    // Reads data.mask, so it has to follow the assignment of `data`; earlier it would write the
    // previous tattoo's mask.
    WriteMask();
    // The eraser has to be unlocked again on every level.
    if (drawView) SetShown(drawView->watchAdForErase, true);
    if (drawView) SetShown(drawView->emoji, !Marketing::hideVfx);
}

// Fills the mask layer with the tattoo's mask. The buffer starts out fully transparent and is
// written in any case, so a missing or wrongly sized mask clears the layer instead of leaving the
// last tattoo's protection in place.
void DrawViewController::WriteMask() {
    if (!maskImg) return;
    std::vector<engine::Color32> pixels(
        static_cast<size_t>(maskImg->width()) * static_cast<size_t>(maskImg->height()),
        engine::Color32{0, 0, 0, 0});
    std::shared_ptr<engine::Sprite> mask = data.mask.Load();
    if (mask && mask->texture) {
        const engine::Texture& picture = *mask->texture;
        // The layer takes one colour per pixel of its own size, so a picture is copied only when
        // both sides match; nothing is scaled.
        if (picture.width() == maskImg->width() && picture.height() == maskImg->height())
            pixels = picture.GetPixels32();
        else
            engine::Log::Error("DrawViewController: mask '" + data.mask.path + "' is " +
                               std::to_string(picture.width()) + " x " +
                               std::to_string(picture.height()) +
                               ", not the mask layer's size; nothing is protected");
    }
    maskImg->SetPixels32(pixels);
    maskImg->Apply();
}

void DrawViewController::TattooSelected(const GameEvents::TattooSelected& evnt) {
    // Stored first, because LevelParams reads the level back from the store: a tool event sent
    // later in this method then carries the new level.
    if (engine::KeyValueStore* store = Store()) GameManager::SetCurrentLevel(*store, evnt.index);
    if (drawView && drawView->outline)
        drawView->outline->gameObject().SetActive(!Marketing::invisibleOutline);
    // Every tattoo opens on the width panel, so its icon is lit here and the other two panels are
    // hidden below.
    SetIcons(false, true, false);
    if (brushColorView) {
        // The tattoo's preselections are used as list positions, so their numeric values have to
        // follow the order of the panel's items.
        brushColorView->SelectItem(static_cast<int>(evnt.tattooData.baseColorSelection));
        brushColorView->Hide();
    }
    if (brushWidthView) {
        brushWidthView->SelectItem(static_cast<int>(evnt.tattooData.gunWidthSelection));
        brushWidthView->Show();
    }
    if (brushTypeView) brushTypeView->Hide();
    TattooData tattoo = evnt.tattooData;
    if (drawView) drawView->Init(tattoo.tattoo.Load(), tattoo.outline.Load());
    SetDonePulse(false);
    PlaceDoneButton();
    if (drawView && drawView->fillOBImage) drawView->fillOBImage->color = Color::Black();
}

// --- Tools ----------------------------------------------------------------------------------

void DrawViewController::BrushColorViewInit(engine::Color color, const std::string& colorVal) {
    // The pen's colour is shared static state, so it applies whether or not a canvas exists at
    // this moment.
    Penwork::Drawable::Pen_Colour = color;
    SendToolSelection("Color", colorVal);
    // Choosing a colour returns to the width panel.
    if (drawView) Click(drawView->brushWidth);
}

void DrawViewController::BrushWidthViewInit(int width, int index) {
    Penwork::Drawable::Pen_Width = width;
    SendToolSelection("Thickness", index);
}

void DrawViewController::OnWidthButton() {
    SetIcons(false, true, false);
    if (brushWidthView) brushWidthView->Show();
    if (brushColorView) brushColorView->Hide();
    if (brushTypeView) brushTypeView->Hide();
}

void DrawViewController::OnColorButton() {
    // The icon doubles as the record of whether the colour panel is open: a press while it is lit
    // goes back to the width panel. Testing brushColorOn first keeps an unset sprite from matching
    // an icon that has no picture.
    engine::ui::Image* icon = drawView ? IconOf(drawView->brushColor) : nullptr;
    if (icon && brushColorOn && icon->sprite == brushColorOn) {
        Click(drawView->brushWidth);
        return;
    }
    SetIcons(false, false, true);
    if (brushColorView) brushColorView->Show();
    if (brushWidthView) brushWidthView->Hide();
    if (brushTypeView) brushTypeView->Hide();
}

// The eraser is the pen in eraserColour at medium width; no separate mode exists here. Both the
// colour change and the click run OnWidthButton, which lights the width icon, so the type icon has
// to be lit last.
void DrawViewController::OnTypeButton() {
    BrushColorViewInit(Color::From32(eraserColour), eraserLabel);
    BrushWidthViewInit(PenWidthMedium, 2);
    if (brushWidthView) brushWidthView->SelectItem(1);
    if (drawView) Click(drawView->brushWidth);
    SetIcons(true, false, false);
}

// Each caller passes exactly one true, so one tool icon is lit at a time. OnColorButton relies on
// the colour icon set here.
void DrawViewController::SetIcons(bool typeOn, bool widthOn, bool colorOn) {
    if (!drawView) return;
    SetIcon(drawView->brushType, typeOn ? brushTypeOn : brushTypeOff);
    SetIcon(drawView->brushWidth, widthOn ? brushSizeOn : brushSizeOff);
    SetIcon(drawView->brushColor, colorOn ? brushColorOn : brushColorOff);
}

void DrawViewController::OnVibrationButton() {
    // Read before the switch is flipped, since the icon, the saved value and the message are all
    // derived from the old state.
    bool wasOn = Vibrations::CanVibrate();
    if (drawView) SetIcon(drawView->brushOn, wasOn ? brushOff : brushOn);
    Vibrations::SetCanVibrate(!wasOn);
    if (wasOn)
        GameEvents::Publish(GameEvents::MuteEffect{});
    else
        GameEvents::Publish(GameEvents::UnmuteEffect{});
}

// --- Eraser ---------------------------------------------------------------------------------

void DrawViewController::OnWatchAdForErase() {
    // The click is reported even when no ad is ready; rv_start follows only when one is about to
    // be shown.
    SendRewardedEvent("rv_click");
    if (!sdkInitializer || !sdkInitializer->IsRewardedAdReady()) return;
    // Drops the handlers of an earlier attempt, so pressing the button twice cannot deliver one
    // reward twice.
    RemoveSubscriptions();
    SendRewardedEvent("rv_start");
    // Connected before the ad is requested, because the outcome may be reported at once.
    SDKInitializer::OnRewardDone.Connect(
        rewardHandlers, [this](const std::string& unit, const engine::AdReward& reward) {
            OnRewardDone(unit, reward);
        });
    SDKInitializer::OnRewardFailed.Connect(
        rewardHandlers, [this](const std::string& unit, int code) { OnRewardFailed(unit, code); });
    // Muted before the ad shows: an ad that fails at once must find the sound muted, or its
    // failure would bring the sound back before the mute and leave the game silent.
    if (audioManager) audioManager->MuteForAd();
    sdkInitializer->ShowRewardedAd(rewardHandlers);
}

void DrawViewController::OnRewardDone(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    SendRewardedEvent("rv_complete");
    // The handlers ignore the ad unit's name. Being connected only from the press to the result is
    // what ties a reward to the eraser, so they go as soon as an outcome arrives.
    RemoveSubscriptions();
    if (drawView) {
        SetShown(drawView->watchAdForErase, false);
        // Pressing the type button selects the eraser straight away. The ad button just hidden
        // comes back when the next tattoo is prepared.
        Click(drawView->brushType);
    }
    if (audioManager) audioManager->UnmuteFromAd();
}

// The ad button stays visible, so the player can try again. The sound has to come back here too,
// as MuteForAd was called before the ad.
void DrawViewController::OnRewardFailed(const std::string&, int) {
    RemoveSubscriptions();
    if (audioManager) audioManager->UnmuteFromAd();
}

void DrawViewController::RemoveSubscriptions() { rewardHandlers.Clear(); }

// --- Periodic check -------------------------------------------------------------------------

engine::Routine DrawViewController::PeriodicCheck() {
    while (true) {
        // The wait stands at the top of the loop, so each continue below still gives up control;
        // with the wait at the end, a hidden screen would spin here forever.
        co_await engine::WaitForSeconds{checkInterval};
        if (!FrameActive() || DonePulseOn()) continue;
        // Both pictures are looked up anew each round, because the sprites may have been exchanged
        // since the last one.
        std::shared_ptr<engine::Texture> reference =
            originalImg && originalImg->sprite ? originalImg->sprite->texture : nullptr;
        std::shared_ptr<engine::Texture> drawing =
            drawImg && drawImg->sprite ? drawImg->sprite->texture : nullptr;
        if (!reference || !drawing) continue;
        // The check is started, not awaited, so the next interval counts from here and a slow
        // check may overlap the next one. Each works on its own copy of the drawing.
        if (auto prepared = Reference(reference)) StartRoutine(RunCheck(prepared, drawing));
    }
}

engine::Routine DrawViewController::RunCheck(
    std::shared_ptr<const game::TattooReference> reference,
    std::shared_ptr<engine::Texture> drawing) {
    // A copy, so that strokes painted while the check runs cannot move the pixels under it.
    std::vector<engine::Color32> pixels = drawing->GetPixels32();
    // The view merely points into `pixels`, which lives in the routine's own state and so outlasts
    // the check across frames. For the same reason the parameters are taken by value: references
    // could dangle after the first wait.
    game::PixelView view{drawing->width(), drawing->height(), pixels.data()};
    game::CompletitionCheck check =
        game::CompletitionChecker::CheckCompletition(std::move(reference), view, true);
    // One step per frame spreads the cost of the comparison. A check that is done from the start
    // is scored without waiting.
    while (!check.Done()) {
        co_await engine::NextFrame{};
        check.Step();
    }
    OnScore(check.Score());
}

// Keeps the last prepared reference and reuses it while the texture's address and version both
// match; the same texture under a new version is prepared again. An empty result is kept in the
// same way, which is why PeriodicCheck tests what it gets. `tattoo` must not be null.
std::shared_ptr<const game::TattooReference> DrawViewController::Reference(
    const std::shared_ptr<engine::Texture>& tattoo) {
    if (prepared && preparedFor == tattoo.get() && preparedVersion == tattoo->version())
        return prepared;
    prepared =
        game::TattooReference::Prepare({tattoo->width(), tattoo->height(), tattoo->Data32()});
    preparedFor = tattoo.get();
    preparedVersion = tattoo->version();
    return prepared;
}

void DrawViewController::OnScore(float value) {
    // The check took several frames, in which the screen may have been closed; a late score must
    // not start the pulse then. A score equal to doneScore is enough.
    if (value >= doneScore && FrameActive()) SetDonePulse(true);
}

// The animator's enabled flag is the sole record that the drawing has reached its score.
// PeriodicCheck and Update both act on it, and without an animator the answer is always no.
bool DrawViewController::DonePulseOn() const {
    return drawView && drawView->doneAnimator && drawView->doneAnimator->enabled();
}

void DrawViewController::SetDonePulse(bool on) {
    if (!drawView || !drawView->doneAnimator) return;
    drawView->doneAnimator->SetEnabled(on);
    // A pulse stopped halfway would leave the button swollen.
    if (!on && drawView->done) drawView->done->transform().localScale = engine::Vec3::One();
}

void DrawViewController::PlaceDoneButton() {
    // Left-handed play has the button on the mirrored side.
    engine::Vec2 position = donePosition;
    // Uses the side the controls are on now, as recorded by Update: (143, 66) becomes (-143, 66).
    if (controlsMirrored) position.x = -position.x;
    if (drawView) Place(drawView->done, position);
}

// --- Prompts --------------------------------------------------------------------------------

void DrawViewController::OnDoneButton() {
    // Painting stays off while the prompt is open. Accepting turns it on in ShowEvaluationView;
    // declining does so in Resume, after a delay.
    SetCanDraw(false);
    StopResume();
    if (finishView)
        finishView->Show([this] { AcceptDone(); }, [this] { DenyDone(); }, "FINISH?");
    HideHandHint();
    // Ends the raised order that a watched hint gave the outline.
    SetOutlineOrder(3);
}

void DrawViewController::OnResetButton() {
    SetCanDraw(false);
    StopResume();
    if (finishView)
        finishView->Show([this] { AcceptReset(); }, [this] { DenyDone(); }, "RESET?");
    HideHandHint();
}

void DrawViewController::AcceptDone() {
    if (finishView) finishView->Hide();
    GameEvents::Publish(GameEvents::CheckInterstitial{});
    ShowEvaluationView();
}

void DrawViewController::ShowEvaluationView() {
    if (finishView) finishView->Hide();
    if (drawView && drawView->emojiAnimator) drawView->emojiAnimator->SetTrigger("Reset");
    // The prompt switched painting off and no Resume runs on this path, so without this line the
    // canvas would be left locked when the screen closes.
    SetCanDraw(true);
    if (drawView) drawView->Hide();
    // Published last, so receivers find the prompt and the drawing screen already hidden.
    GameEvents::Publish(GameEvents::TattooCompleted{});
}

// The prompt stays up and painting stays off until Resume has waited, so the press that answers
// the prompt cannot leave a dab.
void DrawViewController::DenyDone() {
    StopResume();
    resumeRoutine = StartRoutine(Resume());
    HideHandHint();
    StartHandHint();
}

void DrawViewController::AcceptReset() {
    if (Penwork::Drawable::Instance) Penwork::Drawable::Instance->ResetCanvas();
    Send("Level Reset", LevelParams(), true);
    // The pulse has to go with the drawing: while it is on, PeriodicCheck skips its work and the
    // fresh canvas would never be scored.
    SetDonePulse(false);
    PlaceDoneButton();
    StopResume();
    resumeRoutine = StartRoutine(Resume());
}

engine::Routine DrawViewController::Resume() {
    co_await engine::WaitForSeconds{resumeDelay};
    // The wait is over, so there is nothing left to cancel. Clearing the id first means a
    // StopResume reached from the calls below cannot stop the routine that is running.
    resumeRoutine = 0;
    SetCanDraw(true);
    if (finishView) finishView->Hide();
}

void DrawViewController::StopResume() {
    // A prompt opened again before the last one resumed must not be closed by it.
    if (resumeRoutine) StopRoutine(resumeRoutine);
    resumeRoutine = 0;
}

// --- Frame ----------------------------------------------------------------------------------

namespace {
// The rectangle's mirror image about its parent's vertical middle line. Twice is the identity.
void MirrorAcross(engine::ui::RectTransform& rect) {
    // Saved because the next line overwrites it while the new maximum still needs it. Anchors 0.1
    // to 0.3 become 0.7 to 0.9, a pivot of 0.25 becomes 0.75 and a position of 20 becomes -20.
    float minX = rect.anchorMin.x;
    rect.anchorMin.x = 1 - rect.anchorMax.x;
    rect.anchorMax.x = 1 - minX;
    rect.pivot.x = 1 - rect.pivot.x;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
}
}  // namespace

void DrawViewController::Update() {
    engine::KeyValueStore* store = Store();
    if (drawView && drawView->brush) {
        bool leftHanded = store && SaveKeys::LeftHandControl.Read(*store) == 1;
        // The scale is set outright, so repeating it each frame does no harm, and a changed
        // setting shows on the next frame.
        drawView->brush->transform.localScale = {leftHanded ? -1.0f : 1.0f, 1, 1};
    }
    if (drawView) {
        bool leftHanded = store && SaveKeys::LeftHandControl.Read(*store) == 1;
        // Mirroring is relative to the present layout, so it may run only when the setting
        // changes; done every frame it would flip the controls back and forth.
        if (leftHanded != controlsMirrored) {
            controlsMirrored = leftHanded;
            for (engine::ui::RectTransform* rect : drawView->handedControls) MirrorAcross(*rect);
        }
    }
    int lvlDone = LvlDone();
    // The tutorial levels stop here: no hand hint from a press or release, and no reaction to
    // Escape.
    if (lvlDone == 0 || lvlDone == 1) return;
    // A prompt or a lesson has painting off; the hint and Escape wait until it is back on.
    if (Penwork::Drawable::Instance && !Penwork::Drawable::Instance->Can_Draw) return;
    // With the score reached the hand hint is no longer wanted, and a wait already under way is
    // cancelled as well.
    if (DonePulseOn()) {
        HideHandHint();
        return;
    }
    const engine::Input& input = GetEngine().input();
    if (input.GetMouseButtonDown(0)) HideHandHint();
    // The hint's wait starts again at each release, so the hand appears handHintDelay seconds
    // after the last stroke ended, not after it began.
    if (input.GetMouseButtonUp(0)) {
        HideHandHint();
        StartHandHint();
    }
    // Escape acts as a press of the width button and so closes an open colour or type panel.
    if (input.GetKeyDown(engine::Key::Escape) && drawView) Click(drawView->brushWidth);
}

void DrawViewController::HideHandHint() {
    if (drawView) SetShown(drawView->handAnim, false);
    // Hiding the hand is not enough: a wait still running would bring it up in the middle of the
    // next stroke.
    if (handAnimRoutine) StopRoutine(handAnimRoutine);
    handAnimRoutine = 0;
}

void DrawViewController::StartHandHint() {
    // An earlier wait is replaced, so at most one is pending and its id is the one HideHandHint
    // can stop.
    if (handAnimRoutine) StopRoutine(handAnimRoutine);
    handAnimRoutine = StartRoutine(HandHint());
}

engine::Routine DrawViewController::HandHint() {
    co_await engine::WaitForSeconds{handHintDelay};
    // From here on the routine has nothing to wait for, so its id is dropped and a later
    // HideHandHint does not try to stop it.
    handAnimRoutine = 0;
    // The tutorial levels have their own instructions on screen.
    int lvlDone = LvlDone();
    // Tested here as well as in Update, because DenyDone starts the hint on any level.
    if (lvlDone != 0 && lvlDone != 1 && drawView) SetShown(drawView->handAnim, true);
}

// --- Emoji and layout messages --------------------------------------------------------------

void DrawViewController::ShowEmoji(const GameEvents::ShowEmoji& evnt) {
    if (!drawView) return;
    SetShown(drawView->emoji, true);
    // Without a character manager the emoji keeps its present picture, and the animation below
    // still plays.
    if (drawView->emoji && characterManager) {
        switch (evnt.emojiType) {
            case EmojiType::Love: drawView->emoji->sprite = characterManager->LoveEmoji(); break;
            case EmojiType::Like: drawView->emoji->sprite = characterManager->LikeEmoji(); break;
            case EmojiType::Annoyed:
                drawView->emoji->sprite = characterManager->AnnoyedEmoji();
                break;
            case EmojiType::Mad: drawView->emoji->sprite = characterManager->MadEmoji(); break;
        }
    }
    if (drawView->emojiAnimator) drawView->emojiAnimator->SetTrigger("Animate");
}

void DrawViewController::CharacterSelected(const GameEvents::CharacterSelected& evnt) {
    if (!drawView) return;
    if (drawView->charIcon && evnt.character)
        drawView->charIcon->sprite = evnt.character->CharIcon();
    // The emoji of the previous character is out of date; ShowEmoji brings the object back with a
    // new picture.
    SetShown(drawView->emoji, false);
}

// The order is relative to outlineSortingBase: 3 is what the done button and the end of the pain
// lesson set, 6 a watched hint, and -1 the pain lesson.
void DrawViewController::SetOutlineOrder(int order) {
    if (drawView && drawView->outline) drawView->outline->sortingOrder = outlineSortingBase + order;
}

// --- Tutorials ------------------------------------------------------------------------------

void DrawViewController::StartFirstOBStep() {
    // Opens the first lesson: painting and the listed buttons are off until the medium size is
    // pressed, which leads to StarSecondOBStep; the first touch of cancelBtn then ends the lesson
    // in EnableButtons.
    if (!drawView) return;
    SetShown(drawView->ob1ButtonHighlight, true);
    SetShown(drawView->obOverlayBG, true);
    if (drawView->obMediumSize) {
        // Clearing before connecting keeps a lesson started twice from running its next step twice
        // per press.
        mediumTutorialHandler.Clear();
        drawView->obMediumSize->onClick.Connect(mediumTutorialHandler,
                                                [this] { StarSecondOBStep(); });
    }
    SetCanDraw(false);
    OBDisableButtons();
}

void DrawViewController::OBDisableButtons() {
    SetCanDraw(false);
    SetButtonsInteractable(false);
}

void DrawViewController::StarSecondOBStep() {
    if (!drawView) return;
    SetShown(drawView->ob1ButtonHighlight, false);
    SetShown(drawView->obOverlayBG, false);
    SetShown(drawView->drawOB, true);
    if (drawView->cancelBtn) {
        // The medium button stays connected until EnableButtons, so this step can run more than
        // once; clearing first leaves a single handler on cancelBtn.
        cancelTutorialHandler.Clear();
        drawView->cancelBtn->onPointerDown.Connect(cancelTutorialHandler,
                                                   [this] { EnableButtons(); });
    }
}

// Ends the first lesson and also serves the fill lesson's touch of cancelBtn. It hides drawOB
// alone; the fill lesson's own objects are left to FinishFillOB.
void DrawViewController::EnableButtons() {
    SetButtonsInteractable(true);
    if (drawView) SetShown(drawView->drawOB, false);
    mediumTutorialHandler.Clear();
    SetCanDraw(true);
    // From now on a touch of cancelBtn runs just the permanent handler from BindButtons, which
    // returns to the width panel.
    cancelTutorialHandler.Clear();
}

void DrawViewController::StartFillFirstOBStep() {
    if (!drawView) return;
    SetShown(drawView->ob2ButtonHighlight, true);
    SetShown(drawView->obOverlayBG, true);
    // Disables the whole list before obFillSize is enabled below, so that button ends up usable
    // even if the list contains it.
    OBDisableButtons();
    SetInteractable(drawView->obMediumSize, false);
    if (drawView->obFillSize) {
        drawView->obFillSize->interactable = true;
        fillTutorialHandler.Clear();
        drawView->obFillSize->onClick.Connect(fillTutorialHandler,
                                              [this] { StartFillSecondOBStep(); });
    }
}

void DrawViewController::StartFillSecondOBStep() {
    // The player practises the fill on the canvas, so painting comes on already at this step. The
    // listed buttons stay disabled until EnableButtons or FinishFillOB.
    SetCanDraw(true);
    if (!drawView) return;
    SetShown(drawView->fillOB, true);
    SetShown(drawView->fillHandOB, true);
    SetShown(drawView->ob2ButtonHighlight, false);
    SetShown(drawView->obOverlayBG, false);
    fillTutorialHandler.Clear();
    if (drawView->cancelBtn) {
        cancelTutorialHandler.Clear();
        drawView->cancelBtn->onPointerDown.Connect(cancelTutorialHandler,
                                                   [this] { EnableButtons(); });
    }
}

void DrawViewController::FinishFillOB() {
    if (!drawView) return;
    SetShown(drawView->fillOB, false);
    SetShown(drawView->fillHandOB, false);
    // The fill lesson disabled the medium size separately and EnableButtons does not restore it,
    // so it has to be enabled here.
    SetInteractable(drawView->obMediumSize, true);
    SetInteractable(drawView->obFillSize, true);
    SetButtonsInteractable(true);
}

void DrawViewController::StartPainFirstOB() {
    SetCanDraw(false);
    if (!drawView) return;
    SetShown(drawView->obOverlayBG2, true);
    // Puts the outline below its base order for the length of the lesson; FinishPainOB sets it to
    // 3 again.
    SetOutlineOrder(-1);
    for (engine::ui::Button* button : drawView->ob2Buttons) SetInteractable(button, false);
}

void DrawViewController::FinishPainOB() {
    // Stands before the view test, as in StartPainFirstOB, so painting is switched back on even
    // without a view.
    SetCanDraw(true);
    if (!drawView) return;
    SetShown(drawView->obOverlayBG2, false);
    SetOutlineOrder(3);
    for (engine::ui::Button* button : drawView->ob2Buttons) SetInteractable(button, true);
}

// --- Helpers --------------------------------------------------------------------------------

void DrawViewController::SetButtonsInteractable(bool value) {
    if (!drawView) return;
    for (engine::ui::Button* button : drawView->obButtons) SetInteractable(button, value);
}

void DrawViewController::SetCanDraw(bool value) {
    // Without a canvas the request is dropped, not remembered for one created later.
    if (Penwork::Drawable::Instance) Penwork::Drawable::Instance->Can_Draw = value;
}

bool DrawViewController::FrameActive() const {
    // Asks about the whole hierarchy, so a hidden parent counts as a closed screen too.
    return drawView && drawView->bg && drawView->bg->activeInHierarchy();
}

engine::KeyValueStore* DrawViewController::Store() const {
    // Looked up on each call and possibly null, so callers need their own fallback.
    return GetEngine().Find<engine::KeyValueStore>();
}

int DrawViewController::LvlDone() const {
    engine::KeyValueStore* store = Store();
    return store ? SaveKeys::LvlDone.Read(*store) : SaveKeys::LvlDone.defaultValue;
}

engine::AnalyticsParams DrawViewController::LevelParams() const {
    engine::KeyValueStore* store = Store();
    int level = store ? GameManager::CurrentLevel(*store) : 0;
    // A negative SpecialLevel means an ordinary level. With level 12 and SpecialLevel -1 the event
    // carries 12 and -1; with SpecialLevel 3 it carries -1 and 3.
    return {{"Level", GameManager::SpecialLevel < 0 ? level : -1},
            {"SpecialLevel", GameManager::SpecialLevel},
            {"Content ID", data.tattoo.Name()}};
}

void DrawViewController::SendToolSelection(const char* key, engine::AnalyticsValue value) {
    engine::AnalyticsParams params = LevelParams();
    params[key] = std::move(value);
    Send("Tool Selection", std::move(params), false);
}

void DrawViewController::SendRewardedEvent(const char* name) {
    engine::KeyValueStore* store = Store();
    // Unlike LevelParams this sends the stored level even during a special level, and 0 when there
    // is no store.
    Send(name,
         {{"Level", store ? GameManager::CurrentLevel(*store) : 0},
          {"Placement Name", std::string(erasePlacement)}},
         true);
}

void DrawViewController::Send(const std::string& name, engine::AnalyticsParams params,
                              bool experimentGroup) {
    // Without the SDK object events are dropped silently, so callers need not test for it.
    if (sdkInitializer)
        sdkInitializer->SendAnalyticsEvent(name, std::move(params), experimentGroup);
}
