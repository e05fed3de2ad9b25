/*
 * Turns instants and calendar dates into local times, mostly noon, by finding local midnight and
 * adding an interval. Noon leaves hours of slack on both sides, so a one-hour daylight-saving
 * shift cannot push a day step onto another date.
 */
#include "schedule/NoonDates.h"

#include "state/Globals.h"

namespace {

DateTime LocalMidnightOf(const DateTime& instant) {
    return DateTime::FromLocal(instant.Year(), instant.Month(), instant.Day());
}

DateInterval Hours(int64_t hours) {
    DateInterval interval;
    interval.hours = hours;
    return interval;
}

} // namespace

DateTime GetToday() {
    return LocalMidnightOf(DateTime::Now()) + Hours(12);
}

DateTime MakeDate(int64_t year, int64_t month, int64_t day) {
    return DateTime::FromLocal(year, month, day) + Hours(12);
}

DateTime GetTodayAt(int64_t hours, int64_t minutes, int64_t seconds) {
    DateInterval interval;
    interval.hours = hours;
    interval.minutes = minutes;
    interval.seconds = seconds;
    return LocalMidnightOf(DateTime::Now()) + interval;
}

DateTime GetNoonOf(double secondsFrom1970) {
    return LocalMidnightOf(DateTime(secondsFrom1970)) + gTwelveHours;
}

// Compares local calendar dates, not elapsed time: 23:00 and 01:00 two hours later differ, yet
// 01:00 and 23:00 of one date match.
bool IsSameDay(double a, double b) {
    if (a == b) {
        return true;
    }
    const DateTime first(a);
    const DateTime second(b);
    return first.Year() == second.Year() && first.Month() == second.Month() &&
           first.Day() == second.Day();
}
