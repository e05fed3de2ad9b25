#include "state/LocalDay.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

// The same range DateTime converts, so that both read the same day of an instant.
constexpr double kEarliestSeconds = -62135596800.0 + 86400.0; // 0001-01-02 00:00 UTC
constexpr double kLatestSeconds = 253402300799.0 - 86400.0;   // 9999-12-30 23:59:59 UTC

// Direct-mapped by day number: the consecutive days of a plan never evict one another.
constexpr std::size_t kCacheSlots = 4096;

struct CacheSlot {
    double seconds = 0;
    uint64_t generation = 0; // 0 never matches
    LocalDay day;
};

struct Cache {
    std::array<CacheSlot, kCacheSlots> slots{};
    uint64_t generation = 1;
    bool zoneKnown = false;
    bool zoneSet = false;
    std::string zone;
    int32_t held = 0;     // ZoneHeld objects alive
    int64_t readings = 0; // of the TZ variable
};

// Constant-initialised, so that reaching it costs no guard check. clang 14 cannot evaluate
// libstdc++'s std::string at compile time; there it is a plain global, initialised before main.
#if defined(__clang__) && __clang_major__ < 15
Cache gCache;
#else
constinit Cache gCache;
#endif

Cache& TheCache() {
    return gCache;
}

LocalDay Convert(double clamped) {
    const std::time_t t = static_cast<std::time_t>(clamped);
    std::tm parts{};
    LocalDay result;
    if (localtime_r(&t, &parts) != nullptr) {
        result.year = parts.tm_year + 1900;
        result.month = parts.tm_mon + 1;
        result.day = parts.tm_mday;
        result.weekday = parts.tm_wday + 1;
    }
    return result;
}

// Whole seconds toward minus infinity, within the convertible range.
int64_t WholeSeconds(double seconds) {
    if (!std::isfinite(seconds)) {
        return 0;
    }
    if (seconds < kEarliestSeconds) {
        return static_cast<int64_t>(kEarliestSeconds);
    }
    if (seconds > kLatestSeconds) {
        return static_cast<int64_t>(kLatestSeconds);
    }
    const auto whole = static_cast<int64_t>(seconds);
    return static_cast<double>(whole) > seconds ? whole - 1 : whole;
}

} // namespace

LocalDay LocalDay::Of(double secondsFrom1970) {
    const int64_t whole = WholeSeconds(secondsFrom1970);
    const auto clamped = static_cast<double>(whole);
    Cache& cache = TheCache();
    const int64_t dayNumber = whole >= 0 ? whole / 86400 : (whole + 1) / 86400 - 1;
    CacheSlot& slot = cache.slots[static_cast<std::size_t>(dayNumber) & (kCacheSlots - 1)];
    if (slot.generation != cache.generation || slot.seconds != clamped) {
        slot.day = Convert(clamped);
        slot.seconds = clamped;
        slot.generation = cache.generation;
    }
    return slot.day;
}

void LocalDay::RefreshTimeZone() {
    Cache& cache = TheCache();
    if (cache.held > 0) {
        return;
    }
    ++cache.readings;
    const char* zone = std::getenv("TZ");
    const bool zoneSet = zone != nullptr;
    if (cache.zoneKnown && cache.zoneSet == zoneSet && (!zoneSet || cache.zone == zone)) {
        return;
    }
    cache.zoneKnown = true;
    cache.zoneSet = zoneSet;
    cache.zone = zoneSet ? zone : "";
    tzset();
    ++cache.generation;
}

LocalDay::ZoneHeld::ZoneHeld() {
    RefreshTimeZone();
    ++TheCache().held;
}

LocalDay::ZoneHeld::~ZoneHeld() {
    --TheCache().held;
}

int64_t LocalDay::ZoneReadings() {
    return TheCache().readings;
}

uint64_t LocalDay::ZoneGeneration() {
    return TheCache().generation;
}

bool LocalDay::IsLeapYear(int32_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int32_t LocalDay::DaysInMonth(int32_t year, int32_t month) {
    static constexpr std::array<int32_t, 12> kDays = {31, 28, 31, 30, 31, 30,
                                                      31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return month == 2 && IsLeapYear(year) ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}
