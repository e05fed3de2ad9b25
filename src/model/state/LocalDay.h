#pragma once

#include <cstdint>

// The local calendar day of an instant: year, month, day of the month and weekday, read with a
// single time zone conversion. The schedule reads thousands of days per plan, so conversions
// are remembered per instant until the time zone changes.
class LocalDay {
public:
    int32_t year = 1970;
    int32_t month = 1;   // 1 to 12
    int32_t day = 1;     // 1 to 31
    int32_t weekday = 5; // 1 Sunday to 7 Saturday

    // The local day containing the instant (seconds since 1970). A non-finite instant is read
    // as 0, and instants outside the years 1 to 9999 as the nearest end of that range, as
    // DateTime does.
    static LocalDay Of(double secondsFrom1970);

    // Takes up a change of the TZ variable since the last call and forgets the remembered
    // conversions when it changed. The schedule's entry points call it once per operation.
    static void RefreshTimeZone();
    // Changes each time RefreshTimeZone takes up a new zone: what was worked out from local
    // time under an older number is stale.
    static uint64_t ZoneGeneration();

    // How many times RefreshTimeZone read the TZ variable since the program started.
    static int64_t ZoneReadings();

    // While one lives, the zone taken up when the first was made stays: RefreshTimeZone reads
    // the TZ variable no more. An operation that reaches many entry points (a plan's whole
    // evaluation) holds one, so that it reads the variable once.
    class ZoneHeld {
    public:
        ZoneHeld();
        ~ZoneHeld();
        ZoneHeld(const ZoneHeld&) = delete;
        ZoneHeld& operator=(const ZoneHeld&) = delete;
    };

    static bool IsLeapYear(int32_t year);
    // Days of the month (1 to 12) in that year; 0 for a month outside 1 to 12.
    static int32_t DaysInMonth(int32_t year, int32_t month);

    // True when the same weekday seven days later falls in another month.
    bool IsLastWeekdayOfMonth() const { return day + 7 > DaysInMonth(year, month); }

    friend bool operator==(const LocalDay&, const LocalDay&) = default;
};
