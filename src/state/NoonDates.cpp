#include "state/NoonDates.h"

#include "state/LocalDay.h"

#include <array>
#include <cstddef>

namespace {

DateTime LocalMidnightOf(const DateTime& instant) {
    return DateTime::FromLocal(instant.Year(), instant.Month(), instant.Day());
}

// Noon of each local day, worked out once per time zone: the conversion from local time asks
// the system for the zone's file at every call, and a plan asks for thousands of noons.
// Direct-mapped by day: the consecutive days of a plan never evict one another.
constexpr std::size_t kNoonSlots = 4096;

struct NoonSlot {
    int64_t dayKey = 0;
    uint64_t generation = 0; // 0 never matches
    double noon = 0;
};

constinit std::array<NoonSlot, kNoonSlots> gNoons{};

} // namespace

DateTime GetToday() {
    return LocalMidnightOf(DateTime::Now()) + kMidnightToNoon;
}

DateTime MakeDate(int64_t year, int64_t month, int64_t day) {
    return DateTime::FromLocal(year, month, day) + kMidnightToNoon;
}

DateTime GetTodayAt(int64_t hours, int64_t minutes, int64_t seconds) {
    DateInterval interval;
    interval.hours = hours;
    interval.minutes = minutes;
    interval.seconds = seconds;
    return LocalMidnightOf(DateTime::Now()) + interval;
}

DateTime GetNoonOf(double secondsFrom1970) {
    // The noon depends on the local day alone: one conversion of the instant, then the noon of
    // that day as the uncached way below works it out, kept until the zone changes.
    LocalDay::RefreshTimeZone();
    const LocalDay day = LocalDay::Of(secondsFrom1970);
    const int64_t dayKey = (int64_t{day.year} * 100 + day.month) * 100 + day.day;
    const uint64_t generation = LocalDay::ZoneGeneration();
    NoonSlot& slot = gNoons[static_cast<std::size_t>(
        (int64_t{day.year} * 372 + day.month * 31 + day.day) & (kNoonSlots - 1))];
    if (slot.generation != generation || slot.dayKey != dayKey) {
        slot.noon =
            (DateTime::FromLocal(day.year, day.month, day.day) + kMidnightToNoon).SecondsFrom1970();
        slot.dayKey = dayKey;
        slot.generation = generation;
    }
    return DateTime(slot.noon);
}

bool IsSameDay(double a, double b) {
    if (a == b) {
        return true;
    }
    const DateTime first(a);
    const DateTime second(b);
    return first.Year() == second.Year() && first.Month() == second.Month() &&
           first.Day() == second.Day();
}
