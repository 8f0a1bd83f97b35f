/*
 * Plays whole levels in a row by tapping the buttons a player would. Poll settles one thing per
 * frame in a fixed order: a running tap, ads, the drawing screen, pop-ups, and last the results,
 * shop and start buttons. Drawing is handed to an AutoDraw that lives for one drawing. Press only
 * starts a tap and FinishTap completes it, counting a level when the tapped button was one that
 * ends it. The button tries share sinceAttempt as their pause, and idleFrames fails the run when
 * nothing gets anywhere for too long.
 */
#include "game/bot/AutoPlay.h"

#include <cstdlib>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/runner/FingerTap.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "game/bot/AutoDraw.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/economy/DayCompletedView.h"
#include "game/economy/GiftBoxView.h"
#include "game/economy/SpecialOfferView.h"
#include "game/economy/StoreUpgradeView.h"
#include "game/economy/VIPView.h"
#include "game/services/GDPR.h"
#include "game/services/SDKInitializer.h"
#include "game/results/CompleteToastView.h"
#include "game/studio/MainOverlayView.h"

namespace bot {

namespace {

// Frames between two tries at a button that may still be fading in.
constexpr int retryGap = 20;
// Frames an ad card may refuse its close button before the bot lets it run out.
constexpr int adPatience = 15 * 60;

// Collect presses that bring no ad before the bot takes the decline instead.
constexpr int collectPatience = 3;

// The order must match the values of Popup, since Answer indexes this list with the enum and
// ParseDeclines casts a list position back to it.
const char* const popupNames[] = {"tipjar", "giftbox", "offer", "vip"};

}  // namespace

AutoPlay::AutoPlay(engine::Engine& engine, int levels, float skill)
    : eng(engine), levels(levels), skill(skill) {}

AutoPlay::~AutoPlay() = default;

// True means an ad was on the screen, even if this very call closed it, so the caller leaves the
// rest of the game alone for this frame.
bool AutoPlay::CloseAd() {
    auto* ads = eng.Find<engine::AdMediation>();
    if (!ads || !ads->Showing()) {
        // Clears the count between ads, so each one gets the full patience of 900 refused frames
        // before it is made to finish.
        adFrames = 0;
        return false;
    }
    // The card's close button, once it may be pressed; a card that never allows it runs out.
    if (!ads->CloseShowingAd() && ++adFrames > adPatience) ads->FinishShowingAd();
    return true;
}

// False covers a missing, hidden or blocked button alike, so callers can pass null and chain
// several tries. True means a tap has started; whether it lands is known only in FinishTap.
bool AutoPlay::Press(engine::ui::Button* button, bool endsLevel) {
    if (!button || !button->gameObject().activeInHierarchy()) return false;
    auto next = std::make_unique<engine::FingerTap>(eng, button->gameObject(), send);
    if (!next->blocked().empty()) {
        // It may still be fading in, or a screen may still be leaving: try again later, and
        // name it if nothing moves on.
        blockedBy = next->blocked();
        return false;
    }
    tap = std::move(next);
    // Remembered until the tap ends, because the level counts only once the press has gone
    // through.
    tapEndsLevel = endsLevel;
    return true;
}

engine::ScriptRunner::Status AutoPlay::FinishTap() {
    Status status = tap->Poll();
    if (status.kind == Status::Kind::Continue) return status;
    tap.reset();
    if (status.kind == Status::Kind::Fail) return Status::Fail("autoplay: " + status.reason);
    // A completed press counts as progress: the stall clock restarts, and an old blocking reason
    // must not turn up in a later failure message.
    blockedBy.clear();
    idleFrames = 0;
    if (tapEndsLevel) {
        ++played;
        engine::Log::Info("autoplay: level " + std::to_string(played) + " played");
    }
    return Status::Continue();
}

bool AutoPlay::ResultsShowing() const {
    engine::Scene* scene = eng.scenes().current();
    CompleteToastView* view = scene ? scene->FindFirst<CompleteToastView>() : nullptr;
    return view && view->bg && view->bg->activeInHierarchy();
}

bool AutoPlay::PressOnResults() {
    engine::Scene* scene = eng.scenes().current();
    CompleteToastView* view = scene ? scene->FindFirst<CompleteToastView>() : nullptr;
    // This check also guards the view pointer: results can show only if the same search found a
    // view.
    if (!ResultsShowing()) return false;
    // The second press is tried only when the first did not start a tap, so two taps never
    // compete. Only playBtn counts as the end of a level.
    return Press(view->continueBtn, false) || Press(view->playBtn, true);
}

// The studio's shop, as a player who saves for it uses it: whenever the entry's badge says an
// upgrade can be bought, open the window, buy while the buy button takes taps, then close it.
bool AutoPlay::Shop() {
    engine::Scene* scene = eng.scenes().current();
    StoreUpgradeView* shop = scene ? scene->FindFirst<StoreUpgradeView>() : nullptr;
    if (!shop) return false;
    // With the window open, each visit either taps the buy button or, when that is disabled or
    // blocked, closes the window. Several upgrades are therefore bought over several visits.
    if (shop->Showing()) {
        if (shop->upgradeBtn && shop->upgradeBtn->interactable && Press(shop->upgradeBtn, false)) {
            engine::Log::Info("autoplay: studio upgrade bought");
            return true;
        }
        return Press(shop->closeBtn, false);
    }
    engine::GameObject* badge = shop->notificationIcon;
    // Without a visible badge the shop is left alone, and false lets the caller go on to the start
    // button.
    if (!badge || !badge->activeInHierarchy() || !badge->parent()) return false;
    // The badge sits on the window's entry button.
    return Press(badge->parent()->GetComponent<engine::ui::Button>(), false);
}

bool AutoPlay::PressStart() {
    engine::Scene* scene = eng.scenes().current();
    MainOverlayView* home = scene ? scene->FindFirst<MainOverlayView>() : nullptr;
    return home && Press(home->startTatoo, false);
}

// A rewarded ad the bot asked for on a pop-up runs to its reward, then its card is closed.
bool AutoPlay::WatchOfferAd() {
    auto* ads = eng.Find<engine::AdMediation>();
    // Returning true keeps Poll from reaching CloseAd, which would try to close the card before
    // its reward.
    if (!watchingOffer || !ads || !ads->Showing()) return false;
    if (ads->Showing()->rewardGranted) {
        ads->CloseShowingAd();
        // If the card is still up on the next frame, CloseAd deals with it as an ordinary ad.
        watchingOffer = false;
    }
    return true;
}

bool AutoPlay::Answer(Popup popup, engine::ui::Button* collect, engine::ui::Button* decline) {
    // Returns true on every path, because a pop-up on the screen must keep the bot from trying the
    // buttons behind it. With a gap of 20, 19 calls pass idle and the 20th acts.
    if (++sinceAttempt < retryGap) return true;
    sinceAttempt = 0;
    engine::Scene* scene = eng.scenes().current();
    SDKInitializer* service = scene ? scene->FindFirst<SDKInitializer>() : nullptr;
    const bool adReady = service && service->IsRewardedAdReady();
    // Collects only if this pop-up is not on the decline list, an ad is ready and fewer than three
    // collects have been tried. After three taps that did not make the pop-up go away, it is
    // declined, so the bot cannot circle here forever.
    const bool take = !declined[static_cast<int>(popup)] && adReady && collectTries < collectPatience;
    const char* name = popupNames[static_cast<int>(popup)];
    // When the collect button is missing or does not take the tap, the same visit goes on to the
    // decline button.
    if (take && Press(collect, false)) {
        ++collectTries;
        watchingOffer = true;
        idleFrames = 0;
        engine::Log::Info(std::string("autoplay: ") + name + " collected");
        return true;
    }
    // The decline shows a second after the pop-up opens; until then the bot waits.
    if (Press(decline, false)) {
        idleFrames = 0;
        engine::Log::Info(std::string("autoplay: ") + name + (collect ? " declined" : " closed"));
    }
    return true;
}

// The consent flow of a first start, answered as most players answer it: its big button,
// which accepts. The flow waits for the ad network first; until then there is nothing to tap.
bool AutoPlay::AnswerConsent() {
    engine::Scene* scene = eng.scenes().current();
    GDPR* flow = scene ? scene->FindFirst<GDPR>() : nullptr;
    if (!flow) return false;
    engine::ui::Button* accept = flow->shown() == GDPR::Panel::Opener        ? flow->awesomeButtonOne
                                 : flow->shown() == GDPR::Panel::Explanation ? flow->awesomeButtonTwo
                                                                             : nullptr;
    // The pause is counted only while a panel with a button is up. The method still returns true
    // without one, so nothing else is tapped while the consent flow is in the scene; the stall
    // limit in Poll keeps running meanwhile.
    if (accept && ++sinceAttempt >= retryGap) {
        sinceAttempt = 0;
        if (Press(accept, false)) {
            idleFrames = 0;
            engine::Log::Info("autoplay: consent accepted");
        }
    }
    return true;
}

bool AutoPlay::AnswerPopups() {
    engine::Scene* scene = eng.scenes().current();
    if (!scene) return false;
    // The consent flow goes first, and then only the first pop-up found showing is answered;
    // others wait for a later frame.
    if (AnswerConsent()) return true;
    if (auto* day = scene->FindFirst<DayCompletedView>(); day && day->Showing())
        return Answer(Popup::TipJar, day->collectBtn, day->cancelBtn);
    if (auto* offer = scene->FindFirst<SpecialOfferView>(); offer && offer->Showing())
        return Answer(Popup::Offer, offer->collectBtn, offer->cancelBtn);
    if (auto* gift = scene->FindFirst<GiftBoxView>(); gift && gift->Showing()) {
        // Once the reward is displayed there is nothing left to collect, so null is passed and
        // Answer can only close the window.
        if (gift->rewardBg && gift->rewardBg->activeInHierarchy())
            return Answer(Popup::GiftBox, nullptr, gift->closeBtn);
        return Answer(Popup::GiftBox, gift->collectBtn, gift->cancelBtn);
    }
    if (auto* vip = scene->FindFirst<VIPView>(); vip && vip->Showing())
        return Answer(Popup::Vip, vip->collectBtn, vip->cancelBtn);
    // Reached only with no pop-up showing, so the next one starts with its full number of collect
    // tries.
    collectTries = 0;
    return false;
}

engine::ScriptRunner::Status AutoPlay::Poll() {
    // A tap under way takes the whole frame. It also comes before the level check, so the tap that
    // ends the last level is completed and counted first.
    if (tap) return FinishTap();
    // A level count of 0 or less never ends the run here.
    if (levels > 0 && played >= levels) return Status::Done();
    if (WatchOfferAd()) return Status::Continue();
    // Reached when there is no offer ad to watch; an ad that opens after this is left to CloseAd.
    watchingOffer = false;
    // An ad is not closed while AutoDraw waits for the eraser, because AutoDraw takes that ad to
    // its reward itself.
    if ((!drawing || !drawing->WatchingForAd()) && CloseAd()) return Status::Continue();
    if (drawing) {
        // While a drawing runs, the stall count below is not reached; AutoDraw's own time limit
        // applies instead. Its failure is passed on unchanged and ends the run.
        Status status = drawing->Poll();
        if (status.kind == Status::Kind::Continue) return status;
        drawing.reset();
        if (status.kind == Status::Kind::Fail) return status;
        idleFrames = 0;
        return Status::Continue();
    }
    engine::Scene* scene = eng.scenes().current();
    DrawViewController* screen = scene ? scene->FindFirst<DrawViewController>() : nullptr;
    if (screen && screen->drawView && screen->drawView->bg &&
        screen->drawView->bg->activeInHierarchy()) {
        // A fresh bot for each drawing starts with clean steps and counters. Its first Poll comes
        // on the next frame.
        drawing = std::make_unique<AutoDraw>(eng, skill);
        drawing->send = send;
        return Status::Continue();
    }
    // With no pop-up in the way, the other buttons are tried every 20 frames. Results come before
    // the shop and the shop before the start button, and the first tap that starts ends the
    // search.
    if (!AnswerPopups() && ++sinceAttempt >= retryGap) {
        sinceAttempt = 0;
        if (PressOnResults() || Shop() || PressStart()) idleFrames = 0;
    }
    // Counts frames since the last progress, with the limit in seconds: a limit of 60 would allow
    // 3600 frames.
    if (++idleFrames > static_cast<int>(stallLimit * 60))
        return Status::Fail(
            "autoplay: nothing moved on for " + std::to_string(stallLimit) + " s after " +
            std::to_string(played) + " levels" +
            (blockedBy.empty() ? "" : "; the last press was blocked: " + blockedBy));
    return Status::Continue();
}

void AutoPlay::Register(engine::ScriptRunner& runner) {
    engine::ScriptRunner::Command play;
    play.minArgs = 1;
    play.maxArgs = 3;
    play.usage = "autoplay N [skill] [decline=tipjar,giftbox,offer,vip]";
    play.validate = [](const std::vector<std::string>& args) -> std::optional<std::string> {
        char* end = nullptr;
        // The end pointer must reach the end of the text, so "3x" is refused, and "0" fails the
        // lower bound.
        long n = std::strtol(args[0].c_str(), &end, 10);
        if (args[0].empty() || *end != '\0' || n < 1)
            return "the number of levels must be a whole number of at least 1, not '" + args[0] +
                   "'";
        if (args.size() > 2) {
            // With null as the target the list is only checked, so a misspelt pop-up is reported
            // before a bot exists.
            if (auto error = ParseDeclines(args[2], nullptr)) return error;
        } else if (args.size() == 2 && args[1].rfind("decline=", 0) == 0) {
            return ParseDeclines(args[1], nullptr);
        }
        if (args.size() > 1 && args[1].rfind("decline=", 0) != 0)
            return AutoDraw::CheckSkill(args[1]);
        return std::nullopt;
    };
    play.start = [](engine::ScriptRunner& r, const std::vector<std::string>& args) {
        int n = static_cast<int>(std::strtol(args[0].c_str(), nullptr, 10));
        float skill = 1.0f;
        std::string declines;
        for (size_t i = 1; i < args.size(); ++i) {
            // Words are told apart by their prefix, so the decline list may follow the level count
            // directly, with the skill left at 1.
            if (args[i].rfind("decline=", 0) == 0)
                declines = args[i];
            else
                skill = std::strtof(args[i].c_str(), nullptr);
        }
        auto bot = std::make_shared<AutoPlay>(r.engine(), n, skill);
        bot->send = [&r](const engine::InputEvent& e) { r.Send(e); };
        if (!declines.empty()) ParseDeclines(declines, bot.get());
        return engine::ScriptRunner::Task([bot] { return bot->Poll(); });
    };
    runner.AddCommand("autoplay", std::move(play));
}

// Used both to check a list and to apply it: into may be null, and then nothing is stored.
std::optional<std::string> AutoPlay::ParseDeclines(const std::string& option, AutoPlay* into) {
    const std::string prefix = "decline=";
    if (option.rfind(prefix, 0) != 0)
        return "expected decline=POPUP,... with tipjar, giftbox, offer or vip, not '" + option + "'";
    std::string list = option.substr(prefix.size());
    size_t start = 0;
    // The limit is inclusive so that an empty last word is still looked at. "vip" has length 3, so
    // start becomes 4 and the loop ends; "vip," has length 4, so start 4 yields an empty word,
    // which is refused as unknown.
    while (start <= list.size()) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        const std::string word = list.substr(start, end - start);
        int found = -1;
        // The bound must equal the number of entries in popupNames.
        for (int i = 0; i < 4; ++i)
            if (word == popupNames[i]) found = i;
        if (found < 0)
            return "unknown pop-up '" + word + "' in '" + option +
                   "': expected tipjar, giftbox, offer or vip";
        if (into) into->Decline(static_cast<Popup>(found));
        start = end + 1;
    }
    return std::nullopt;
}

// Runs the bot without a script runner, as a frame service. The send sink stays unset, and the bot
// plays with full skill.
void AutoPlay::StartDemo(engine::Engine& engine, int levels) {
    auto bot = std::make_shared<AutoPlay>(engine, levels, 1.0f);
    auto finished = std::make_shared<bool>(false);
    // The service keeps the bot and the flag alive through shared pointers but holds the engine by
    // reference. It stays registered after the run, so the flag is what stops further polling.
    engine.AddFrameService([bot, finished, &engine](double) {
        if (*finished) return;
        // Consent is the player's to give: the bot starts once the studio is open.
        engine::Scene* scene = engine.scenes().current();
        // In other scenes the bot is not polled at all, so that time does not count towards its
        // stall limit.
        if (!scene || scene->name() != "Game") return;
        engine::ScriptRunner::Status status = bot->Poll();
        if (status.kind == engine::ScriptRunner::Status::Kind::Continue) return;
        *finished = true;
        if (status.kind == engine::ScriptRunner::Status::Kind::Fail)
            engine::Log::Error("demo: " + status.reason);
        else
            engine::Log::Info("demo: " + std::to_string(bot->LevelsPlayed()) + " levels played");
    });
}

}  // namespace bot
