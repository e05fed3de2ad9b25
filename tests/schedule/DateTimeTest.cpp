#include "ScopedTimeZone.h"

#include "base/DateTime.h"

#include <gtest/gtest.h>

namespace {

DateInterval Interval(int64_t years, int64_t months, int64_t days, int64_t hours,
                      int64_t minutes = 0, int64_t seconds = 0, int64_t nanoseconds = 0) {
    return DateInterval{years, months, days, hours, minutes, seconds, nanoseconds};
}

TEST(DateTimeTest, IntervalsAddByComponent) {
    ScopedTimeZone zone("Europe/Berlin");
    struct Case {
        DateTime base;
        DateInterval interval;
        int64_t y, mo, d, h, mi, s;
    };
    const Case cases[] = {
        // Clock overflow carries into the date, also across a year end.
        {DateTime::FromLocal(2024, 12, 31, 23), Interval(0, 0, 0, 2), 2025, 1, 1, 1, 0, 0},
        {DateTime::FromLocal(2024, 3, 1), Interval(0, 0, 0, -1), 2024, 2, 29, 23, 0, 0},
        {DateTime::FromLocal(2024, 1, 1), Interval(0, 0, 0, 0, 0, 90061), 2024, 1, 2, 1, 1, 1},
        // A month step keeps the day within the new month.
        {DateTime::FromLocal(2024, 1, 31), Interval(0, 1, 0, 0), 2024, 2, 29, 0, 0, 0},
        {DateTime::FromLocal(2024, 11, 15), Interval(1, 3, 0, 0), 2026, 2, 15, 0, 0, 0},
        // Midnight plus 12 hours on the spring-forward day is 12:00 on the clock.
        {DateTime::FromLocal(2024, 3, 31), Interval(0, 0, 0, 12), 2024, 3, 31, 12, 0, 0},
        {DateTime::FromLocal(2024, 10, 27), Interval(0, 0, 0, 12), 2024, 10, 27, 12, 0, 0},
    };
    for (const Case& c : cases) {
        const DateTime r = c.base + c.interval;
        EXPECT_EQ(r.Year(), c.y);
        EXPECT_EQ(r.Month(), c.mo);
        EXPECT_EQ(r.Day(), c.d);
        EXPECT_EQ(r.Hour(), c.h);
        EXPECT_EQ(r.Minute(), c.mi);
        EXPECT_EQ(r.Second(), c.s);
    }
}

TEST(DateTimeTest, FractionsOfSecondsAreKept) {
    ScopedTimeZone zone("UTC");
    const DateTime base(1000.25);
    EXPECT_DOUBLE_EQ((base + Interval(0, 0, 0, 1)).SecondsFrom1970(), 4600.25);
    EXPECT_DOUBLE_EQ((base + Interval(0, 0, 0, 0, 0, 0, 1'500'000'000)).SecondsFrom1970(), 1001.75);
}

TEST(DateTimeTest, HugeIntervalsStayWithinTheCalendar) {
    ScopedTimeZone zone("UTC");
    const DateTime base = DateTime::FromLocal(2024, 6, 1);
    EXPECT_EQ((base + Interval(INT64_MAX, 0, 0, 0)).Year(), 9999);
    EXPECT_EQ((base + Interval(0, 0, 0, INT64_MIN)).Year(), 1);
    EXPECT_EQ((base + Interval(0, 0, INT64_MAX, 0)).Year(), 9999);
}

TEST(DateTimeTest, WeekdayNumbersStartOnSunday) {
    ScopedTimeZone zone("America/New_York");
    for (int64_t day = 0; day < 7; ++day) {
        // 2024-06-02 was a Sunday.
        EXPECT_EQ(DateTime::FromLocal(2024, 6, 2 + day, 12).DayOfWeek(), day + 1);
    }
}

} // namespace
