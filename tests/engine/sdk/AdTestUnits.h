#pragma once
// The ad unit ids the stand-in's tests load: one interstitial, one rewarded.
#include <string>

namespace adtest {

inline const std::string inter = "0123456789abcdef";
inline const std::string rewarded = "fedcba9876543210";

}  // namespace adtest
