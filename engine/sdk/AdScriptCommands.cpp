#include "engine/sdk/AdScriptCommands.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runner/ScriptRunner.h"
#include "engine/sdk/AdMediation.h"

namespace engine {

namespace {

using Args = std::vector<std::string>;
using Status = ScriptRunner::Status;
using Task = ScriptRunner::Task;

std::optional<std::string> FormatArgument(const Args& a) {
    if (a.empty() || a[0] == "interstitial" || a[0] == "rewarded") return std::nullopt;
    return "\"" + a[0] + "\" is not interstitial or rewarded";
}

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

}  // namespace

void AddAdScriptCommands(ScriptRunner& runner) {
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
                              if (ads.CloseRewardedEarly()) return std::nullopt;
                              return "no rewarded ad is showing before its reward";
                          },
                          false));
    runner.AddCommand("ads init", OnAds(
                                      0, "ads init",
                                      [](AdMediation& ads, const Args&) -> std::optional<std::string> {
                                          ads.CompleteInitialization();
                                          return std::nullopt;
                                      },
                                      false));
}

}  // namespace engine
