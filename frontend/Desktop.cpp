#include "frontend/Desktop.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <optional>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Platform.h"
#include "engine/core/SceneManager.h"
#include "engine/core/VariableStepClock.h"
#include "engine/sdk/Haptics.h"
#include "frontend/AdOverlay.h"
#include "frontend/ControllerRumble.h"
#include "frontend/InputPump.h"
#include "engine/input/Recording.h"
#include "engine/runner/InputPlayback.h"
#include "engine/sdk/AdCard.h"
#include "frontend/SdlAudioBackend.h"
#include "frontend/SdlPlatform.h"
#include "frontend/Window.h"

namespace frontend {

namespace {

// SDL's video for the length of a session. SDL falls back to drivers that show nothing
// (offscreen, dummy) when there is no display; those count only when asked for by name.
struct VideoSession {
    bool up = false;
    explicit VideoSession(std::string& error) {
#ifdef __linux__
        // Probing for a display that is not there makes the libraries underneath print their
        // own complaints; with nothing named, there is nothing to probe.
        if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
            !SDL_getenv("SDL_VIDEODRIVER")) {
            error = "neither DISPLAY nor WAYLAND_DISPLAY is set";
            return;
        }
#endif
        up = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
        if (!up) {
            error = SDL_GetError();
            return;
        }
        std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        const char* asked = SDL_getenv("SDL_VIDEODRIVER");
        if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
            error = "SDL found only its " + driver + " video driver";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            up = false;
        }
    }
    ~VideoSession() {
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

// Hands the engine SDL's services and takes them back, so the engine outlives the session.
struct Services {
    engine::Engine& engine;
    ControllerRumble rumble;

    explicit Services(engine::Engine& e) : engine(e) {
        auto platform = std::make_unique<SdlPlatform>();
        const engine::Platform& old = engine.platform();
        platform->screenSize = old.screenSize;
        platform->safeArea = old.safeArea;
        platform->safeAreaInsets = old.safeAreaInsets;
        platform->SetClipboard(old.GetClipboard());
        engine.SetPlatform(std::move(platform));
#ifndef __EMSCRIPTEN__
        AttachSound();
        AttachRumble();
#endif
    }
    // The sound card. A browser opens its audio as the second frame begins (DesktopLoop::Frame):
    // opening it costs tens of milliseconds, and its sound waits for the first touch anyway.
    // Until then the engine's voices play on its silent backend, in time.
    void AttachSound() {
        if (auto* audio = engine.Find<engine::AudioEngine>()) AttachAudioDevice(*audio);
    }
    // Haptics on a game controller. A browser starts them as the second frame begins too: its
    // first look at the gamepads, in that frame's events, costs milliseconds.
    void AttachRumble() {
        if (auto* haptics = engine.Find<engine::Haptics>()) {
            rumble.Start();
            haptics->player = [this](engine::HapticPattern p) { rumble.Play(p); };
        }
    }
    ~Services() {
        if (auto* haptics = engine.Find<engine::Haptics>()) haptics->player = nullptr;
        if (auto* audio = engine.Find<engine::AudioEngine>())
            audio->SetBackend(
                std::make_unique<engine::SilentBackend>(audio->backend().SampleRate()));
    }
};

#ifndef __EMSCRIPTEN__
void PaceTo(Uint64 frameStart, double seconds) {
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < seconds) SDL_Delay(static_cast<Uint32>((seconds - spent) * 1000));
}
#endif

bool Finished(engine::Engine& engine) {
    return engine.quitRequested || engine.platform().quitRequested;
}

}  // namespace

// Everything a session holds between frames, so the frame loop can be the program's (the
// desktop) or the browser's (one Frame per animation frame).
struct DesktopLoop {
    engine::Engine& engine;
    DesktopOptions options;
    std::string why;
    VideoSession video{why};
    std::optional<Window> window;
    std::optional<Services> services;
    InputPump pump;
    engine::VariableStepClock clock;
    engine::InputFilter adTaps = engine::AdTapFilter();
    int frames = 0;
    size_t replayed = 0;

    DesktopLoop(engine::Engine& e, DesktopOptions o) : engine(e), options(std::move(o)) {}

    // The window alone: it needs nothing of the engine's set-up.
    bool OpenWindow(std::string& error) {
        if (video.up) window = Window::Open(options.title, why);
        if (!window) {
            error = "no display available (" + why + "); run with --headless --script FILE";
            return false;
        }
        engine::Log::Info(std::string("window: video ") + SDL_GetCurrentVideoDriver() +
                          ", renderer " + window->rendererName());
        return true;
    }

    // SDL's services for the engine, which is set up by now.
    void Begin() {
        services.emplace(engine);
        pump.ScreenChanged(window->gameSize());
        if (options.beforeFirstFrame) options.beforeFirstFrame();
    }

    bool Open(std::string& error) {
        if (!OpenWindow(error)) return false;
        Begin();
        return true;
    }

    // One frame; false once the session is over (nothing was run then).
    bool Frame() {
        if (Finished(engine)) return false;
        if (options.maxFrames > 0 && frames >= options.maxFrames) return false;
        if (options.replay && replayed >= options.replay->frames.size()) return false;
#ifdef __EMSCRIPTEN__
        // The sound card and the controllers, once the first frame is on the screen (see
        // Services::AttachSound).
        if (frames == 1) {
            services->AttachSound();
            services->AttachRumble();
        }
#endif
        Uint64 frameStart = SDL_GetPerformanceCounter();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Uncovered, restored or resized, or its textures lost: the next frame is drawn
            // whole even if nothing in the game changed.
            if (event.type == SDL_WINDOWEVENT || event.type == SDL_RENDER_TARGETS_RESET ||
                event.type == SDL_RENDER_DEVICE_RESET)
                window->Invalidate();
            // A resize, or a move to a screen of another density, may change the game's size.
            if (event.type == SDL_WINDOWEVENT &&
                (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                 event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) &&
                window->Refresh())
                pump.ScreenChanged(window->gameSize());
            pump.Handle(event, window->pointerMapping());
            services->rumble.Handle(event);
        }
        if (pump.quitRequested()) return false;

        InputFrame frame;
        std::vector<InputEvent> live = pump.TakeEvents();
        double dt = clock.Next();
        if (options.scripted && options.scripted()) {
            // The script played this frame with input of its own; the live input is dropped.
        } else {
            options.scripted = nullptr;
            if (options.replay) {
                frame = options.replay->frames[replayed++];
            } else {
                frame.dt = dt;
                frame.events = std::move(live);
            }
            if (options.record) options.record->Write(frame);
            // Taps on a full-screen ad or the rating dialog are theirs, not the game's. They
            // are taken out after recording, so a windowed replay presses the same buttons.
            engine::PlayFrame(engine, frame, adTaps);
        }
        ++frames;
        bool hidden = window->minimised();
        bool presented = !hidden && window->Draw(engine.scenes().current(),
                                                 engine.platform().screenSize,
                                                 AdServices::Of(engine));
        if (presented && options.finishFrames) window->Finish();
        if (options.afterFrame)
            options.afterFrame(frames, static_cast<double>(SDL_GetPerformanceCounter() - frameStart) /
                                           static_cast<double>(SDL_GetPerformanceFrequency()));
#ifndef __EMSCRIPTEN__
        // Without vsync, or with nothing presented, nothing else holds the loop to the
        // screen's pace. (In a browser the page's animation frames pace it.)
        if (!presented || !window->vsync()) PaceTo(frameStart, 1.0 / 60.0);
#else
        (void)presented;
        (void)frameStart;
#endif
        return true;
    }
};

int RunDesktop(engine::Engine& engine, const DesktopOptions& options, std::string& error) {
    DesktopLoop loop(engine, options);
    if (!loop.Open(error)) return -1;
    while (loop.Frame()) {
    }
    return loop.frames;
}

#ifdef __EMSCRIPTEN__
DesktopLoop* OpenInBrowser(engine::Engine& engine, std::string& error) {
    // The page lives as long as the tab: the loop is never freed, and the browser calls it
    // once per animation frame.
    auto* loop = new DesktopLoop(engine, DesktopOptions{});
    if (!loop->OpenWindow(error)) {
        delete loop;
        return nullptr;
    }
    return loop;
}

void WarmUpInBrowser(DesktopLoop& loop) { loop.window->WarmUp(); }

void StartInBrowser(DesktopLoop& loop, const DesktopOptions& options) {
    loop.options = options;
    loop.Begin();
    // The first frame is drawn now, not at the next animation frame: the browser shows it with
    // its next paint, a frame sooner.
    if (!loop.Frame()) {
        if (loop.options.ended) loop.options.ended();
        return;
    }
    emscripten_set_main_loop_arg(
        [](void* state) {
            auto* running = static_cast<DesktopLoop*>(state);
            if (!running->Frame()) {
                emscripten_cancel_main_loop();
                if (running->options.ended) running->options.ended();
            }
        },
        &loop, 0, 0);
}
#endif

}  // namespace frontend
