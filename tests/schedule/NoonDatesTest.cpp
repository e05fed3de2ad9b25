/*
 * Checks the helpers that stand for a calendar day by its local noon: MakeDate, GetNoonOf,
 * IsSameDay, GetToday and GetTodayAt. The general tests run once in each of three zones, and a
 * second table steps from noon in fixed-length days across clock changes. Noon is what makes such
 * stepping work: an hour gained or lost moves the time to 11:00 or 13:00 but never to another
 * date. The last tests cover the change days themselves and instants outside the range of dates.
 */
#include "ScopedTimeZone.h"

#include "base/DateTime.h"
#include "state/NoonDates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <stdexcept>
#include <string>

namespace {

class NoonDatesTest : public ::testing::TestWithParam<const char*> {
protected:
    // Being a member, it puts the zone in force before the test body runs and keeps it until the
    // test has finished.
    ScopedTimeZone zone{GetParam()};
};

// Compares each local field by itself, so a failure names the part that is wrong. The seconds and
// minutes default to zero because most callers expect an exact hour.
void ExpectLocal(const DateTime& value, int64_t year, int64_t month, int64_t day, int64_t hour,
                 int64_t minute = 0, int64_t second = 0) {
    EXPECT_EQ(value.Year(), year);
    EXPECT_EQ(value.Month(), month);
    EXPECT_EQ(value.Day(), day);
    EXPECT_EQ(value.Hour(), hour);
    EXPECT_EQ(value.Minute(), minute);
    EXPECT_EQ(value.Second(), second);
}

double LocalSeconds(int64_t y, int64_t m, int64_t d, int64_t h, int64_t mi, int64_t s) {
    return DateTime::FromLocal(y, m, d, h, mi, s).SecondsFrom1970();
}

TEST_P(NoonDatesTest, WholeDayMapsToItsNoon) {
    const DateTime noon = MakeDate(2024, 6, 14);
    ExpectLocal(noon, 2024, 6, 14, 12);
    // Weekdays count from Sunday as 1, which makes Friday 6.
    EXPECT_EQ(noon.DayOfWeek(), 6); // a Friday

    EXPECT_EQ(GetNoonOf(LocalSeconds(2024, 6, 14, 0, 0, 0)), noon);
    EXPECT_EQ(GetNoonOf(LocalSeconds(2024, 6, 14, 23, 59, 59)), noon);
    // A fraction within the last second still belongs to the day that is ending.
    EXPECT_EQ(GetNoonOf(LocalSeconds(2024, 6, 14, 23, 59, 59) + 0.999), noon);
    EXPECT_EQ(GetNoonOf(noon.SecondsFrom1970()), noon);
    EXPECT_EQ(GetNoonOf(LocalSeconds(2024, 6, 15, 0, 0, 0)), MakeDate(2024, 6, 15));
}

// Midnight belongs to the day it begins: one second earlier is already another day.
TEST_P(NoonDatesTest, IsSameDayFollowsLocalMidnight) {
    const double midnight = LocalSeconds(2024, 6, 15, 0, 0, 0);
    EXPECT_TRUE(IsSameDay(midnight, midnight));
    EXPECT_FALSE(IsSameDay(midnight - 1, midnight));
    EXPECT_TRUE(IsSameDay(midnight + 1, LocalSeconds(2024, 6, 15, 23, 59, 59)));
    // Same day of the month in another month or year is another day.
    EXPECT_FALSE(IsSameDay(MakeDate(2024, 6, 15).SecondsFrom1970(),
                           MakeDate(2024, 7, 15).SecondsFrom1970()));
    EXPECT_FALSE(IsSameDay(MakeDate(2024, 6, 15).SecondsFrom1970(),
                           MakeDate(2025, 6, 15).SecondsFrom1970()));
}

TEST_P(NoonDatesTest, MakeDateAcceptsOnlyExistingDays) {
    ExpectLocal(MakeDate(2024, 2, 29), 2024, 2, 29, 12);
    ExpectLocal(MakeDate(2000, 2, 29), 2000, 2, 29, 12);
    ExpectLocal(MakeDate(1960, 12, 31), 1960, 12, 31, 12); // before 1970
    // The bad dates include 29 February in 1900, a century year without a leap day, unlike 2000
    // above. Months and days of 0 and years below 1 are refused as well, and none of them is
    // rolled over into a neighbouring date.
    struct Bad {
        int64_t y, m, d;
    };
    for (const Bad& bad : {Bad{2023, 2, 29}, Bad{1900, 2, 29}, Bad{2024, 13, 1}, Bad{2024, 0, 1},
                           Bad{2024, 4, 31}, Bad{2024, 1, 0}, Bad{0, 1, 1}, Bad{-5, 1, 1}}) {
        EXPECT_THROW(MakeDate(bad.y, bad.m, bad.d), std::invalid_argument)
            << bad.y << "-" << bad.m << "-" << bad.d;
    }
}

TEST_P(NoonDatesTest, TodayAndTodayAt) {
    const std::time_t now = std::time(nullptr);
    // The C library gives an independent reading of today. tm_year counts from 1900 and tm_mon
    // from 0, hence the additions below.
    std::tm local{};
    localtime_r(&now, &local);
    const DateTime today = GetToday();
    ExpectLocal(today, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 12);
    EXPECT_EQ(today, MakeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday));

    // Kept for the 24-hour check further down: 36 hours after this midnight is about noon
    // tomorrow, so a clock change of an hour cannot push it off that day.
    const DateTime midnight = GetTodayAt(0, 0, 0);
    ExpectLocal(midnight, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 0);
    ExpectLocal(GetTodayAt(14, 30, 5), local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, 14,
                30, 5);
    // The components are passed on unchanged: 24 hours is the next day's midnight.
    EXPECT_TRUE(IsSameDay(GetTodayAt(24, 0, 0).SecondsFrom1970(),
                          midnight.SecondsFrom1970() + 36 * 3600.0));
}

INSTANTIATE_TEST_SUITE_P(Zones, NoonDatesTest,
                         ::testing::Values("UTC", "America/New_York", "Europe/Berlin"),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "America/New_York" becomes "America_New_York".
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '/') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

// Day steps of kSecondsPerDay from a noon date across a clock change.
struct DstCase {
    const char* zone;
    int64_t year, month, day;                   // noon date a few days before the change
    int64_t changeYear, changeMonth, changeDay; // day of the change (before noon)
    // 13 after a change forward and 11 after a change back, because the steps keep their length
    // while the wall clock shifts.
    int64_t hourAfter;                          // wall-clock hour of the stepped dates from then
};

// The calendar date `days` after y-m-d, worked out in UTC so that no time zone is involved.
void AddCivilDays(int64_t& y, int64_t& m, int64_t& d, int days) {
    // The three references are both input and output. timegm accepts a day beyond the month's end
    // and carries it over: 30 October plus 4 gives day 34, which comes back as 3 November.
    std::tm parts{};
    parts.tm_year = static_cast<int>(y - 1900);
    parts.tm_mon = static_cast<int>(m - 1);
    parts.tm_mday = static_cast<int>(d) + days;
    parts.tm_hour = 12;
    const std::time_t t = timegm(&parts);
    gmtime_r(&t, &parts);
    y = parts.tm_year + 1900;
    m = parts.tm_mon + 1;
    d = parts.tm_mday;
}

class DayStepTest : public ::testing::TestWithParam<DstCase> {};

TEST_P(DayStepTest, StepsStayOnTheirCalendarDay) {
    const DstCase& c = GetParam();
    ScopedTimeZone zone(c.zone);
    const double start = MakeDate(c.year, c.month, c.day).SecondsFrom1970();
    // Noon of the change day. The clock has changed before then, so a date whose noon is at or
    // after this instant shows the shifted hour.
    const double change = MakeDate(c.changeYear, c.changeMonth, c.changeDay).SecondsFrom1970();
    for (int step = 0; step < 10; ++step) {
        // From noon on 6 March 2024 in New York, step 3 is 9 March at 12:00 and step 4 is 10 March
        // at 13:00. The date still agrees with the one counted in UTC, and GetNoonOf brings the
        // time back to 12:00.
        const DateTime stepped(start + step * kSecondsPerDay);
        int64_t y = c.year;
        int64_t m = c.month;
        int64_t d = c.day;
        AddCivilDays(y, m, d, step);
        const DateTime noon = MakeDate(y, m, d);
        EXPECT_EQ(stepped.Year(), y) << "step " << step;
        EXPECT_EQ(stepped.Month(), m) << "step " << step;
        EXPECT_EQ(stepped.Day(), d) << "step " << step;
        EXPECT_EQ(stepped.Hour(), noon.SecondsFrom1970() >= change ? c.hourAfter : 12)
            << "step " << step;
        EXPECT_TRUE(IsSameDay(stepped.SecondsFrom1970(), noon.SecondsFrom1970()));
        EXPECT_EQ(GetNoonOf(stepped.SecondsFrom1970()), noon);
    }
}

// Each row starts four days before its change, so steps 0 to 3 keep hour 12 and steps 4 to 9 show
// the shifted hour. Each zone appears with both a spring and an autumn change.
INSTANTIATE_TEST_SUITE_P(
    Changes, DayStepTest,
    ::testing::Values(DstCase{"America/New_York", 2024, 3, 6, 2024, 3, 10, 13},
                      DstCase{"America/New_York", 2024, 10, 30, 2024, 11, 3, 11},
                      DstCase{"Europe/Berlin", 2024, 3, 27, 2024, 3, 31, 13},
                      DstCase{"Europe/Berlin", 2024, 10, 23, 2024, 10, 27, 11}));

// On the day of the change itself noon stays well inside the day, and in a zone whose clock
// jumps at midnight the day still has its noon date.
TEST(NoonDatesChangeDayTest, NoonOfChangeDays) {
    {
        // Twelve hours after midnight would be 13:00 on 10 March and 11:00 on 3 November, so these
        // expectations hold only if noon is taken from the wall clock.
        ScopedTimeZone zone("America/New_York");
        ExpectLocal(MakeDate(2024, 3, 10), 2024, 3, 10, 12);
        ExpectLocal(MakeDate(2024, 11, 3), 2024, 11, 3, 12);
        ExpectLocal(GetNoonOf(LocalSeconds(2024, 3, 10, 23, 59, 59)), 2024, 3, 10, 12);
    }
    {
        ScopedTimeZone zone("America/Santiago");
        // 2024-09-08 has no 00:00: the clock goes from 23:59:59 to 01:00.
        const DateTime noon = MakeDate(2024, 9, 8);
        EXPECT_EQ(noon.Day(), 8);
        // The day must be exact, but with its first hour missing the hour may be 12 or 13.
        EXPECT_GE(noon.Hour(), 12);
        EXPECT_LE(noon.Hour(), 13);
        EXPECT_EQ(GetNoonOf(LocalSeconds(2024, 9, 8, 23, 0, 0)), noon);
        EXPECT_FALSE(IsSameDay(noon.SecondsFrom1970(), MakeDate(2024, 9, 7).SecondsFrom1970()));
    }
}

// Values no date can hold: the readers stay defined and GetNoonOf still gives a day.
TEST(NoonDatesLimitsTest, NonFiniteAndHugeInstants) {
    // UTC is needed for the 1970 expectation: instant 0 is still 31 December 1969 in zones west of
    // it.
    ScopedTimeZone zone("UTC");
    // NaN and infinity are turned into instant 0, whereas huge finite values are held at the ends
    // of the range, years 1 and 9999. MakeDate does not clamp in this way and throws for the year
    // 10000.
    EXPECT_EQ(DateTime(std::nan("")).SecondsFrom1970(), 0);
    EXPECT_EQ(DateTime(INFINITY).SecondsFrom1970(), 0);
    ExpectLocal(GetNoonOf(std::nan("")), 1970, 1, 1, 12);
    EXPECT_EQ(DateTime(1e300).Year(), 9999);
    EXPECT_EQ(DateTime(-1e300).Year(), 1);
    EXPECT_EQ(GetNoonOf(1e300).Year(), 9999);
    EXPECT_THROW(MakeDate(10000, 1, 1), std::invalid_argument);
}

} // namespace
