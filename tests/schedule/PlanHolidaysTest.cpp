/*
 * Exercises the days closed for one plan, kept in the global gPlanHolidays. SetUserHoliday adds or
 * removes a dated entry, IsPlanHoliday looks a date up, and GetDayStatus gives the day's resulting
 * status for a course. The fixture resets the globals around each test, so a test can write the
 * lists directly to build states such as duplicates or a stale numDays.
 */
#include "ScheduleTestSupport.h"

#include "schedule/PlanHolidays.h"
#include "state/DayStatus.h"

namespace {

using PlanHolidaysTest = ScheduleTest;

TEST_F(PlanHolidaysTest, ClosingTwiceKeepsOneEntry) {
    SetUserHoliday(2024, 12, 24, true);
    SetUserHoliday(2024, 12, 24, true);
    ASSERT_EQ(gPlanHolidays.dateList.size(), 1u);
    EXPECT_EQ(gPlanHolidays.numDays, 1);
    const MyDateClass& entry = gPlanHolidays.dateList[0];
    // The initializer starts with month and day; the year comes last.
    EXPECT_EQ(entry, (MyDateClass{12, 24, 8, "user defined", "unknown", 1, 2024}));
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2024, 12, 24)));
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2025, 12, 24)));
}

// Each call removes one entry, so a date listed twice stays closed until the second call.
TEST_F(PlanHolidaysTest, ReopeningRemovesTheLastMatchOnly) {
    gPlanHolidays.dateList = {Entry(2024, 6, 4, 8, 1, "first"), Entry(2024, 6, 5, 8, 1),
                              Entry(2024, 6, 4, 8, 1, "second")};
    // A wrong count on purpose: 2 afterwards shows numDays is taken from the list, as decrementing
    // would give -1.
    gPlanHolidays.numDays = 0;
    SetUserHoliday(2024, 6, 4, false);
    ASSERT_EQ(gPlanHolidays.dateList.size(), 2u);
    EXPECT_EQ(gPlanHolidays.dateList[0].name, "first");
    EXPECT_EQ(gPlanHolidays.numDays, 2);
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2024, 6, 4)));
    SetUserHoliday(2024, 6, 4, false);
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2024, 6, 4)));
    EXPECT_EQ(gPlanHolidays.numDays, 1);
}

TEST_F(PlanHolidaysTest, ReopeningAnUnknownDateChangesNothing) {
    // 4 June 2024 is a Tuesday, a treatment day of the default course, so the status 1 below comes
    // from this entry.
    gHolidays.dateList = {Entry(0, 6, 4, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    gPlanHolidays.dateList = {Entry(2024, 6, 5, 8, 1)};
    // Even without a match the count is refreshed, from 7 to 1.
    gPlanHolidays.numDays = 7;
    SetUserHoliday(2024, 6, 4, false);
    EXPECT_EQ(gPlanHolidays.dateList.size(), 1u);
    EXPECT_EQ(gPlanHolidays.numDays, 1);
    EXPECT_EQ(gHolidays.dateList.size(), 1u);
    // The clinic's holiday still closes it.
    EXPECT_EQ(GetDayStatus(MakeCourse(), MakeDate(2024, 6, 4)), 1);
}

TEST_F(PlanHolidaysTest, ClearRemovesEverySkipDay) {
    SetUserHoliday(2024, 6, 4, true);
    SetUserHoliday(2024, 6, 5, true);
    SetUserHoliday(2024, 6, 6, true);
    gPlanHolidays.dateList.push_back(Entry(0, 1, 1, MyDateClass::kFixedDate, 1, "kept"));
    ClearPlanHolidays();
    ASSERT_EQ(gPlanHolidays.dateList.size(), 1u);
    EXPECT_EQ(gPlanHolidays.dateList[0].name, "kept");
    EXPECT_EQ(gPlanHolidays.numDays, 1);

    gPlanHolidays.dateList.clear();
    // An already empty list still gets its count reset.
    gPlanHolidays.numDays = 5;
    ClearPlanHolidays();
    EXPECT_EQ(gPlanHolidays.numDays, 0);
}

TEST_F(PlanHolidaysTest, YearZeroSkipDayIsShownButDoesNotClose) {
    gPlanHolidays.dateList = {Entry(0, 3, 17, MyDateClass::kSpecificDate, MyDateClass::kClosed)};
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2024, 3, 17)));
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2031, 3, 17)));
    // 17 March 2024 is a Sunday, hence a course treated all week.
    EXPECT_EQ(GetDayStatus(MakeCourse("xxxxxxx"), MakeDate(2024, 3, 17)), 0);
}

TEST_F(PlanHolidaysTest, LeapDay) {
    SetUserHoliday(2028, 2, 29, true);
    EXPECT_TRUE(IsPlanHoliday(MakeDate(2028, 2, 29)));
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2028, 3, 1)));
    // 2032 has a 29 February too, so only the year differs.
    EXPECT_FALSE(IsPlanHoliday(MakeDate(2032, 2, 29)));
    EXPECT_EQ(GetDayStatus(MakeCourse("xxxxxxx"), MakeDate(2028, 2, 29)), 1);
}

} // namespace
