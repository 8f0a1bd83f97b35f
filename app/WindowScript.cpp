#include "app/WindowScript.h"

#include "engine/core/SceneManager.h"
#include "engine/sdk/RatingPrompt.h"
#include "engine/storage/Files.h"

WindowScript::WindowScript(Session& s, std::chrono::milliseconds b) : session(s), budget(b) {
    // Made on the first screenshot, then kept, so its texture copies follow the game's.
    session.runner.screenshot = [this](const std::string& file, std::string& error) {
        if (!offscreen) offscreen = frontend::OffscreenRenderer::Create(1, 1, true, error);
        return offscreen && offscreen->Screenshot(session.engine, file, error);
    };
}

std::optional<int> WindowScript::Load(const std::string& file, std::string& error) {
    std::optional<std::string> text = engine::Files::ReadInput(file, maxScriptBytes, error);
    if (!text) {
        error = "cannot read script " + file + ": " + error;
        return 2;
    }
    auto lines = session.runner.Parse(*text, error);
    if (!lines) {
        error = file + ": " + error;
        return 1;
    }
    // The rating prompt stores wall-clock times; a script's run reads a clock of its own.
    if (auto* prompt = session.engine.Find<engine::RatingPrompt>()) prompt->UseScriptedClock();
    session.runner.Start(std::move(*lines));
    return std::nullopt;
}

bool WindowScript::Frame() {
    if (ended) return false;
    // A script's time is its steps'; they begin once the build's content is in (a page unpacks
    // most of it after the start), so its waits count from where a headless run's do.
    auto& scenes = session.engine.scenes();
    if (scenes.contentReady && !scenes.contentReady()) return true;
    using Clock = std::chrono::steady_clock;
    auto until = Clock::now() + budget;
    do {
        ended = session.runner.Advance(failures);
        if (ended) return true;
    } while (Clock::now() < until);
    return true;
}
