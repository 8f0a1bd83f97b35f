// Fuzzes the build settings reader: any text gives settings whose every identifier either is
// empty or has its form, and limits of at least one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/sdk/BuildSettings.h"

namespace {

// Aborting is what makes the fuzzer count the input as a failure and keep it.
void Fail(const char* what) {
    std::fprintf(stderr, "fuzz_build_settings: %s\n", what);
    std::abort();
}

// An empty text passes, as it stands for a setting that has no value.
void Check(const std::string& text, bool (*form)(const std::string&), const char* what) {
    if (!text.empty() && !form(text)) Fail(what);
}

}  // namespace

// Called by libFuzzer once, before the first input. The log's echo is off so that rejected
// settings do not flood the output.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::BuildSettings;
    // The bytes have no terminator and may contain zeros, so the string is built with its length.
    BuildSettings s =
        BuildSettings::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz");
    Check(s.sdkKey, BuildSettings::IsSdkKey, "an sdk key not of its form");
    for (const std::string* unit :
         {&s.mrecAdUnitId, &s.bannerAdUnitId, &s.interstitialAdUnitId, &s.rewardedAdUnitId})
        Check(*unit, BuildSettings::IsAdUnitId, "an ad unit not of its form");
    Check(s.attributionAppToken, BuildSettings::IsAppToken, "an app token not of its form");
    // Only the tokens are held to a form; the event names may be any text.
    for (const auto& [name, token] : s.attributionEventTokens)
        Check(token, BuildSettings::IsEventToken, "an event token not of its form");
    Check(s.storeAddressIos, BuildSettings::IsStoreAddress, "a store page not http(s)");
    Check(s.storeAddressAndroid, BuildSettings::IsStoreAddress, "a store page not http(s)");
    // Holds for every input, including one that gives no limits or bad ones.
    if (s.analyticsLogLimitBytes < 1 || s.savedCustomersLimit < 1) Fail("a limit below one");
    return 0;
}
