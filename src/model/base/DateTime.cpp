/*
 * Converts between seconds since 1970 and local calendar components, and adds intervals component
 * by component. The getters split an instant through LocalParts; FromLocal and operator+ go back
 * through LocalToSeconds, which carries overflowing days and clock parts itself and leaves the
 * time zone rules to mktime. Both directions clamp to the years 1 to 9999 less a day at each end.
 * Now() asks the clock that SetClock installed, or else the system clock.
 */
#include "base/DateTime.h"

#include "base/CivilDays.h"
#include "base/Clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <stdexcept>
#include <utility>

namespace {

// Instants whose local components stay within the years 1 to 9999 (a day of margin for the
// time zone offset), so that every conversion to time_t and back is defined.
constexpr double kEarliestSeconds = -62135596800.0 + 86400.0; // 0001-01-02 00:00 UTC
constexpr double kLatestSeconds = 253402300799.0 - 86400.0;   // 9999-12-30 23:59:59 UTC

// Components beyond this are cut: even in seconds it spans more than the years 1 to 9999, and
// it keeps every sum and product below in range of int64_t.
constexpr int64_t kComponentBound = 1'000'000'000'000;

int64_t Bound(int64_t value) {
    return std::clamp(value, -kComponentBound, kComponentBound);
}

// Rounds toward minus infinity where C++ division rounds toward zero: -1 / 12 gives -1, not 0, so
// a step back from January lands in the previous year. b must not be 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) {
        --q;
    }
    return q;
}

bool IsLeapYear(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12, since it indexes the table; callers check or carry it first.
int64_t DaysInMonth(int64_t year, int64_t month) {
    static constexpr int64_t kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// The inverse of DaysFromCivil. Day 0 becomes 719468, which is era 4, year 369 of that era and day
// 306 of a year starting in March; that gives 1 January, and 369 + 1600 + 1 = 1970.
void CivilFromDays(int64_t z, int64_t& y, int64_t& m, int64_t& d) {
    z += 719468;
    const int64_t era = FloorDiv(z, 146097);
    const int64_t doe = z - era * 146097;
    // Takes out the leap days of the 4, 100 and 400 year cycles, so that dividing by 365 gives the
    // year within the era.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = yoe + era * 400 + (m <= 2 ? 1 : 0);
}

// Local wall-clock time to seconds since 1970. The date may overflow its month and the clock
// its day; both are carried. The result is kept within the years 1 to 9999.
double LocalToSeconds(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                      int64_t second) {
    const int64_t secondsOfDays = Bound(hour) * 3600 + Bound(minute) * 60 + Bound(second);
    // Floor division lets negative clock times borrow a day: hour -1 is -3600 seconds, so one day
    // less and second 82800, which is 23:00.
    int64_t dayNumber =
        DaysFromCivil(year, month, 1) + (Bound(day) - 1) + FloorDiv(secondsOfDays, 86400);
    int64_t secondOfDay = secondsOfDays - FloorDiv(secondsOfDays, 86400) * 86400;
    const int64_t firstDay = DaysFromCivil(1, 1, 2);
    const int64_t lastDay = DaysFromCivil(9999, 12, 30);
    if (dayNumber < firstDay) {
        dayNumber = firstDay;
        secondOfDay = 0;
    } else if (dayNumber > lastDay) {
        dayNumber = lastDay;
        secondOfDay = 86399;
    }
    int64_t y = 0;
    int64_t m = 0;
    int64_t d = 0;
    CivilFromDays(dayNumber, y, m, d);

    std::tm parts{};
    parts.tm_year = static_cast<int>(y - 1900);
    parts.tm_mon = static_cast<int>(m - 1);
    parts.tm_mday = static_cast<int>(d);
    parts.tm_hour = static_cast<int>(secondOfDay / 3600);
    parts.tm_min = static_cast<int>(secondOfDay / 60 % 60);
    parts.tm_sec = static_cast<int>(secondOfDay % 60);
    parts.tm_isdst = -1; // let the time zone rules decide
    return static_cast<double>(std::mktime(&parts));
}

std::tm LocalParts(double seconds) {
    // Rounding down puts -0.5 in second -1, before 1970, where a plain cast would give 0. The
    // clamp comes before the cast so that the value fits time_t.
    const double clamped = std::clamp(std::floor(seconds), kEarliestSeconds, kLatestSeconds);
    const std::time_t t = static_cast<std::time_t>(clamped);
    std::tm parts{};
    if (localtime_r(&t, &parts) == nullptr) {
        // If the conversion fails, the parts read 1 January 1970, 00:00; a zeroed tm alone would
        // have day 0.
        parts = std::tm{};
        parts.tm_year = 70;
        parts.tm_mday = 1;
    }
    return parts;
}

} // namespace

// NaN and infinities become 0 here, because std::clamp passes NaN through and LocalParts would
// then cast it to an integer.
DateTime::DateTime(double secondsFrom1970)
    : mSeconds(std::isfinite(secondsFrom1970) ? secondsFrom1970 : 0.0) {}

// Only the date is checked, and the month before the day because DaysInMonth indexes by it. 30
// February throws, while hour 24 is carried into the next day.
DateTime DateTime::FromLocal(int64_t year, int64_t month, int64_t day, int64_t hour, int64_t minute,
                             int64_t second) {
    if (year < 1 || year > 9999) {
        throw std::invalid_argument("year out of range");
    }
    if (month < 1 || month > 12) {
        throw std::invalid_argument("month out of range");
    }
    if (day < 1 || day > DaysInMonth(year, month)) {
        throw std::invalid_argument("day out of range");
    }
    return DateTime(LocalToSeconds(year, month, day, hour, minute, second));
}

namespace {

std::function<double()>& Clock() {
    static std::function<double()> clock;
    return clock;
}

} // namespace

void SetClock(std::function<double()> clock) {
    Clock() = std::move(clock);
}

DateTime DateTime::Now() {
    // An empty std::function tests false, which is how SetClock with an empty clock brings back
    // the system time.
    if (const auto& clock = Clock()) {
        return DateTime(clock());
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return DateTime(std::chrono::duration<double>(since).count());
}

int64_t DateTime::Year() const {
    return LocalParts(mSeconds).tm_year + int64_t{1900};
}
int64_t DateTime::Month() const {
    return LocalParts(mSeconds).tm_mon + int64_t{1};
}
int64_t DateTime::Day() const {
    return LocalParts(mSeconds).tm_mday;
}
int64_t DateTime::Hour() const {
    return LocalParts(mSeconds).tm_hour;
}
int64_t DateTime::Minute() const {
    return LocalParts(mSeconds).tm_min;
}
int64_t DateTime::Second() const {
    return LocalParts(mSeconds).tm_sec;
}
// Runs from 1 for Sunday to 7 for Saturday, as tm_wday starts at 0 for Sunday.
int64_t DateTime::DayOfWeek() const {
    return LocalParts(mSeconds).tm_wday + int64_t{1};
}

DateTime DateTime::operator+(const DateInterval& interval) const {
    const std::tm parts = LocalParts(mSeconds);
    // The part of a second that std::tm cannot hold, added back at the end. For an instant outside
    // the clamped range it also holds the distance beyond it.
    const double fraction =
        mSeconds - std::clamp(std::floor(mSeconds), kEarliestSeconds, kLatestSeconds);

    int64_t year = parts.tm_year + int64_t{1900} + Bound(interval.years);
    int64_t month = parts.tm_mon + Bound(interval.months); // 0-based until carried
    // November is 10 here; plus 3 months it is 13, which carries one year and leaves 13 - 12 + 1 =
    // 2, February.
    year += FloorDiv(month, 12);
    month = month - FloorDiv(month, 12) * 12 + 1;
    year = std::clamp<int64_t>(year, 1, 9999);
    // A month step keeps the day within the new month (31 January + 1 month = 28/29 February).
    const int64_t day = std::min<int64_t>(parts.tm_mday, DaysInMonth(year, month));

    const int64_t nanoseconds = interval.nanoseconds;
    // Leaves 0 to 999,999,999 nanoseconds even for negative input: -1 carries -1 second and leaves
    // 999,999,999.
    const int64_t carriedSeconds = FloorDiv(nanoseconds, 1'000'000'000);
    const double nanoFraction =
        static_cast<double>(nanoseconds - carriedSeconds * 1'000'000'000) * 1e-9;

    // Days are added after the month step and may run past the month's end: 31 January plus one
    // month and one day is 1 March. Since wall-clock parts are added, a day across a daylight
    // saving change keeps the clock hour.
    const double seconds = LocalToSeconds(year, month, day + Bound(interval.days),
                                          parts.tm_hour + Bound(interval.hours),
                                          parts.tm_min + Bound(interval.minutes),
                                          parts.tm_sec + Bound(interval.seconds) + carriedSeconds);
    return DateTime(seconds + fraction + nanoFraction);
}
