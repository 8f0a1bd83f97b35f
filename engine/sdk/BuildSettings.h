#pragma once
// The per-build identifiers of the outside services: the ad-mediation key, the four ad units,
// the attribution app token and milestone tokens, the store pages. They come from a settings
// file (JSON, one object) and are never written into source text.
//
//   {
//     "sdkKey": "<86 letters, digits or _>",
//     "mrecAdUnitId": "<16 lowercase hex>", "bannerAdUnitId": ..., "interstitialAdUnitId": ...,
//     "rewardedAdUnitId": ...,
//     "attributionAppToken": "<12 lowercase letters or digits>",
//     "attributionEventTokens": {"level_achieved_1": "<6 lowercase letters or digits>", ...},
//     "storeAddressIos": "https://...", "storeAddressAndroid": "https://...",
//     "analyticsLogLimitBytes": 1048576, "savedCustomersLimit": 500
//   }
//
// The two limits bound what the game keeps in the data folder: the analytics log is rotated
// when it would pass its size (one older file is kept), and only the newest saved customers'
// folders of finished drawings are kept. Each is a whole number from 1 up; a missing one keeps
// its default, a malformed one logs one line and keeps its default.
//
// A setting that is missing or not of its form stays empty, and an empty setting disables what
// needs it. Loading never fails: a missing file, a file that is not JSON, missing settings and
// each malformed setting write one log line naming the file and what is switched off.
#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct BuildSettings {
    // The milestone tokens the game sends, in the order a settings file lists them.
    static const std::vector<std::string>& EventTokenNames();

    std::string sdkKey;
    std::string mrecAdUnitId;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;
    std::string attributionAppToken;
    std::map<std::string, std::string> attributionEventTokens;
    std::string storeAddressIos;
    std::string storeAddressAndroid;
    static constexpr long long defaultAnalyticsLogLimitBytes = 1 << 20;
    static constexpr long long defaultSavedCustomersLimit = 500;
    long long analyticsLogLimitBytes = defaultAnalyticsLogLimitBytes;
    long long savedCustomersLimit = defaultSavedCustomersLimit;
    // The largest settings file read.
    static constexpr std::size_t maxFileBytes = std::size_t{1} << 20;

    static BuildSettings Load(const std::filesystem::path& file);
    // Parses the text of a settings file; `where` names it in the log lines.
    static BuildSettings Parse(const std::string& text, const std::string& where);

    // The token of a milestone, or empty when it was not set.
    std::string EventToken(const std::string& name) const;

    // The forms of the table of build settings.
    static bool IsSdkKey(const std::string& text);
    static bool IsAdUnitId(const std::string& text);
    static bool IsAppToken(const std::string& text);
    static bool IsEventToken(const std::string& text);
    static bool IsStoreAddress(const std::string& text);
};

}  // namespace engine
