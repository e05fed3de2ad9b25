#pragma once

#include "base/DateInterval.h"

#include <cstdint>

// The length of a day in the model's date arithmetic. A calendar day held as its noon
// (NoonDates.h) is stepped by whole days of it and kept inside the right day across
// daylight-saving changes.
inline constexpr double kSecondsPerDay = 86400.0;

// An instant, held as seconds since 1970-01-01 00:00 UTC. Its calendar and clock components are
// read in the computer's local time zone at the time of reading.
class DateTime {
public:
    DateTime() = default;
    // A non-finite value is taken as 0; components of instants outside the years 1 to 9999 are
    // read as the nearest end of that range.
    explicit DateTime(double secondsFrom1970);

    // The local date and time given by its components. Throws std::invalid_argument when the
    // year lies outside 1 to 9999, the month outside 1 to 12 or the day outside that month.
    // Hour, minute and second are normalised (hour 25 is 01:00 of the next day).
    static DateTime FromLocal(int64_t year, int64_t month, int64_t day, int64_t hour = 0,
                              int64_t minute = 0, int64_t second = 0);
    static DateTime Now();

    double SecondsFrom1970() const { return mSeconds; }

    int64_t Year() const;
    int64_t Month() const;
    int64_t Day() const;
    int64_t Hour() const;
    int64_t Minute() const;
    int64_t Second() const;
    // 1 Sunday to 7 Saturday.
    int64_t DayOfWeek() const;

    // Adds the interval's components to the local components and converts back, so that adding
    // 12 hours to a local midnight gives 12:00 wall-clock time even on a day the clock changes.
    DateTime operator+(const DateInterval& interval) const;

    friend bool operator==(const DateTime&, const DateTime&) = default;

private:
    double mSeconds = 0;
};
