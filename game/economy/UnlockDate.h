#pragma once
// The free upgrade's unlock time as the store keeps it under "nxtStrUpgrd": the date and time
// in the device culture's general form, short date, a space, long time to the second, no zone.
// The culture is English (United States), the only one the game ships:
//
//     12/24/2026 5:21:08 PM        (UTC; nothing says so in the text)
//
// Parse reads that form back and refuses anything else: a month, day, hour, minute or second
// out of range, missing or extra characters. A 24-hour clock without AM/PM is read too, as
// other cultures write it.
#include <cstdint>
#include <optional>
#include <string>

namespace UnlockDate {

// Seconds since 1970-01-01 00:00 UTC.
std::string Format(int64_t utcSeconds);
std::optional<int64_t> Parse(const std::string& text);

}  // namespace UnlockDate
