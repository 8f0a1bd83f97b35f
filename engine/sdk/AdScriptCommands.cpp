/*
 * Turns scenario-script words into calls on the AdMediation service, and into pointer input for
 * the one command that plays a finger. The runner gets a Command holding usage, argument limits
 * and often a validator; its start returns a Task that gives back Done, Continue or Fail. Commands
 * that act once finish in a single call, while the closing tap and the waiting command keep shared
 * state between calls and return Continue until they are settled. The service is looked up again
 * in each task call, so a script can be loaded before the service exists.
 */
#include "engine/sdk/AdScriptCommands.h"

#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Platform.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdCard.h"
#include "engine/sdk/AdMediation.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;
using Status = ScriptRunner::Status;
using Task = ScriptRunner::Task;

// An empty optional means the argument is fine; text is the reason for refusing it. Only the first
// word is looked at, so a command using this must allow at most one argument.
std::optional<std::string> FormatArgument(const Args& a) {
    if (a.empty() || a[0] == "interstitial" || a[0] == "rewarded") return std::nullopt;
    return "\"" + a[0] + "\" is not interstitial or rewarded";
}

// Whatever is not "interstitial" counts as rewarded here, so callers rely on FormatArgument having
// refused other words.
std::vector<AdFormat> Formats(const Args& a) {
    if (a.empty()) return {AdFormat::Interstitial, AdFormat::Rewarded};
    return {a[0] == "interstitial" ? AdFormat::Interstitial : AdFormat::Rewarded};
}

// A command that acts once on the stand-in; `act` returns the failure reason, if any.
ScriptRunner::Command OnAds(int maxArgs, const std::string& usage,
                            std::function<std::optional<std::string>(AdMediation&, const Args&)> act,
                            bool takesFormat) {
    ScriptRunner::Command c;
    c.minArgs = 0;
    c.maxArgs = maxArgs;
    c.usage = usage;
    if (takesFormat) c.validate = FormatArgument;
    c.start = [act](ScriptRunner& r, const Args& a) -> Task {
        // The arguments and act are copied into the task, because start's parameters may be gone
        // when it runs. The runner is held by reference and must outlive the task.
        return [&r, a, act]() {
            AdMediation* ads = r.engine().Find<AdMediation>();
            if (!ads) return Status::Fail("no ad stand-in is installed");
            if (auto why = act(*ads, a)) return Status::Fail(*why);
            return Status::Done();
        };
    };
    return c;
}

ScriptRunner::Command SetMode(const std::string& word, AdMediation::LoadMode mode) {
    return OnAds(
        1, "ads " + word + " [interstitial|rewarded]",
        [mode](AdMediation& ads, const Args& a) -> std::optional<std::string> {
            for (AdFormat f : Formats(a)) ads.SetLoadMode(f, mode);
            return std::nullopt;
        },
        true);
}

// Halves the size from the corner: x 100 with width 40 gives 120.
Vec2 Centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// A tap on the close button: down this frame, up the next, then the card must be gone.
ScriptRunner::Command CloseCommand() {
    ScriptRunner::Command c;
    c.usage = "ads close";
    c.start = [](ScriptRunner& r, const Args&) -> Task {
        // The step counter lives on the heap because the lambda is not mutable and copies of the
        // task must go on counting together.
        auto step = std::make_shared<int>(0);
        return [&r, step]() {
            AdMediation* ads = r.engine().Find<AdMediation>();
            if (!ads) return Status::Fail("no ad stand-in is installed");
            int s = (*step)++;
            if (s == 0) {
                // The empty card has to be ruled out first, since the next test dereferences it.
                if (!ads->Showing()) return Status::Fail("no ad is showing");
                if (!ads->Showing()->closeAllowed) {
                    std::ostringstream why;
                    why << "the ad's close button is not shown yet ("
                        << ads->Showing()->secondsLeft << " s left)";
                    return Status::Fail(why.str());
                }
                // The target comes from the layout function for the current screen size, so the
                // tap follows the button when the layout or the screen changes.
                Vec2 at = Centre(LayOutAdCard(r.engine().platform().screenSize).closeButton);
                r.Send(InputEvent::Down(at));
                return Status::Continue();
            }
            // The release waits for a later call, so press and release are not sent in the same
            // step. The outcome is judged one call after that, leaving the release time to take
            // effect.
            if (s == 1) {
                r.Send(InputEvent::Up());
                return Status::Continue();
            }
            if (ads->Showing()) return Status::Fail("the tap on the close button left the ad up");
            return Status::Done();
        };
    };
    return c;
}

// `until ad STATE [FORMAT] [S]`: a format only after "shows", the seconds last.
struct UntilAd {
    std::string state;
    std::optional<AdFormat> format;
    double seconds = 30;
};

// Reads the words after the state from left to right. "shows rewarded 5" gives the rewarded format
// and 5 seconds; "shows 5 rewarded" is refused because a number must come last, and "gone
// rewarded" because only "shows" takes a format. Needs at least one argument, which minArgs
// guarantees. On refusal, out may be partly filled.
std::optional<std::string> ReadUntilAd(const Args& a, UntilAd& out) {
    out.state = a[0];
    if (out.state != "shows" && out.state != "closable" && out.state != "gone")
        return "\"" + a[0] + "\" is not shows, closable or gone";
    for (size_t i = 1; i < a.size(); ++i) {
        if (out.state == "shows" && !out.format && (a[i] == "interstitial" || a[i] == "rewarded")) {
            out.format = a[i] == "interstitial" ? AdFormat::Interstitial : AdFormat::Rewarded;
        } else if (i == a.size() - 1 && ParseScriptNumber(a[i]) && *ParseScriptNumber(a[i]) >= 0) {
            out.seconds = *ParseScriptNumber(a[i]);
        } else {
            return "\"" + a[i] + "\" is not a format or a number of seconds";
        }
    }
    return std::nullopt;
}

// "gone" must be answered before the missing-card test, which makes the other two states false.
// Without a format, "shows" accepts either kind of card.
bool Reached(const AdMediation& ads, const UntilAd& until) {
    const auto& card = ads.Showing();
    if (until.state == "gone") return !card;
    if (!card) return false;
    if (until.state == "closable") return card->closeAllowed;
    return !until.format || card->format == *until.format;
}

ScriptRunner::Command UntilCommand() {
    ScriptRunner::Command c;
    c.minArgs = 1;
    c.maxArgs = 3;
    c.usage = "until ad shows|closable|gone [interstitial|rewarded] [S]";
    // Parses into a throwaway value just to obtain the reason for refusal; start parses the same
    // words again and ignores the result, relying on this check.
    c.validate = [](const Args& a) {
        UntilAd until;
        return ReadUntilAd(a, until);
    };
    c.start = [](ScriptRunner& r, const Args& a) -> Task {
        auto until = std::make_shared<UntilAd>();
        ReadUntilAd(a, *until);
        // Minus one marks a wait that has not begun. The clock is read on the task's first call,
        // so time between start and that call does not use up the limit.
        auto start = std::make_shared<double>(-1);
        std::string what = "until ad";
        for (const std::string& w : a) what += " " + w;
        return [&r, until, start, what]() {
            AdMediation* ads = r.engine().Find<AdMediation>();
            if (!ads) return Status::Fail("no ad stand-in is installed");
            double now = r.engine().time().realtimeSinceStartup;
            if (*start < 0) *start = now;
            // Tested before the timeout, so a limit of 0 still checks the state once, and a state
            // reached on the last call counts as success.
            if (Reached(*ads, *until)) return Status::Done();
            // The small tolerance absorbs rounding in the clock: with a limit of 2, an elapsed
            // 1.9999999999 already counts as timed out instead of costing another frame.
            if (now - *start >= until->seconds - 1e-9) {
                std::ostringstream why;
                why << what << ": not reached within " << until->seconds << " s";
                return Status::Fail(why.str());
            }
            return Status::Continue();
        };
    };
    return c;
}

}  // namespace

// The key given to AddCommand and the usage text are written separately, so renaming a command
// means changing both.
void AddAdScriptCommands(ScriptRunner& runner) {
    // The overlays take their taps out of the runner's pointer, as they do in the window.
    runner.inputFilter = AdTapFilter();
    runner.AddCommand("ads close", CloseCommand());
    runner.AddCommand("until ad", UntilCommand());
    runner.AddCommand("ads ready", SetMode("ready", AdMediation::LoadMode::Succeed));
    runner.AddCommand("ads unready", SetMode("unready", AdMediation::LoadMode::Hold));
    runner.AddCommand("ads fail-load", SetMode("fail-load", AdMediation::LoadMode::Fail));
    runner.AddCommand(
        "ads fail-display",
        OnAds(
            1, "ads fail-display [interstitial|rewarded]",
            [](AdMediation& ads, const Args& a) -> std::optional<std::string> {
                for (AdFormat f : Formats(a)) ads.FailNextDisplay(f);
                return std::nullopt;
            },
            true));
    runner.AddCommand("ads finish",
                      OnAds(
                          0, "ads finish",
                          [](AdMediation& ads, const Args&) -> std::optional<std::string> {
                              if (ads.FinishShowingAd()) return std::nullopt;
                              return "no ad is showing";
                          },
                          false));
    runner.AddCommand("ads close-early",
                      OnAds(
                          0, "ads close-early",
                          [](AdMediation& ads, const Args&) -> std::optional<std::string> {
                              // One message covers three cases: no card, an interstitial card, and
                              // a rewarded card that has already paid.
                              if (ads.CloseRewardedEarly()) return std::nullopt;
                              return "no rewarded ad is showing before its reward";
                          },
                          false));
    runner.AddCommand("ads init", OnAds(
                                      0, "ads init",
                                      [](AdMediation& ads, const Args&) -> std::optional<std::string> {
                                          // There is no result to test, so this command fails only
                                          // when the service is absent.
                                          ads.CompleteInitialization();
                                          return std::nullopt;
                                      },
                                      false));
}

}  // namespace engine
