#pragma once
// The game on the desktop: a window showing the engine's current scene, SDL's input pumped
// into the engine, sound on the sound card, haptics on a game controller, the clipboard and
// browser through SDL. The frame loop lives here; the program decides what to play.
//
// One frame: SDL events -> this frame's input (the live input, or a replay's) -> recorded,
// if recording -> taps on ad overlays taken out (see engine/sdk/AdCard.h) -> PlayFrame (input, then
// Engine::Step) -> drawn with the overlays -> presented (vsync'd).
#include <functional>
#include <string>

namespace engine {
class Engine;
class RecordingWriter;
struct Recording;
}  // namespace engine

namespace frontend {

struct DesktopOptions {
    std::string title = "Vellum Row";
    // Stop after this many frames; 0 runs until the window closes or the game quits.
    int maxFrames = 0;
    // Every frame's input and step go here.
    engine::RecordingWriter* record = nullptr;
    // Plays these frames instead of the live input (which only closes the window); the
    // session ends with them.
    const engine::Recording* replay = nullptr;
    // Called once the window, sound and input are up, just before the first frame (where a
    // trace starts, so that setting up the window leaves nothing in it).
    std::function<void()> beforeFirstFrame;
    // Called after each frame was drawn, with the number of frames run so far and the frame's
    // work in seconds: its input, step, drawing and presenting, without the wait for the
    // screen's pace.
    std::function<void(int frames, double seconds)> afterFrame;
    // The frame's work ends only once the graphics driver has drawn it (Window::Finish), so
    // the seconds given to afterFrame hold the drawing on every renderer (benchmarks).
    bool finishFrames = false;
    // When set, called in place of playing the live input: it plays the frame itself (a
    // scenario script, a frame at a time) and returns true, or returns false when it is
    // through, and the live input plays from then on.
    std::function<bool()> scripted;
    // Called once when a browser session ends (the game quit).
    std::function<void()> ended;
};

// Needs the engine set up (scenes, services); replaces its platform with SDL's and its audio
// backend with the sound card for the session, and gives them back silent at the end.
// Returns the frames run, or -1 with one line in error when there is no display.
int RunDesktop(engine::Engine& engine, const DesktopOptions& options, std::string& error);

#ifdef __EMSCRIPTEN__
// The same session in a browser page, in steps. OpenInBrowser opens the canvas's window before
// the engine is set up, while the page still reads the browser's storage (nothing, with one
// line in error, when the page has no canvas to draw in). WarmUpInBrowser has the browser's GPU
// process start on a first draw (Window::WarmUp), to be called just before the engine's set-up
// in the same task: drawn there, the browser does not wait for it before the first frame.
// StartInBrowser, once the engine is set up, draws the first frame and hands the frame loop to
// the browser (one frame per animation frame), then returns at once.
struct DesktopLoop;
DesktopLoop* OpenInBrowser(engine::Engine& engine, std::string& error);
void WarmUpInBrowser(DesktopLoop& loop);
void StartInBrowser(DesktopLoop& loop, const DesktopOptions& options);
#endif

}  // namespace frontend
