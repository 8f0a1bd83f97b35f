/*
 * Converts between UTC seconds and date text with integer arithmetic alone, so no time zone or
 * system calendar function takes part. Format splits the seconds into whole days and a time of
 * day, while Parse checks every field before joining them again. A pair of inverse day-count
 * helpers carries the calendar, one for each direction.
 */
#include "game/economy/UnlockDate.h"

#include <cctype>

namespace {

constexpr int64_t secondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    // Years run from March here, so January and February belong to the year before and a leap day
    // comes last, where it shifts no other month.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down to their 400-year
    // block.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // December 24 is month 9 from March: (153 * 9 + 2) / 5 = 275, plus 23 gives day 298.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing: day 1460 gives 1459 / 365 = 3, still the
    // fourth year, where plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = yoe + era * 400 + (m <= 2);
}

int DaysInMonth(int64_t y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Reads 1 to `most` digits at `at`.
bool Number(const std::string& text, size_t& at, int most, int64_t& out) {
    size_t start = at;
    out = 0;
    // A longer run of digits stops at the limit, and the separator expected next then fails to
    // match.
    while (at < text.size() && at - start < static_cast<size_t>(most) &&
           std::isdigit(static_cast<unsigned char>(text[at])))
        out = out * 10 + (text[at++] - '0');
    return at > start;
}

bool Char(const std::string& text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::string Two(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

namespace UnlockDate {

std::string Format(int64_t utcSeconds) {
    int64_t days = utcSeconds / secondsPerDay;
    int64_t rest = utcSeconds % secondsPerDay;
    // Times before 1970 leave a negative remainder: -1 becomes day -1, second 86399, which prints
    // as 12/31/1969 11:59:59 PM.
    if (rest < 0) {
        rest += secondsPerDay;
        --days;
    }
    int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(days, y, m, d);
    const int hour = static_cast<int>(rest / 3600);
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    return std::to_string(m) + "/" + std::to_string(d) + "/" + std::to_string(y) + " " +
           std::to_string(hour12) + ":" + Two(static_cast<int>(rest / 60 % 60)) + ":" +
           Two(static_cast<int>(rest % 60)) + (hour < 12 ? " AM" : " PM");
}

std::optional<int64_t> Parse(const std::string& text) {
    size_t at = 0;
    int64_t month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
    if (!Number(text, at, 2, month) || !Char(text, at, '/') || !Number(text, at, 2, day) ||
        !Char(text, at, '/') || !Number(text, at, 4, year) || !Char(text, at, ' ') ||
        !Number(text, at, 2, hour) || !Char(text, at, ':') || !Number(text, at, 2, minute) ||
        !Char(text, at, ':') || !Number(text, at, 2, second))
        return std::nullopt;
    // The month test must come first, because DaysInMonth uses the month as an array index.
    if (month < 1 || month > 12 || year < 1 || day < 1 ||
        day > DaysInMonth(year, static_cast<int>(month)) || minute > 59 || second > 59)
        return std::nullopt;
    if (at == text.size()) {
        if (hour > 23) return std::nullopt;
    } else {
        const std::string rest = text.substr(at);
        const bool am = rest == " AM", pm = rest == " PM";
        if ((!am && !pm) || hour < 1 || hour > 12) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 5 PM becomes 17.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return DaysFromCivil(year, static_cast<int>(month), static_cast<int>(day)) * secondsPerDay +
           hour * 3600 + minute * 60 + second;
}

}  // namespace UnlockDate
