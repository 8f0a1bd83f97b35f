#pragma once
// How a gun skin is obtained.
enum class UnlockType : int { Currency = 0, RewardedAd = 1, Gift = 2, Unique = 3 };
