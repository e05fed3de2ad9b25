#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "state/DayStatus.h"
#include "state/LocalDay.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The conversions and a course's day status under no holidays: no start-up state is read.
using LocalDayTest = ::testing::Test;

// The remembered conversions agree with DateTime's own on instants spread over four centuries,
// including those just before and after local midnight, in zones with and without clock
// changes.
TEST_F(LocalDayTest, AgreesWithDateTime) {
    for (const char* zone : {"UTC", "America/New_York", "Europe/Berlin", "Australia/Lord_Howe"}) {
        ScopedTimeZone scoped(zone);
        LocalDay::RefreshTimeZone();
        uint64_t state = 12345;
        for (int i = 0; i < 4000; ++i) {
            state = state * 6364136223846793005ULL + 1442695040888963407ULL;
            // -2e9 to 8.9e9 seconds: 1906 to 2252.
            const double seconds =
                -2e9 + static_cast<double>(state >> 11) / 9007199254740992.0 * 1.09e10;
            for (double t : {std::floor(seconds), std::floor(seconds) + 0.5}) {
                const DateTime date(t);
                const LocalDay day = LocalDay::Of(t);
                ASSERT_EQ(day.year, date.Year()) << zone << " " << t;
                ASSERT_EQ(day.month, date.Month()) << zone << " " << t;
                ASSERT_EQ(day.day, date.Day()) << zone << " " << t;
                ASSERT_EQ(day.weekday, date.DayOfWeek()) << zone << " " << t;
            }
        }
    }
}

TEST_F(LocalDayTest, TakesUpAChangeOfTimeZone) {
    // 23:30 UTC on Monday 3 June 2024 is already Tuesday in Berlin.
    const double instant = 1717457400;
    const RegimenClass mondayOnly = MakeCourse("-x-----", 7);
    {
        ScopedTimeZone scoped("UTC");
        EXPECT_EQ(GetDayStatus(mondayOnly, DateTime(instant)), 0);
        EXPECT_EQ(LocalDay::Of(instant).day, 3);
    }
    {
        ScopedTimeZone scoped("Europe/Berlin");
        EXPECT_EQ(GetDayStatus(mondayOnly, DateTime(instant)), 1);
        EXPECT_EQ(LocalDay::Of(instant).day, 4);
    }
}

// While a zone is held the TZ variable is read no more; once every hold has ended, a change of
// zone is taken up again.
TEST_F(LocalDayTest, AHeldZoneIsReadOnceAndAChangeIsTakenUpAfterwards) {
    const double instant = 1717457400; // 23:30 UTC on Monday 3 June 2024
    ScopedTimeZone utc("UTC");
    const int64_t before = LocalDay::ZoneReadings();
    {
        const LocalDay::ZoneHeld held;
        {
            const LocalDay::ZoneHeld inner;
            LocalDay::RefreshTimeZone();
        }
        LocalDay::RefreshTimeZone();
        EXPECT_EQ(LocalDay::Of(instant).day, 3);
    }
    EXPECT_EQ(LocalDay::ZoneReadings(), before + 1);
    ScopedTimeZone berlin("Europe/Berlin");
    LocalDay::RefreshTimeZone();
    EXPECT_EQ(LocalDay::Of(instant).day, 4);
}

TEST_F(LocalDayTest, OutOfRangeInstantsAreReadAsDateTimeReadsThem) {
    ScopedTimeZone scoped("UTC");
    LocalDay::RefreshTimeZone();
    EXPECT_EQ(LocalDay::Of(std::numeric_limits<double>::quiet_NaN()), LocalDay::Of(0));
    EXPECT_EQ(LocalDay::Of(std::numeric_limits<double>::infinity()), LocalDay::Of(0));
    EXPECT_EQ(LocalDay::Of(1e300).year, 9999);
    EXPECT_EQ(LocalDay::Of(-1e300).year, 1);
    EXPECT_EQ(LocalDay::Of(-0.5).day, 31); // 1969-12-31 23:59:59.5
}

TEST_F(LocalDayTest, MonthLengths) {
    EXPECT_EQ(LocalDay::DaysInMonth(2024, 2), 29);
    EXPECT_EQ(LocalDay::DaysInMonth(2023, 2), 28);
    EXPECT_EQ(LocalDay::DaysInMonth(1900, 2), 28);
    EXPECT_EQ(LocalDay::DaysInMonth(2000, 2), 29);
    EXPECT_EQ(LocalDay::DaysInMonth(2024, 4), 30);
    EXPECT_EQ(LocalDay::DaysInMonth(2024, 12), 31);
    EXPECT_EQ(LocalDay::DaysInMonth(2024, 0), 0);
    EXPECT_EQ(LocalDay::DaysInMonth(2024, 13), 0);
}

} // namespace
