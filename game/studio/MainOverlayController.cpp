/*
 * Runs the studio's home overlay by turning button taps and game messages into changes on the
 * view, the drawing screen and the studio camera. Start fills the labels, subscribes to the
 * messages and then connects the buttons; after that the work happens in handlers, and the timed
 * parts run as routines. A chosen tattoo goes from TattooSelected through StartLevel to FadeDraw,
 * which zooms in and raises the opacity step by step, while a restart skips the fade and zoom.
 * OnBackToHome undoes the zoom. Progress is read from the key-value store at each use, so the
 * Refresh methods must run again after a level changes it.
 */
#include "game/studio/MainOverlayController.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Ease.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/math/Mathf.h"
#include "engine/sdk/AdMediation.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/base/AudioManager.h"
#include "game/base/GameManager.h"
#include "game/base/SaveKeys.h"
#include "game/base/Shown.h"
#include "game/base/Vibrations.h"
#include "game/base/Wallet.h"
#include "game/drawing/DrawView.h"
#include "game/results/CompleteToastController.h"
#include "game/services/Marketing.h"
#include "game/services/SDKInitializer.h"
#include "game/studio/MainOverlayView.h"

using engine::NextFrame;
using engine::WaitForSeconds;

// Looked up anew on each call and null when the engine has no store, so callers check the result
// before reading.
engine::KeyValueStore* MainOverlayController::Store() const {
    return GetEngine().Find<engine::KeyValueStore>();
}

// Without a store the count falls back to 0, which the overlay treats as a new player: book
// closed, no hint button.
int MainOverlayController::LvlDone() const {
    auto* store = Store();
    return store ? SaveKeys::LvlDone.Read(*store) : 0;
}

void MainOverlayController::ShowCrossPromo() {
    if (SDKInitializer* ads = GameManager::AdService()) ads->ShowCrossPromo();
}

void MainOverlayController::HideCrossPromo() {
    if (SDKInitializer* ads = GameManager::AdService()) ads->HideCrossPromo();
}

// --- Start-up ----------------------------------------------------------------------------

void MainOverlayController::Start() {
    // The ad mediation may finish starting before or after this scene. If it is already up the
    // cross promotion shows at once, otherwise the signal shows it later; testing the state first
    // covers the case where the signal has already fired.
    if (auto* mediation = GetEngine().Find<engine::AdMediation>()) {
        if (mediation->IsInitialized())
            ShowCrossPromo();
        else
            mediation->OnSdkInitialized.Connect(*this, [this] { ShowCrossPromo(); });
    }
    // These two come before the view check, so the controller still reacts to messages when no
    // view is set; the handlers test the view themselves.
    RefreshStars();
    Subscribe();
    MainOverlayView* view = mainOverlayView;
    if (!view) return;
    if (view->currencyText && GameManager::Instance)
        view->currencyText->text = Wallet::CashLabelText(
            GetEngine().platform(), GameManager::Instance->wallet.standardCurrency.Value());
    WireButtons();
    // With no level done yet the bottom button starts hidden. OnBackToHome can bring it back
    // later.
    if (LvlDone() == 0) SetShown(view->bottomBtn, false);
    RefreshBookButton();
}

void MainOverlayController::Subscribe() {
    using E = GameEvents;
    E::Receive<E::TattooSelected>().Subscribe(
        *this, [this](const E::TattooSelected& e) { TattooSelected(e); });
    E::Receive<E::RestartLevel>().Subscribe(*this,
                                            [this](const E::RestartLevel&) { OnRestartLevel(); });
    E::Receive<E::CharacterReset>().Subscribe(
        *this, [this](const E::CharacterReset&) { OnCharacterReset(); });
    E::Receive<E::BackToHome>().Subscribe(*this, [this](const E::BackToHome&) { OnBackToHome(); });
    E::Receive<E::BackFromDrwaing>().Subscribe(
        *this, [this](const E::BackFromDrwaing& e) { OnBackFromDrwaing(e); });
    // A finished tattoo has no more use for a hint, so the button goes until ShowHintIfLearned
    // shows it again.
    E::Receive<E::TattooCompleted>().Subscribe(*this, [this](const E::TattooCompleted&) {
        if (mainOverlayView) SetShown(mainOverlayView->hintBtn, false);
    });
    E::Receive<E::SpecialOfferActive>().Subscribe(
        *this, [this](const E::SpecialOfferActive&) { OnSpecialOfferActive(); });
    E::Receive<E::SpecialOfferClaimed>().Subscribe(
        *this, [this](const E::SpecialOfferClaimed&) { OnSpecialOfferClaimed(); });
}

// Dereferences the view unchecked, so it must run after Start has made sure there is one. Single
// buttons may be missing; wire skips those.
void MainOverlayController::WireButtons() {
    MainOverlayView& view = *mainOverlayView;
    auto wire = [this](engine::ui::Button* button, std::function<void()> action) {
        if (button) button->onClick.Connect(*this, std::move(action));
    };
    wire(view.startTatoo, [this] { OnStartTatoo(); });
    wire(view.tattooBook, [this] { OnTattooBook(); });
    wire(view.gunSkins, [this] { OnGunSkins(); });
    wire(view.hintBtn, [this] { OnHint(); });
    wire(view.debugBtn, [this] { OnDebug(); });
    wire(view.specialOffer, [this] { OnSpecialOffer(); });
}

void MainOverlayController::RefreshStars() {
    if (!mainOverlayView || !mainOverlayView->starText) return;
    auto* store = Store();
    // Shows 0 when there is no store.
    mainOverlayView->starText->text = std::to_string(store ? SaveKeys::TotalStars.Read(*store) : 0);
}

// The book opens once two levels are done; its badge shows whenever it can be opened.
void MainOverlayController::RefreshBookButton() {
    MainOverlayView* view = mainOverlayView;
    if (!view) return;
    // With 0 or 1 levels done the book stays closed; the second finished level opens it.
    const bool open = LvlDone() > 1;
    if (view->tattooBook) {
        view->tattooBook->interactable = open;
        if (auto* picture = view->tattooBook->GetComponent<engine::ui::Image>())
            picture->sprite = open ? view->tattooBookEnabled : view->tattooBookDisabled;
    }
    SetShown(view->bookNotification, open);
}

// --- Buttons -----------------------------------------------------------------------------

void MainOverlayController::OnStartTatoo() {
    // This controller listens to CharacterReset too, and its handler OnCharacterReset hides the
    // cross promotion, which is why that call is absent here.
    GameEvents::Publish(GameEvents::CharacterReset{});
    if (mainOverlayView) SetShown(mainOverlayView->bottomBtn, false);
}

void MainOverlayController::OnTattooBook() {
    GameEvents::Publish(GameEvents::TattooGalleryOpen{});
    HideCrossPromo();
}

void MainOverlayController::OnGunSkins() {
    GameEvents::Publish(GameEvents::TattooGunSkin{});
    HideCrossPromo();
}

void MainOverlayController::OnSpecialOffer() {
    GameEvents::Publish(GameEvents::ShowSpecialOffer{});
    if (mainOverlayView) SetShown(mainOverlayView->specialOffer, false);
}

void MainOverlayController::OnDebug() {
    const float now = static_cast<float>(GetEngine().time().realtimeSinceStartup);
    // The first tap opens the window and is itself counted, since 0 seconds have passed. With a
    // first tap at 100 s, fourteen more before 105 s reach the threshold.
    if (clickTime == 0) clickTime = now;
    if (now - clickTime < debugWindowSeconds) {
        ++debugClicks;
        if (debugClicks >= debugTapsNeeded) {
            Vibrations::SuccessVibration();
            GameEvents::Publish(GameEvents::DebugMode{});
        }
    } else {
        // A tap that comes too late closes the window without being counted; the next tap opens a
        // new one.
        debugClicks = 0;
        clickTime = 0;
    }
    if (!Marketing::infiniteMoney || !GameManager::Instance) return;
    // The balance is read before AddToWallet is published, so the label counts up from the old
    // amount, for example from 250 to 1250. The 1000 in the count and the 1000 in the message must
    // stay equal, or the label ends on a different sum than the wallet.
    const int64_t cash = GameManager::Instance->wallet.standardCurrency.Value();
    if (mainOverlayView && mainOverlayView->currencyText)
        StartRoutine(
            CompleteToastController::CountTo(cash, cash + 1000, mainOverlayView->currencyText, 0));
    GameEvents::Publish(GameEvents::AddToWallet{1000, 0});
}

// --- Hint video --------------------------------------------------------------------------

void MainOverlayController::SendEvent(const std::string& name) {
    SDKInitializer* ads = GameManager::AdService();
    auto* store = Store();
    if (!ads || !store) return;
    ads->SendAnalyticsEvent(
        name, {{"Level", GameManager::CurrentLevel(*store)}, {"Placement Name", "Hint"}}, true);
}

void MainOverlayController::OnHint() {
    // Sent before the readiness check, so a tap counts as a click even when no video can be shown;
    // rv_start follows once one is ready.
    SendEvent("rv_click");
    SDKInitializer* ads = GameManager::AdService();
    if (!ads || !ads->IsRewardedAdReady()) return;
    // Clears handlers left from an earlier video, so that one outcome cannot be handled twice. The
    // new handlers must be connected before ShowRewardedAd, because the ad can fail at once.
    RemoveSubscriptions();
    SendEvent("rv_start");
    SDKInitializer::OnRewardDone.Connect(
        rewardHandlers, [this](const std::string& unit, const engine::AdReward& paid) {
            OnRewardDone(unit, paid);
        });
    SDKInitializer::OnRewardFailed.Connect(
        rewardHandlers, [this](const std::string& unit, int code) { OnRewardFailed(unit, code); });
    // Muted before the ad shows: an ad that fails at once must find the sound muted, or its
    // failure would bring the sound back before the mute and leave the game silent.
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->MuteForAd();
    ads->ShowRewardedAd(rewardHandlers);
    if (mainOverlayView) SetShown(mainOverlayView->hintBtn, false);
}

// The video was watched to its reward. The handlers come off and the sound returns before
// HintWatched goes out, so whoever reacts to the hint finds the game audible again.
void MainOverlayController::OnRewardDone(const std::string&, const engine::AdReward&) {
    GameEvents::Publish(GameEvents::RewardedVideoWatched{});
    SendEvent("rv_complete");
    RemoveSubscriptions();
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
    GameEvents::Publish(GameEvents::HintWatched{});
}

// No reward and no hint message; this just drops the handlers and undoes the mute made in OnHint.
void MainOverlayController::OnRewardFailed(const std::string&, int) {
    RemoveSubscriptions();
    if (GameManager::Instance && GameManager::Instance->audioManager)
        GameManager::Instance->audioManager->UnmuteFromAd();
}

void MainOverlayController::RemoveSubscriptions() { rewardHandlers.Clear(); }

// --- Messages ----------------------------------------------------------------------------

void MainOverlayController::TattooSelected(const GameEvents::TattooSelected& message) {
    // Set by OnRestartLevel around its own re-send. Without this check a restart would also launch
    // the delayed, faded entry on top of its immediate one.
    if (ignore) {
        ignore = false;
        return;
    }
    // Kept so that OnRestartLevel can send the same tattoo out again.
    tattooIndex = message.index;
    selectedTattoo = message.tattooData;
    // One second passes before the drawing screen opens, and this entry uses the fade.
    StartRoutine(StartLevel(1, true));
}

void MainOverlayController::OnRestartLevel() {
    // Must be set before the publish, because the handler tests it while the message is being
    // delivered.
    ignore = true;
    GameEvents::Publish(GameEvents::TattooSelected{tattooIndex, selectedTattoo});
    // Nobody else may have consumed the flag: a re-send that no handler of ours heard must not
    // swallow the next customer's tattoo.
    ignore = false;
    // No wait and no fade: the screen appears whole and the camera is left as it is.
    StartRoutine(StartLevel(0, false));
    ShowHintIfLearned();
}

void MainOverlayController::OnCharacterReset() {
    if (mainOverlayView) SetShown(mainOverlayView->bottomBtn, false);
    HideCrossPromo();
}

void MainOverlayController::OnBackToHome() {
    // Comes before the VIP check, so the camera returns home in both cases.
    ZoomOut();
    auto* store = Store();
    // A due VIP customer walks in by itself; the buttons stay hidden meanwhile.
    if (store && SaveKeys::VIP.Read(*store) == 1) return;
    if (mainOverlayView) SetShown(mainOverlayView->bottomBtn, true);
    ShowCrossPromo();
}

void MainOverlayController::OnBackFromDrwaing(const GameEvents::BackFromDrwaing& message) {
    GameEvents::Publish(GameEvents::CharacterLeave{message.stars});
    if (GameManager::Instance) GameManager::Instance->ShowUpgradeWindow();
    // Stars and book read the saved progress again here, as the level just played may have changed
    // both.
    RefreshStars();
    RefreshBookButton();
    if (mainOverlayView) SetShown(mainOverlayView->starsGo, true);
}

void MainOverlayController::OnSpecialOfferActive() {
    // A repeated announcement of a running offer keeps the time left; a fresh 300 seconds is set
    // when no offer is active. Claiming clears the flag, so the next offer starts full.
    if (!specialOfferActive) timeRemaining = specialOfferSeconds;
    specialOfferActive = true;
    if (mainOverlayView) SetShown(mainOverlayView->specialOffer, true);
}

void MainOverlayController::OnSpecialOfferClaimed() {
    if (mainOverlayView) SetShown(mainOverlayView->specialOffer, false);
    specialOfferActive = false;
}

void MainOverlayController::ShowHintIfLearned() {
    if (mainOverlayView && LvlDone() > 1) SetShown(mainOverlayView->hintBtn, true);
}

// --- Countdown ---------------------------------------------------------------------------

std::string MainOverlayController::CountdownText(float seconds) {
    // A time below zero is raised to 0 first, so neither part can turn negative. Both parts round
    // down: 125.7 seconds gives 2 minutes and 5 seconds, shown as "02:05".
    const float left = seconds > 0 ? seconds : 0;
    const long minutes = static_cast<long>(std::floor(left / 60));
    const long rest = static_cast<long>(std::floor(std::fmod(left, 60.0f)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    return text;
}

void MainOverlayController::Update() {
    engine::ui::Button* offer = mainOverlayView ? mainOverlayView->specialOffer : nullptr;
    // Time runs while the button is active. After a tap hides it, the remaining seconds stand
    // still until the offer is announced again.
    if (!offer || !offer->gameObject().activeSelf()) return;
    // Written before the frame time is taken off, so a new offer begins at "05:00".
    if (mainOverlayView->specialOfferText)
        mainOverlayView->specialOfferText->text = CountdownText(timeRemaining);
    timeRemaining -= GetEngine().time().deltaTime;
    if (timeRemaining < 0) offer->gameObject().SetActive(false);
}

// --- Level entry -------------------------------------------------------------------------

engine::Routine MainOverlayController::StartLevel(float wait, bool fade) {
    // A restart opens the drawing in the same frame; a wait of 0 would still cost one.
    if (wait > 0) co_await WaitForSeconds{wait};
    if (mainOverlayView) SetShown(mainOverlayView->bottomBtn, false);
    if (drawView) {
        // Parked before the screen is shown, so the gun is not seen where the last level left it.
        if (drawView->brush) drawView->brush->transform.localPosition = brushParkedPosition;
        drawView->Show();
    }
    if (fade) {
        // The fade runs as a routine of its own; StartLevel ends without waiting for it.
        StartRoutine(FadeDraw());
    } else {
        // Does in one go what FadeDraw reaches at its end: full opacity, then the message that
        // hides the reference tattoo.
        FadeStep(1);
        GameEvents::Publish(GameEvents::HideTattooRef{});
    }
}

engine::Routine MainOverlayController::FadeDraw() {
    // Made transparent first, since StartLevel has already shown the screen and it would otherwise
    // be visible during the wait below.
    FadeStep(0);
    ZoomIn();
    co_await WaitForSeconds{0.2f};
    HideCrossPromo();
    float t = 0;
    while (t < 1) {
        // At 60 frames a second each step adds 3/60 = 0.05, so the fade takes about 20 frames, a
        // third of a second.
        t += fadeSpeed * GetEngine().time().deltaTime;
        FadeStep(t);
        co_await NextFrame{};
    }
    // The last step can pass 1, for example 1.02, so the opacity is set to exactly 1 here.
    FadeStep(1);
    if (mainOverlayView) SetShown(mainOverlayView->starsGo, false);
    GameEvents::Publish(GameEvents::HideTattooRef{});
    // Hidden a second time because mediation that finishes starting during the fade would have
    // shown it again.
    HideCrossPromo();
    ShowHintIfLearned();
}

// The drawing screen at `opacity`, its outline white at that share of outlineAlpha.
void MainOverlayController::FadeStep(float opacity) {
    if (!drawView) return;
    if (engine::ui::CanvasGroup* group = drawView->CanvasGroup()) group->alpha = opacity;
    if (drawView->outline) {
        const float alpha = engine::mathf::Clamp(outlineAlpha * opacity, 0.0f, outlineAlpha);
        drawView->outline->color = engine::Color(1, 1, 1, alpha);
    }
}

// --- Zoom --------------------------------------------------------------------------------

void MainOverlayController::ZoomIn() {
    if (!studioCamera || zoomSize <= 0) return;
    // The home view is recorded just when not yet zoomed; a second ZoomIn would otherwise store
    // the zoomed view as home, and ZoomOut could not get back.
    if (!zoomed) {
        homePosition = studioCamera->transform().localPosition;
        homeSize = studioCamera->orthographicSize;
    }
    zoomed = true;
    const engine::Vec3 target{zoomCentre.x, zoomCentre.y, homePosition.z};
    // The earlier zoom must stop first, or two routines would write the camera in the same frames
    // and pull it both ways.
    StopRoutine(zoomRoutine);
    zoomRoutine = StartRoutine(ZoomTo(target, zoomSize));
}

void MainOverlayController::ZoomOut() {
    // If ZoomIn was turned down for lack of a camera or size, zoomed is still false and no home
    // view is applied.
    if (!studioCamera || !zoomed) return;
    zoomed = false;
    StopRoutine(zoomRoutine);
    zoomRoutine = StartRoutine(ZoomTo(homePosition, homeSize));
}

// Callers have checked the camera. The move starts from wherever the camera is now, so a zoom
// reversed halfway continues without a jump. With a duration of 0.5, 0.25 seconds gives an eased
// share of 0.5, halfway between both views. A duration of 0 skips the loop and goes straight to
// the target.
engine::Routine MainOverlayController::ZoomTo(engine::Vec3 position, float size) {
    engine::Transform& camera = studioCamera->transform();
    const engine::Vec3 fromPosition = camera.localPosition;
    const float fromSize = studioCamera->orthographicSize;
    for (float elapsed = 0; elapsed < zoomDuration;) {
        const float k = engine::ApplyEase(engine::Ease::InOutSine, elapsed / zoomDuration);
        camera.localPosition = engine::Vec3::Lerp(fromPosition, position, k);
        studioCamera->orthographicSize = engine::mathf::LerpUnclamped(fromSize, size, k);
        co_await NextFrame{};
        elapsed += GetEngine().time().deltaTime;
    }
    // The loop's last frame usually falls short of the full duration, so the target is set exactly
    // here.
    camera.localPosition = position;
    studioCamera->orthographicSize = size;
}
