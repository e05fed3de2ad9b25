#pragma once

#include "base/DateTime.h"

#include <cstdint>

// A calendar day is held as its noon, local time. Stepping such a date by whole days of
// kSecondsPerDay keeps it inside the right day across daylight-saving changes.

// The wall-clock span from a day's local midnight to the noon that holds it.
inline constexpr DateInterval kMidnightToNoon{.hours = 12};

// Today, local time, at 12:00.
DateTime GetToday();
// That local day at 12:00; throws std::invalid_argument for a day that does not exist.
DateTime MakeDate(int64_t year, int64_t month, int64_t day);
// Today's local midnight plus the given hours, minutes and seconds.
DateTime GetTodayAt(int64_t hours, int64_t minutes, int64_t seconds);
// Noon of the local day that contains the instant.
DateTime GetNoonOf(double secondsFrom1970);
// True when both instants are equal or fall on the same local calendar day.
bool IsSameDay(double a, double b);
