#pragma once
// The runner command `autoplay N [skill] [decline=POPUP,...]`, and the window's demo: plays N
// whole levels from wherever the game stands. On the studio floor it presses the start button;
// on the drawing screen it runs an AutoDraw; on the results screen it takes Continue (never the
// star bonus's ad) and then Play, which ends a level; a sample ad that shows is closed, except
// the rewarded ads the bot asked for itself (the eraser's, and the pop-ups'), which it watches
// to the end. Buttons are tapped as a finger taps them; one that is covered or not yet
// interactable is tried again later. It fails when nothing moves on for a minute, naming what
// blocked its last press.
//
// On the studio floor, whenever the shop's badge is lit, it opens the upgrade window, buys
// until the buy button stops taking taps and closes the window, before it calls the next
// customer.
//
// A first start's consent flow is accepted with its big button, as most players do (the
// window's demo leaves consent to the player at the window).
// The pop-ups of the studio are answered as a player would, the one on top first (day end,
// special offer, gift box, VIP offer): the collect button when a rewarded ad is ready,
// otherwise the decline button once it shows; the gift box's reward panel is closed. The
// pop-ups named after decline= (tipjar, giftbox, offer, vip) are always declined.
#include <memory>
#include <optional>
#include <string>

#include "engine/runner/FingerTap.h"
#include "engine/runner/ScriptRunner.h"

namespace engine {
class Engine;
namespace ui {
class Button;
}  // namespace ui
}  // namespace engine

namespace bot {

class AutoDraw;

class AutoPlay {
public:
    // The pop-ups an option can name.
    enum class Popup { TipJar, GiftBox, Offer, Vip };

    // levels 0 plays on without end (the demo).
    AutoPlay(engine::Engine& engine, int levels, float skill);
    ~AutoPlay();

    engine::ScriptRunner::Status Poll();
    int LevelsPlayed() const { return played; }

    // Seconds without a press or a finished drawing before the command gives up.
    float stallLimit = 60;
    // Where the bot's taps go, its drawing bot's too; unset, straight into the engine's input.
    engine::FingerTap::InputSink send;

    // Always decline this pop-up.
    void Decline(Popup popup) { declined[static_cast<int>(popup)] = true; }
    // "decline=vip,tipjar" into the pop-ups it names; an error text for anything else.
    static std::optional<std::string> ParseDeclines(const std::string& option, AutoPlay* into);

    static void Register(engine::ScriptRunner& runner);
    // The window's demo: the bot plays a few levels through a frame service of the engine,
    // queueing each next frame's input after the frame before.
    static void StartDemo(engine::Engine& engine, int levels = 3);

private:
    using Status = engine::ScriptRunner::Status;
    bool CloseAd();
    bool ResultsShowing() const;
    bool PressOnResults();
    bool PressStart();
    // Buys studio upgrades while the shop's badge is lit; true while it has a tap to make.
    bool Shop();
    // Starts a finger's tap on the button, when one could press it now.
    bool Press(engine::ui::Button* button, bool endsLevel);
    Status FinishTap();
    // Answers the pop-up on top, if any; true while one is up.
    bool AnswerPopups();
    // Accepts the consent flow; true while its scene is up.
    bool AnswerConsent();
    bool Answer(Popup popup, engine::ui::Button* collect, engine::ui::Button* decline);
    bool WatchOfferAd();

    engine::Engine& eng;
    int levels = 1;
    float skill = 1;
    int played = 0;
    int idleFrames = 0;
    int sinceAttempt = 0;
    int adFrames = 0;
    bool declined[4] = {false, false, false, false};
    // A pop-up's rewarded ad was asked for; the bot watches it to its reward.
    bool watchingOffer = false;
    // Collect presses on the pop-up now up that brought no ad; after a few, it declines.
    int collectTries = 0;
    std::unique_ptr<AutoDraw> drawing;
    // The tap in progress, and whether it is the Play that ends a level.
    std::unique_ptr<engine::FingerTap> tap;
    bool tapEndsLevel = false;
    // What kept the last press from reaching its button.
    std::string blockedBy;
};

}  // namespace bot
