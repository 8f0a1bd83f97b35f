/*
 * Plays the drawing screen as a state machine that is polled once per frame. Poll first lets a
 * running button tap finish, then hands the frame to the method of the current step, which may
 * queue input, start another tap or move on to a later step. A normal run goes from the tutorials,
 * with an eraser detour after a fill lesson, to a stroke plan whose passes alternate between Tools
 * and Draw, and ends at the finish dialog. The steps share stepFrames, which they reset to time
 * their gaps and timeouts, and pilot, which turns planned strokes into pointer actions.
 */
#include "game/bot/AutoDraw.h"

// Sections: finding the screen; tutorials; the eraser; the plan and the tools; drawing;
// finishing; the runner commands.
#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/input/Input.h"
#include "engine/runner/FingerTap.h"
#include "engine/sdk/AdMediation.h"
#include "engine/ui/Button.h"
#include "game/bot/AutoPlay.h"
#include "game/drawing/BrushSettingView.h"
#include "game/drawing/DrawView.h"
#include "game/drawing/DrawViewController.h"
#include "game/drawing/Drawable.h"
#include "game/drawing/FinishView.h"
#include "game/drawing/PointerListener.h"

namespace bot {

using engine::Vec2;
using engine::Vec3;
using Status = engine::ScriptRunner::Status;

namespace {

// Frames between two presses of the screen's buttons, so each press's effects have settled.
constexpr int pressGap = 3;

bool Showing(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

// Turns a needle width into its position in the width panel's button list. The largest threshold
// is tested first, because a large width would pass the medium test too.
int WidthItem(int width) {
    if (width >= DrawViewController::PenWidthLarge) return 2;
    if (width >= DrawViewController::PenWidthMedium) return 1;
    return 0;
}

// Looked up anew at each use instead of being kept, so a canvas that goes away between frames
// shows up as null, which the drawing steps report as a failure.
const Penwork::CanvasDriver* Driver() {
    Penwork::Drawable* canvas = Penwork::Drawable::Instance;
    return canvas ? canvas->frameDriver() : nullptr;
}

}  // namespace

AutoDraw::AutoDraw(engine::Engine& engine, float skill) : eng(engine), skill(skill) {}

AutoDraw::~AutoDraw() = default;

// Starts a finger's tap on the button; the reason when a finger could not press it.
std::optional<std::string> AutoDraw::Press(engine::Component* button, const char* what) {
    // An empty result means only that the tap has started. Poll carries it through the following
    // frames and reports a failure later, using the name kept in tapping.
    if (!button) return std::string("the drawing screen has no ") + what;
    auto next = std::make_unique<engine::FingerTap>(eng, button->gameObject(), send);
    if (!next->blocked().empty())
        return std::string("cannot press the ") + what + ": " + next->blocked();
    tap = std::move(next);
    tapping = what;
    return std::nullopt;
}

// --- Finding the screen ---------------------------------------------------------------------

DrawViewController* AutoDraw::Controller() const {
    // Searches the current scene on every call, so no controller pointer is held across a scene
    // change.
    engine::Scene* scene = eng.scenes().current();
    return scene ? scene->FindFirst<DrawViewController>() : nullptr;
}

bool AutoDraw::ScreenShowing(const DrawViewController& controller) const {
    // The view, the canvas and its frame driver must all be there. Leave uses the same test to see
    // that the screen has gone, so losing one of them is enough to count as closed.
    Penwork::Drawable* canvas = Penwork::Drawable::Instance;
    return controller.drawView && Showing(controller.drawView->bg) && canvas &&
           canvas->gameObject().activeInHierarchy() && canvas->frameDriver();
}

Status AutoDraw::Poll() {
    // The limit is in seconds and the count in frames, at 60 to the second: the default 900 allows
    // 54000 frames. Frames spent on taps count as well.
    if (++frames > static_cast<int>(timeLimit * 60))
        return Status::Fail("autodraw gave up: the level took longer than its time limit");
    // While a finger is on a button no step runs and stepFrames stands still, so the gaps and
    // timeouts below are measured from the end of the tap. On the frame the tap succeeds, the step
    // runs at once with stepFrames at 1.
    if (tap) {
        Status pressed = tap->Poll();
        if (pressed.kind == Status::Kind::Continue) return pressed;
        tap.reset();
        if (pressed.kind == Status::Kind::Fail)
            return Status::Fail("autodraw: cannot press the " + tapping + ": " + pressed.reason);
    }
    ++stepFrames;
    DrawViewController* controller = Controller();
    // The search for the screen copes with having no controller; the later steps take it by
    // reference, so they run only after the check below.
    if (step == Step::FindScreen) return FindScreen();
    if (!controller) return Status::Fail("autodraw: the drawing screen is gone");
    switch (step) {
        case Step::FirstTutorial:
        case Step::FillTutorial:
            return Tutorials(*controller);
        case Step::FillHold:
            return FillHold();
        case Step::Eraser:
            return Eraser(*controller);
        case Step::Erase:
            return Erase();
        case Step::Plan:
            return MakePlan(*controller);
        case Step::Tools:
            return Tools(*controller);
        case Step::Draw:
            return Draw();
        case Step::Finish:
        case Step::Accept:
        case Step::Leave:
            return Finish(*controller);
        case Step::FindScreen:
            break;
    }
    return Status::Continue();
}

Status AutoDraw::FindScreen() {
    DrawViewController* controller = Controller();
    if (controller && ScreenShowing(*controller)) {
        step = Step::FirstTutorial;
        stepFrames = 0;
        return Status::Continue();
    }
    // 1800 frames, or 30 seconds at 60 frames a second.
    if (stepFrames > 30 * 60) return Status::Fail("autodraw: the drawing screen is not showing");
    return Status::Continue();
}

// --- Tutorials ------------------------------------------------------------------------------

Status AutoDraw::Tutorials(DrawViewController& controller) {
    // Serves both tutorial steps. Each visit looks at what the screen highlights and answers one
    // thing, and after a press the step stays the same, so the next visit finds whatever the
    // tutorial shows next. Only when nothing is highlighted does it move on to the hold, the
    // eraser, the plan or the finish.
    if (stepFrames < pressGap) return Status::Continue();
    DrawView& view = *controller.drawView;
    const Penwork::CanvasDriver* driver = Driver();
    std::optional<std::string> failed;
    if (Showing(view.ob1ButtonHighlight)) {
        failed = Press(view.obMediumSize, "highlighted medium needle");
    } else if (Showing(view.drawOB)) {
        failed = Press(view.cancelBtn, "cancel area");
    } else if (Showing(view.ob2ButtonHighlight)) {
        failed = Press(view.obFillSize, "highlighted large needle");
    } else if (driver && driver->fillTutorial && !driver->releaseOB) {
        // The reset of stepFrames below matters here: FillHold then sees 1 on its first call,
        // which is its cue to put the finger down.
        step = Step::FillHold;
    } else if (hintsOnly && flooded) {
        // The fill lesson says nothing beyond the hold.
        step = Step::Finish;
    } else {
        // Only FillHold sets flooded, so a level without the fill lesson goes straight to the
        // plan.
        step = flooded ? Step::Eraser : Step::Plan;
    }
    stepFrames = 0;
    if (failed) return Status::Fail("autodraw: " + *failed);
    return Status::Continue();
}

// The fill tutorial pins the gun at the screen's centre: hold still anywhere in the band
// until one second of filling has passed, then lift.
Status AutoDraw::FillHold() {
    const Penwork::CanvasDriver* driver = Driver();
    if (!driver) return Status::Fail("autodraw: the canvas is gone");
    const Vec2 screen = eng.platform().screenSize;
    // Poll raises stepFrames before it calls the step, so 1 marks the first call and the pointer
    // goes down exactly once. The later calls only watch the canvas and leave the finger where it
    // is.
    if (stepFrames == 1) {
        eng.input().QueuePointerDown(hintsOnly ? RingOnScreen() : Vec2{screen.x * 0.5f,
                                                                        screen.y * 0.6f});
    } else if (hintsOnly) {
        // The hint: hold until the heart is full, which a player sees as the fill no longer
        // spreading.
        const Penwork::Canvas* canvas = Penwork::Drawable::Instance->canvas();
        // The canvas must also report the finger as held, so a fill that has not begun is not
        // mistaken for one that has ended.
        if (driver->mouse_held_down && canvas && canvas->FloodFillEnded()) {
            eng.input().QueuePointerUp();
            flooded = true;
            // Back to the tutorial step instead of straight on, so highlights still on the screen
            // are answered first; flooded then steers it past the hold.
            step = Step::FillTutorial;
            stepFrames = 0;
        } else if (stepFrames > 10 * 60) {
            return Status::Fail("autodraw: holding the ring, the fill never stopped spreading");
        }
    } else if (driver->mouse_held_down && driver->fill.fillingCounter >= 1.0f) {
        // Lift at once: the fill keeps spreading while the finger stays, and on this level
        // it spreads over the bare skin around the tattoo too.
        eng.input().QueuePointerUp();
        flooded = true;
        step = Step::FillTutorial;
        stepFrames = 0;
    } else if (stepFrames > 10 * 60) {
        return Status::Fail("autodraw: the fill tutorial never filled for a second");
    }
    return Status::Continue();
}

// Where the fill lesson's ring shows, in screen pixels; the screen's centre without one.
Vec2 AutoDraw::RingOnScreen() const {
    const Vec2 screen = eng.platform().screenSize;
    DrawViewController* controller = Controller();
    engine::GameObject* ring = controller && controller->drawView ? controller->drawView->fillOB
                                                                  : nullptr;
    Penwork::Drawable* canvas = Penwork::Drawable::Instance;
    engine::Camera* camera = nullptr;
    // The canvas's own UI camera comes first, and the main camera of its scene stands in when it
    // has none.
    if (canvas)
        camera = canvas->uiCamera ? canvas->uiCamera
                                  : engine::Camera::Main(canvas->gameObject().scene());
    if (!ring || !camera) return {screen.x * 0.5f, screen.y * 0.5f};
    Vec3 at = camera->WorldToScreenPoint(ring->transform.position());
    return {at.x, at.y};
}

// --- The eraser ---------------------------------------------------------------------------

// Presses the erase tool's button until its sample ad shows, watches the ad to its reward,
// and waits for the eraser to be selected. When no ad shows after a few presses, the flood
// simply stays.
Status AutoDraw::Eraser(DrawViewController& controller) {
    // Comes before the other checks, so while the ad is up the bot neither presses the button
    // again nor gives up.
    if (auto* ads = eng.Find<engine::AdMediation>(); ads && ads->Showing()) {
        ads->FinishShowingAd();
        return Status::Continue();
    }
    // A nearly transparent pen colour is the sign that the eraser is selected.
    if (Penwork::Drawable::Pen_Colour.a < 0.5f) {
        std::shared_ptr<engine::Sprite> sprite = controller.data.tattoo.Load();
        const Penwork::Canvas* canvas = Penwork::Drawable::Instance->canvas();
        if (!sprite || !sprite->texture || !canvas)
            return Status::Fail("autodraw: no drawing to erase");
        std::vector<engine::Color32> reference = sprite->texture->GetPixels32();
        const std::vector<engine::Color32>& drawn = canvas->layer1().pixels;
        // Marks what to erase: pixels that are almost opaque on the canvas but mostly transparent
        // in the tattoo picture. Drawn alpha 255 over reference alpha 0 gives 1, while 255 over
        // 255 gives 0 and keeps the tattoo's own ink. Pixels beyond the shorter of the two arrays
        // stay 0.
        std::vector<uint8_t> flood(drawn.size(), 0);
        for (size_t i = 0; i < drawn.size() && i < reference.size(); ++i)
            flood[i] = drawn[i].a > 229 && reference[i].a < 128 ? 1 : 0;
        // The colour -1 is no palette index, as the pen already erases. The strokes are laid out
        // for the needle in use now, since no tool is changed before they start.
        PlanPass erase{-1, Penwork::Drawable::Pen_Width, {}};
        erase.strokes =
            StrokePlanner{}.Cover(flood, canvas->Width(), canvas->Height(), erase.width);
        pilot.Start(erase, Mapping());
        step = Step::Erase;
        stepFrames = 0;
        return Status::Continue();
    }
    // The presses fall on stepFrames 30, 90, 150 and 210, and at 241 the bot gives up and draws
    // over the flood. Going without the eraser is logged but does not fail the command.
    if (stepFrames > 4 * 60) {
        engine::Log::Info("autodraw: no eraser to be had; the fill tutorial's flood stays" +
                          (eraserBlocked.empty() ? std::string() : " (" + eraserBlocked + ")"));
        step = Step::Plan;
        stepFrames = 0;
    } else if (stepFrames % 60 == 30) {
        // The button may not be offered; a press it does not take is no failure here.
        if (auto blocked = Press(controller.drawView->watchAdForErase, "erase tool"))
            eraserBlocked = *blocked;
    }
    return Status::Continue();
}

Status AutoDraw::Erase() {
    const Penwork::CanvasDriver* driver = Driver();
    if (!driver) return Status::Fail("autodraw: the canvas is gone");
    if (!pilot.Done()) {
        // The pilot chooses each action from where the gun really is and whether it drew, so it
        // has to be asked once per frame with fresh values.
        Send(pilot.Next(driver->gun, driver->drew));
        stepFrames = 0;
        return Status::Continue();
    }
    // The last action leaves stepFrames at 0, so the first idle frame reads 1 and waits and the
    // second reads 2 and goes on. That leaves one frame without input before planning starts.
    if (stepFrames >= 2) {
        step = Step::Plan;
        stepFrames = 0;
    }
    return Status::Continue();
}

// --- The plan and the tools -----------------------------------------------------------------

Status AutoDraw::MakePlan(DrawViewController& controller) {
    // The plan is made from the tattoo picture alone, not from what is already on the canvas.
    // Skill and the engine's random generator shape the strokes, so drawing other random numbers
    // before this point changes the result.
    std::shared_ptr<engine::Sprite> sprite = controller.data.tattoo.Load();
    if (!sprite || !sprite->texture)
        return Status::Fail("autodraw: the tattoo '" + controller.data.tattoo.Name() +
                            "' has no picture to draw from");
    Penwork::PixelLayer reference(sprite->texture->width(), sprite->texture->height());
    reference.pixels = sprite->texture->GetPixels32();
    plan = StrokePlanner{}.Plan(reference, skill, eng.random());
    pass = 0;
    tool = 0;
    stepFrames = 0;
    // An empty plan must skip Tools, which reads plan.passes[pass] without a check. Draw and the
    // hints branch of Tools keep the same rule by comparing the raised pass with the number of
    // passes.
    step = plan.passes.empty() ? Step::Finish : Step::Tools;
    return Status::Continue();
}

Status AutoDraw::Tools(DrawViewController& controller) {
    if (stepFrames < pressGap) return Status::Continue();
    // Reset on every visit, so successive tool presses stay at least pressGap frames apart.
    stepFrames = 0;
    const PlanPass& next = plan.passes[pass];
    if (hintsOnly) {
        // The lesson gave an ink and a needle and said to trace: a tattoo that needs another
        // ink is not one its hints can teach.
        bool ink = next.colour >= 0 &&
                   next.colour < static_cast<int>(DrawViewController::palette.size()) &&
                   Penwork::Drawable::Pen_Colour.To32() ==
                       DrawViewController::palette[static_cast<size_t>(next.colour)].colour;
        if (!ink)
            return Status::Fail("autodraw: the tattoo needs ink " + std::to_string(next.colour) +
                                " with needle " + std::to_string(next.width) +
                                ", but the hints give no other ink");
        // Only the passes the given needle draws: finer work is not what the lesson shows.
        if (Penwork::Drawable::Pen_Width != next.width) {
            // Skips this pass and looks at the next one after another gap. With three passes,
            // skipping pass 1 leads to pass 2, and skipping pass 2 makes pass 3, which ends the
            // drawing.
            step = ++pass < plan.passes.size() ? Step::Tools : Step::Finish;
            return Status::Continue();
        }
        pilot.Start(next, Mapping());
        step = Step::Draw;
        return Status::Continue();
    }
    std::optional<std::string> failed;
    // One stage per visit: 0 opens the colour panel, 1 picks the ink, 2 picks the needle, and 3
    // checks the needle and starts the pilot. The counter moves on before the stage runs, so each
    // press is made once per pass and a blocked one fails the command instead of being retried.
    switch (tool++) {
        case 0:
            // The colour button toggles its panel: press it only while the panel is closed.
            if (controller.brushColorView && !Showing(controller.brushColorView->bg))
                failed = Press(controller.drawView->brushColor, "colour button");
            break;
        case 1: {
            const auto& items = controller.brushColorView->btns;
            if (next.colour >= static_cast<int>(items.size()))
                return Status::Fail("autodraw: no ink item");
            failed = Press(items[static_cast<size_t>(next.colour)].btn, "ink item");
            break;
        }
        case 2: {
            const auto& items = controller.brushWidthView->btns;
            // The planned width becomes a list position, so the order of the width buttons must be
            // small, medium, large.
            int item = WidthItem(next.width);
            if (item >= static_cast<int>(items.size()))
                return Status::Fail("autodraw: no needle item");
            failed = Press(items[static_cast<size_t>(item)].btn, "needle item");
            break;
        }
        // A finished tap shows only that the button was pressed, so the pen itself is asked
        // whether the needle changed. Strokes planned for one width would cover the wrong area
        // with another.
        default:
            if (Penwork::Drawable::Pen_Width != next.width)
                return Status::Fail("autodraw: the needle did not change to " +
                                    std::to_string(next.width));
            pilot.Start(next, Mapping());
            step = Step::Draw;
            // The next pass starts again from the colour panel.
            tool = 0;
            break;
    }
    if (failed) return Status::Fail("autodraw: " + *failed);
    return Status::Continue();
}

// --- Drawing --------------------------------------------------------------------------------

CanvasMapping AutoDraw::Mapping() const {
    // Needs a live canvas, as Instance is dereferenced without a check. The result describes the
    // canvas and zoom at the time of the call, which is why a new one is made for every pass.
    Penwork::Drawable& canvas = *Penwork::Drawable::Instance;
    Penwork::DrawingScene scene;
    scene.screenSize = eng.platform().screenSize;
    engine::Camera* camera =
        canvas.uiCamera ? canvas.uiCamera : engine::Camera::Main(canvas.gameObject().scene());
    // The skin as the player sees it: the canvas's unzoomed frame, through the skin's zoom.
    const Penwork::SkinZoom zoom = canvas.skinZoom();
    if (camera) {
        // The zoom is copied into the function but the camera is kept as a pointer, so the camera
        // must live as long as the mapping is used.
        scene.worldToScreen = [camera, zoom](Vec3 p) {
            Vec2 w = zoom.ToWorld({p.x, p.y});
            Vec3 s = camera->WorldToScreenPoint({w.x, w.y, p.z});
            return Vec2{s.x, s.y};
        };
    }
    Vec3 at = canvas.transform().position();
    Vec3 scale = canvas.transform().lossyScale();
    // Takes the skin's zoom out of the canvas's frame, because worldToScreen puts it back. A scale
    // of 3 at zoom 2 is stored as 1.5; leaving out the division would apply the zoom twice. The
    // pen offsets below are divided for the same reason.
    scene.canvas.position = zoom.FromWorld({at.x, at.y});
    scene.canvas.scaleX = scale.x / zoom.zoom();
    scene.canvas.scaleY = scale.y / zoom.zoom();
    // The scene's default width stays when there is no sprite or its width is zero.
    auto* own = canvas.GetComponent<engine::SpriteRenderer>();
    if (own && own->sprite && own->sprite->WorldSize().x > 0)
        scene.canvas.spriteWidth = own->sprite->WorldSize().x;
    // A canvas that has no pixels yet is taken to be 512 by 512.
    const Penwork::Canvas* pixels = canvas.canvas();
    return CanvasMapping(scene, Penwork::Drawable::offsetX / zoom.zoom(),
                         Penwork::Drawable::offsetY / zoom.zoom(),
                         pixels ? pixels->Width() : 512, pixels ? pixels->Height() : 512);
}

// Strokes go straight into the engine's input, while button taps go through the send sink that
// Press hands to FingerTap.
void AutoDraw::Send(const PointerAction& action) {
    engine::Input& input = eng.input();
    switch (action.kind) {
        case PointerAction::Kind::Down:
            input.QueuePointerDown(action.position);
            break;
        case PointerAction::Kind::Move:
            input.QueuePointerMove(action.position);
            break;
        case PointerAction::Kind::Up:
            input.QueuePointerUp();
            break;
        case PointerAction::Kind::None:
            break;
    }
}

Status AutoDraw::Draw() {
    const Penwork::CanvasDriver* driver = Driver();
    if (!driver) return Status::Fail("autodraw: the canvas is gone");
    // Works like Erase: each frame with an action resets stepFrames, so the wait below starts once
    // the pilot has finished.
    if (!pilot.Done()) {
        Send(pilot.Next(driver->gun, driver->drew));
        stepFrames = 0;
        return Status::Continue();
    }
    // One frame without a touch commits the last release's dab.
    if (stepFrames < 2) return Status::Continue();
    stepFrames = 0;
    // The next pass goes back through Tools for its own ink and needle; after the last one the
    // drawing is finished.
    step = ++pass < plan.passes.size() ? Step::Tools : Step::Finish;
    return Status::Continue();
}

// --- Finishing ------------------------------------------------------------------------------

Status AutoDraw::Finish(DrawViewController& controller) {
    // Serves Finish, Accept and Leave in turn. The gap applies to each of them, because every
    // change of step sets stepFrames back to 0.
    if (stepFrames < pressGap) return Status::Continue();
    if (step == Step::Finish) {
        if (auto failed = Press(controller.drawView->done, "done button"))
            return Status::Fail("autodraw: " + *failed);
        step = Step::Accept;
        stepFrames = 0;
        return Status::Continue();
    }
    if (step == Step::Accept) {
        // The dialog may take time to open, so its absence is a failure only after 300 frames,
        // about five seconds.
        if (!controller.finishView || !controller.finishView->IsOpen()) {
            if (stepFrames > 5 * 60) return Status::Fail("autodraw: \"FINISH?\" never opened");
            return Status::Continue();
        }
        if (auto failed = Press(controller.finishView->yesBtn, "yes of \"FINISH?\""))
            return Status::Fail("autodraw: " + *failed);
        step = Step::Leave;
        stepFrames = 0;
        return Status::Continue();
    }
    // Success is judged by the drawing screen going away, not by the tap on yes; if it is still up
    // after 600 frames the command fails.
    if (!ScreenShowing(controller)) return Status::Done();
    if (stepFrames > 10 * 60) return Status::Fail("autodraw: the drawing screen stayed open");
    return Status::Continue();
}

// --- The runner commands --------------------------------------------------------------------

std::optional<std::string> AutoDraw::CheckSkill(const std::string& text) {
    // The whole text must be a number: "0.5x" stops at the x and is refused. An empty text needs
    // its own test, since its end is also a zero byte. The range test is written as a negation so
    // that "nan", which fails every comparison, is refused as well.
    char* end = nullptr;
    float value = std::strtof(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !(value >= 0 && value <= 1))
        return "skill must be a number from 0 to 1, not '" + text + "'";
    return std::nullopt;
}

void AutoDraw::Register(engine::ScriptRunner& runner) {
    engine::ScriptRunner::Command draw;
    draw.minArgs = 0;
    draw.maxArgs = 2;
    draw.usage = "autodraw [skill] [hints]";
    // The first word is always read as the skill, so hints needs one before it: "autodraw 1 hints"
    // passes and "autodraw hints" does not.
    draw.validate = [](const std::vector<std::string>& args) -> std::optional<std::string> {
        if (args.size() == 2 && args[1] != "hints")
            return "the second word must be 'hints', not '" + args[1] + "'";
        return args.empty() ? std::nullopt : CheckSkill(args[0]);
    };
    draw.start = [](engine::ScriptRunner& r, const std::vector<std::string>& args) {
        // Converts without checking, relying on validate having accepted the words. Without
        // arguments the skill is 1.
        float skill = args.empty() ? 1.0f : std::strtof(args[0].c_str(), nullptr);
        auto bot = std::make_shared<AutoDraw>(r.engine(), skill);
        bot->hintsOnly = args.size() == 2;
        // Holds the runner by reference, so the runner must outlive the bot. The bot itself is
        // kept alive by the task's shared pointer.
        bot->send = [&r](const engine::InputEvent& e) { r.Send(e); };
        return engine::ScriptRunner::Task([bot] { return bot->Poll(); });
    };
    runner.AddCommand("autodraw", std::move(draw));
    AutoPlay::Register(runner);
}

}  // namespace bot
