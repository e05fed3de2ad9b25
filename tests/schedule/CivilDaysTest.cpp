// The one day count of the program: the gaps between courses (and so their repopulation), the
// schedule's day arithmetic and the date picker's weekdays all rest on it. Every value below is
// worked out by hand from the lengths of the years and months, not read from the code.
#include "base/CivilDays.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int64_t y, m, d;
    int64_t days;
    const char* why;
};

TEST(CivilDaysTest, DaysFromCivilAcrossLeapYearsAndCenturies) {
    const Case cases[] = {
        {1970, 1, 1, 0, "the epoch"},
        {1969, 12, 31, -1, "the day before the epoch"},
        {1970, 3, 1, 59, "31 + 28: 1970 is common"},
        {1971, 1, 1, 365, "one common year"},
        // 1970 and 1971: 730 days; then 31 + 28.
        {1972, 2, 29, 789, "a leap day"},
        {1972, 3, 1, 790, "the day after a leap day"},
        // 30 years of 365 days and the 7 leap days of 1972 to 1996.
        {2000, 1, 1, 10957, "30 x 365 + 7"},
        // 2000 is divisible by 400: a leap year, 31 + 29.
        {2000, 3, 1, 11017, "a century that is leap"},
        // 2000 to 2023: 24 x 365 + 6 leap days (2000 .. 2020) = 8766 after 10957.
        {2024, 1, 1, 19723, "10957 + 8766"},
        {2024, 2, 29, 19782, "19723 + 31 + 28"},
        {2024, 3, 1, 19783, "19723 + 31 + 29"},
        // 2000 to 2099: 36500 + 25 leap days; 2100 is not divisible by 400: common, 31 + 28.
        {2100, 3, 1, 47541, "10957 + 36525 + 59"},
        // 1900 to 1969: 70 x 365 + 17 leap days (1904 .. 1968); 1900 is common.
        {1900, 1, 1, -25567, "70 x 365 + 17 before the epoch"},
        {1900, 3, 1, -25508, "-25567 + 31 + 28"},
        // 1600 to 1899: 300 x 365 + 73 leap days (75 multiples of 4 less 1700 and 1800).
        {1600, 3, 1, -135080, "-25567 - 109573 + 31 + 29"},
        // Year 1 to 1599: 1599 x 365 + 399 - 15 + 3 leap days = 584022 before 1600.
        {1, 1, 1, -719162, "-135140 - 584022"},
        // Year 0 of the proleptic calendar is leap (366 days), so its February has 29 days.
        {0, 3, 1, -719468, "-719162 - 366 + 31 + 29"},
        {0, 2, 29, -719469, "the last day of a negative count of years"},
        // 2000 to 9999: 20 cycles of 400 years, 146097 days each.
        {9999, 12, 31, 2932896, "10957 + 20 x 146097 - 1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DaysFromCivil(c.y, c.m, c.d), c.days)
            << c.y << "-" << c.m << "-" << c.d << ": " << c.why;
    }
}

TEST(CivilDaysTest, DifferencesAreCalendarDays) {
    // A course ending on 31 December 2023 and one starting on 1 March 2024 lie 31 + 29 + 1 days
    // apart; over 2100's February one day fewer.
    EXPECT_EQ(DaysFromCivil(2024, 3, 1) - DaysFromCivil(2023, 12, 31), 61);
    EXPECT_EQ(DaysFromCivil(2100, 3, 1) - DaysFromCivil(2099, 12, 31), 60);
    // Every 400 years hold the same 146097 days, before the epoch as after it.
    EXPECT_EQ(DaysFromCivil(2400, 5, 17) - DaysFromCivil(2000, 5, 17), 146097);
    EXPECT_EQ(DaysFromCivil(1601, 7, 4) - DaysFromCivil(1201, 7, 4), 146097);
    static_assert(DaysFromCivil(1970, 1, 2) == 1, "usable in constant expressions");
}

} // namespace
