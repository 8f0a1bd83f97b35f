#pragma once
// The runner command `autodraw [skill]`: plays the drawing screen that is showing as a player
// would, through the engine's input and the screen's own buttons (tapped as a finger taps them:
// a covered or disabled button fails the command, naming what blocked it), and ends by accepting
// "FINISH?". Skill 0..1 (default 1) makes the hand worse; the plan draws from the engine's
// seeded random, so a seed replays the same drawing.
//
// On the two tutorial levels it first does what the new player is told: the highlighted
// medium needle, then a tap on the canvas's cancel area; or the large needle, then holding
// still until one second of filling has passed. Should that fill have reached the bare skin
// around the tattoo, the bot watches the eraser's sample ad and erases what lies outside the
// tattoo (the mask keeps an eraser stroke begun off it from touching the tattoo). Then, for
// every pass of the plan, it opens the colour panel, picks the ink, picks the needle, and lets
// a GunPilot move the finger.
//
// Poll() is called once before each frame; it queues that frame's input and says whether the
// command is done or has failed, and why.
#include <memory>
#include <optional>
#include <string>

#include "engine/runner/FingerTap.h"
#include "engine/runner/ScriptRunner.h"
#include "game/bot/GunPilot.h"
#include "game/bot/StrokePlanner.h"

namespace engine {
class Component;
class Engine;
class Scene;
}  // namespace engine
class DrawViewController;

namespace bot {

class AutoDraw {
public:
    AutoDraw(engine::Engine& engine, float skill);
    ~AutoDraw();

    engine::ScriptRunner::Status Poll();
    // The bot is waiting for the eraser's rewarded ad, which it watches to the end itself.
    bool WatchingForAd() const { return step == Step::Eraser; }

    // Seconds of game the command may take before it gives up.
    float timeLimit = 900;
    // Does only what the lessons' hints say, as a new player who reads nothing else: the
    // highlighted needle, a tap on the skin, tracing the lines with the ink and needle it was
    // given, or holding the fill lesson's ring until the fill has stopped spreading; then it
    // accepts "FINISH?". It opens no panel, changes no tool and watches no ad.
    bool hintsOnly = false;
    // Where the bot's taps go (the runner's pointer, so what covers the game takes them);
    // unset, straight into the engine's input.
    engine::FingerTap::InputSink send;

    // Adds `autodraw [skill] [hints]` and `autoplay N [skill]` to the runner.
    static void Register(engine::ScriptRunner& runner);
    // The skill argument, or the reason it is malformed.
    static std::optional<std::string> CheckSkill(const std::string& text);

private:
    enum class Step {
        FindScreen,
        FirstTutorial,
        FillTutorial,
        FillHold,
        Eraser,
        Erase,
        Plan,
        Tools,
        Draw,
        Finish,
        Accept,
        Leave,
    };
    using Status = engine::ScriptRunner::Status;

    DrawViewController* Controller() const;
    bool ScreenShowing(const DrawViewController& controller) const;
    Status FindScreen();
    Status Tutorials(DrawViewController& controller);
    Status FillHold();
    engine::Vec2 RingOnScreen() const;
    Status Eraser(DrawViewController& controller);
    Status Erase();
    Status MakePlan(DrawViewController& controller);
    Status Tools(DrawViewController& controller);
    Status Draw();
    Status Finish(DrawViewController& controller);
    CanvasMapping Mapping() const;
    void Send(const PointerAction& action);
    std::optional<std::string> Press(engine::Component* button, const char* what);

    engine::Engine& eng;
    float skill = 1;
    Step step = Step::FindScreen;
    int frames = 0;
    int stepFrames = 0;
    int tool = 0;
    // The fill tutorial has flooded the skin around its tattoo.
    bool flooded = false;
    StrokePlan plan;
    size_t pass = 0;
    GunPilot pilot;
    // The button being tapped, over the frames a finger's tap takes.
    std::unique_ptr<engine::FingerTap> tap;
    std::string tapping;
    // Why the last press of the erase tool did not go through.
    std::string eraserBlocked;
};

}  // namespace bot
