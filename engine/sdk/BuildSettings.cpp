/*
 * Turns the text of a settings file into a BuildSettings value whose text settings are either well
 * formed or empty. Load reads the file and hands its text to Parse, which passes each text setting
 * through one Reader with a check of its form, then takes the two whole-number limits in a loop of
 * their own. Malformed values are logged as they are met, while missing names gather in the Reader
 * and are logged together at the end.
 */
#include "engine/sdk/BuildSettings.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/Files.h"

namespace engine {

namespace {

bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsLowerAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool IsWordChar(char c) {
    return IsLowerAlnum(c) || (c >= 'A' && c <= 'Z') || c == '_';
}

// The length must match exactly and is counted in bytes, so an ad unit id of 15 or 17 characters
// fails before any character is looked at.
bool AllOf(const std::string& text, size_t length, bool (*accept)(char)) {
    if (text.size() != length) return false;
    for (char c : text)
        if (!accept(c)) return false;
    return true;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Reads one text setting into `target` when it has its form; collects the missing ones and
// logs the malformed ones.
struct Reader {
    const nlohmann::json& root;
    const std::string& where;
    std::vector<std::string> missing;

    void Read(const nlohmann::json& from, const std::string& name, std::string& target,
              const std::function<bool(const std::string&)>& form, const std::string& formText,
              const std::string& disables) {
        auto it = from.find(name);
        // An explicit null counts as missing, the same as having no entry.
        if (it == from.end() || it->is_null()) {
            missing.push_back(name);
            return;
        }
        if (it->is_string() && form(it->get<std::string>())) {
            target = it->get<std::string>();
            return;
        }
        // The target keeps what it held, which is empty for the fields Parse passes in, so later
        // code can test for emptiness alone to cover both missing and malformed settings.
        Log::Error("build settings " + where + ": \"" + name + "\" is not " + formText + "; " +
                   disables + " disabled");
    }
};

}  // namespace

// Parse looks up these names and no others, so a token listed under another name in the file is
// ignored without a log line.
const std::vector<std::string>& BuildSettings::EventTokenNames() {
    static const std::vector<std::string> names = {
        "level_achieved_1",  "level_achieved_5",   "level_achieved_10",  "level_achieved_15",
        "upgrade_achieved_5", "upgrade_achieved_10", "watched_rewarded_5", "watched_rewarded_10",
    };
    return names;
}

bool BuildSettings::IsSdkKey(const std::string& text) { return AllOf(text, 86, IsWordChar); }
bool BuildSettings::IsAdUnitId(const std::string& text) { return AllOf(text, 16, IsLowerHex); }
bool BuildSettings::IsAppToken(const std::string& text) { return AllOf(text, 12, IsLowerAlnum); }
bool BuildSettings::IsEventToken(const std::string& text) { return AllOf(text, 6, IsLowerAlnum); }

bool BuildSettings::IsStoreAddress(const std::string& text) {
    for (const char* scheme : {"https://", "http://"}) {
        std::string s = scheme;
        if (text.size() > s.size() && text.compare(0, s.size(), s) == 0) {
            for (char c : text)
                if (c <= ' ' || c == 127) return false;
            return true;
        }
    }
    return false;
}

std::string BuildSettings::EventToken(const std::string& name) const {
    auto it = attributionEventTokens.find(name);
    return it == attributionEventTokens.end() ? std::string() : it->second;
}

BuildSettings BuildSettings::Load(const std::filesystem::path& file) {
    auto text = Files::ReadAll(file, maxFileBytes);
    if (!text) {
        Log::Warning("build settings " + file.string() +
                     ": no such file; ads, attribution and the store pages are disabled");
        return {};
    }
    return Parse(*text, file.string());
}

BuildSettings BuildSettings::Parse(const std::string& text, const std::string& where) {
    BuildSettings s;
    // With exceptions switched off, broken JSON comes back as a discarded value instead of a
    // throw, and the check below turns it into the defaults.
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        Log::Error("build settings " + where +
                   ": not a JSON object; ads, attribution and the store pages are disabled");
        return s;
    }
    Reader r{root, where, {}};
    const std::string unitForm = "16 lowercase hexadecimal characters";
    r.Read(root, "sdkKey", s.sdkKey, IsSdkKey, "86 letters, digits or underscores",
           "ad mediation");
    r.Read(root, "mrecAdUnitId", s.mrecAdUnitId, IsAdUnitId, unitForm, "the medium rectangle");
    r.Read(root, "bannerAdUnitId", s.bannerAdUnitId, IsAdUnitId, unitForm, "the banner");
    r.Read(root, "interstitialAdUnitId", s.interstitialAdUnitId, IsAdUnitId, unitForm,
           "interstitial ads");
    r.Read(root, "rewardedAdUnitId", s.rewardedAdUnitId, IsAdUnitId, unitForm, "rewarded ads");
    r.Read(root, "attributionAppToken", s.attributionAppToken, IsAppToken,
           "12 lowercase letters or digits", "attribution");
    // Stands in when the token table is absent or not an object. Every milestone is then looked up
    // in an empty object and lands in the missing list.
    static const nlohmann::json none = nlohmann::json::object();
    auto tokens = root.find("attributionEventTokens");
    const nlohmann::json& from = (tokens != root.end() && tokens->is_object()) ? *tokens : none;
    for (const auto& name : EventTokenNames()) {
        std::string token;
        r.Read(from, name, token, IsEventToken, "6 lowercase letters or digits",
               "the milestone " + name);
        // Only well-formed tokens enter the map, so EventToken answers with an empty text for a
        // malformed milestone just as for an unset one.
        if (!token.empty()) s.attributionEventTokens[name] = token;
    }
    r.Read(root, "storeAddressIos", s.storeAddressIos, IsStoreAddress, "an http(s) address",
           "the iOS store page");
    r.Read(root, "storeAddressAndroid", s.storeAddressAndroid, IsStoreAddress,
           "an http(s) address", "the store page");
    for (auto [name, target] : {std::pair{"analyticsLogLimitBytes", &s.analyticsLogLimitBytes},
                                std::pair{"savedCustomersLimit", &s.savedCustomersLimit}}) {
        auto it = root.find(name);
        if (it == root.end()) continue;
        // A number written as 500.0 is floating point to the parser and is refused. An unsigned
        // number too large for long long turns negative in the conversion, fails the test against
        // 1 and leaves the default in place.
        if (it->is_number_integer() && it->get<long long>() >= 1) {
            *target = it->get<long long>();
        } else {
            Log::Error("build settings " + where + ": \"" + name +
                       "\" is not a whole number from 1 up; keeping " + std::to_string(*target));
        }
    }
    if (!r.missing.empty())
        Log::Warning("build settings " + where + ": not set, so disabled: " + Join(r.missing));
    return s;
}

}  // namespace engine
