/*
 * Checks the search for a course's next treatment day, which depends on the weekday mask, the
 * treatments per week and the closed days in gHolidays. A table of cases drives the weekly rules,
 * each case following a chain in which one result is the starting date of the next call. The
 * remaining tests cover closed days, searches that can find nothing, dates that are not finite,
 * and clock changes. FindNextTreatmentDay returns an empty optional when there is no day, while
 * GetNextTreatmentDay turns that into 0.0.
 */
#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"

#include "state/NextTreatmentDay.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// June 2024: Mon 3, Tue 4, Wed 5, Thu 6, Fri 7, Sat 8, Sun 9, Mon 10 ... Mon 17.
struct NextDayCase {
    const char* what;
    // Seven characters, "x" for a day the course treats on and "-" for a day off.
    const char* week; // Sunday to Saturday
    int32_t daysPerWeek;
    int day; // June 2024
    // The successive results, each searched from the one before it.
    std::vector<std::string> expected;
};

class NextTreatmentDayTest : public ScheduleTest,
                             public ::testing::WithParamInterface<NextDayCase> {};

TEST_P(NextTreatmentDayTest, FollowsTheWeeklyRule) {
    const NextDayCase& c = GetParam();
    // The weekly count goes both into the course and into each call below, so the two always agree
    // in this test.
    const RegimenClass course = MakeCourse(c.week, c.daysPerWeek);
    double date = Noon(2024, 6, c.day);
    for (const std::string& expected : c.expected) {
        const double next = GetNextTreatmentDay(course, date, c.daysPerWeek);
        EXPECT_EQ(Ymd(next), expected) << c.what << " after " << Ymd(date);
        // Always whole day steps after the given date, never the given date itself.
        EXPECT_GT(next, date);
        // A step is a whole number of fixed-length days, so the remainder is exactly zero even in
        // a zone whose clock changes.
        EXPECT_EQ(std::fmod(next - date, kScheduleSecondsPerDay), 0.0);
        date = next;
    }
}

// With three a week, Tuesday the 4th leads to Thursday the 6th; two days on is Saturday, which is
// off, so the answer is Monday the 10th. Two a week alternates three and four days: 3, 6, 10, 13.
// Five a week with every day enabled still leaves the weekend out, and six leaves out Sunday.
// Weekly adds seven days. Counts outside 1 to 7 are covered by 0, which acts as 5, and 9, which
// acts as 7.
INSTANTIATE_TEST_SUITE_P(
    Rules, NextTreatmentDayTest,
    ::testing::Values(
        NextDayCase{"3/wk from Monday",
                    "-xxxxx-",
                    3,
                    3,
                    {"2024-06-05", "2024-06-07", "2024-06-10", "2024-06-12"}},
        NextDayCase{"3/wk from Tuesday", "-xxxxx-", 3, 4, {"2024-06-06", "2024-06-10"}},
        NextDayCase{
            "2/wk from Monday", "-xxxxx-", 2, 3, {"2024-06-06", "2024-06-10", "2024-06-13"}},
        NextDayCase{
            "2/wk from Wednesday", "-xxxxx-", 2, 5, {"2024-06-07", "2024-06-11", "2024-06-14"}},
        NextDayCase{"4/wk from Thursday", "-xxxxx-", 4, 6, {"2024-06-10", "2024-06-11"}},
        NextDayCase{"4/wk from Friday", "-xxxxx-", 4, 7, {"2024-06-10"}},
        NextDayCase{"table from Saturday", "-xxxxx-", 3, 8, {"2024-06-10"}},
        NextDayCase{"table from Sunday", "-xxxxx-", 2, 9, {"2024-06-10"}},
        NextDayCase{"3/wk jump onto a day off", "-xx-xx-", 3, 3, {"2024-06-06"}},
        NextDayCase{"2/wk of Mon Wed Fri: first and last only",
                    "-x-x-x-",
                    2,
                    3,
                    {"2024-06-07", "2024-06-10", "2024-06-14"}},
        NextDayCase{"5/wk with all days on skips the weekend",
                    "xxxxxxx",
                    5,
                    6,
                    {"2024-06-07", "2024-06-10"}},
        NextDayCase{"5/wk with only Sunday off skips Saturday", "-xxxxxx", 5, 7, {"2024-06-10"}},
        NextDayCase{"5/wk with only Wednesday off",
                    "xxx-xxx",
                    5,
                    4,
                    {"2024-06-06", "2024-06-07", "2024-06-08", "2024-06-10", "2024-06-11"}},
        NextDayCase{
            "6/wk with all days on", "xxxxxxx", 6, 7, {"2024-06-08", "2024-06-10", "2024-06-11"}},
        NextDayCase{
            "5/wk on Mon Wed Fri", "-x-x-x-", 5, 3, {"2024-06-05", "2024-06-07", "2024-06-10"}},
        NextDayCase{"weekly", "-xxxxx-", 1, 3, {"2024-06-10", "2024-06-17"}},
        NextDayCase{"weekly at weekends accepts any weekday", "x-----x", 1, 8, {"2024-06-15"}},
        NextDayCase{"weekly on the one enabled day", "--x----", 1, 4, {"2024-06-11"}},
        NextDayCase{"0/wk counts as 5", "-xxxxx-", 0, 7, {"2024-06-10", "2024-06-11"}},
        NextDayCase{"7/wk", "xxxxxxx", 7, 7, {"2024-06-08", "2024-06-09"}},
        NextDayCase{"above 7/wk counts as 7", "xxxxxxx", 9, 7, {"2024-06-08"}}));

TEST_F(ScheduleTest, StaleZeroEnabledCountChoosesTheAllDaysRules) {
    // numEnabledDays 0 with every day on: 5/wk then thins to Monday to Friday.
    RegimenClass course = MakeCourse("xxxxxxx", 5);
    // The stored count now contradicts the mask, which still has every day on. The result must
    // match the table's row for five a week with all days on.
    course.numEnabledDays = 0;
    EXPECT_EQ(Ymd(GetNextTreatmentDay(course, Noon(2024, 6, 7), 5)), "2024-06-10");
}

TEST_F(ScheduleTest, ClosedDayPushesTheTreatmentOn) {
    RegimenClass course = MakeCourse("-xxxxx-", 3);
    // Year 0 makes this entry apply on 5 June of every year.
    gHolidays.dateList.push_back(Entry(0, 6, 5, MyDateClass::kFixedDate, MyDateClass::kClosed));
    // The jump from Monday lands on the closed Wednesday; Monday to Friday search goes on.
    EXPECT_EQ(Ymd(GetNextTreatmentDay(course, Noon(2024, 6, 3), 3)), "2024-06-06");
    // Two days after Thursday is Saturday, which is off, so the search continues to Monday.
    EXPECT_EQ(Ymd(GetNextTreatmentDay(course, Noon(2024, 6, 6), 3)), "2024-06-10");

    // Weekly: the closed Monday moves the week's treatment to Tuesday, and the next week
    // counts from that Tuesday.
    gHolidays.dateList = {Entry(0, 6, 10, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    // The course is changed together with the argument passed below, so that both say once a week.
    course.TxDaysPerWk = 1;
    const double tuesday = GetNextTreatmentDay(course, Noon(2024, 6, 3), 1);
    EXPECT_EQ(Ymd(tuesday), "2024-06-11");
    EXPECT_EQ(Ymd(GetNextTreatmentDay(course, tuesday, 1)), "2024-06-18");
}

TEST_F(ScheduleTest, NoTreatmentDayGivesUpInsteadOfHanging) {
    // Weekly at weekends, the next Saturday closed: the Monday-to-Friday search can never pass.
    RegimenClass weekend = MakeCourse("x-----x", 1);
    // Seven days from Saturday the 8th is the 15th, the very day closed here. The search that
    // follows looks from Monday to Friday, and this mask has none of those days.
    gHolidays.dateList.push_back(Entry(0, 6, 15, MyDateClass::kFixedDate, MyDateClass::kClosed));
    EXPECT_FALSE(FindNextTreatmentDay(weekend, Noon(2024, 6, 8), 1).has_value());
    // Callers must test for 0.0 before using the result: read as an instant it is the start of
    // 1970.
    EXPECT_EQ(GetNextTreatmentDay(weekend, Noon(2024, 6, 8), 1), 0.0);

    // A mask with no day at all, under every rule.
    RegimenClass none = MakeCourse("-------", 5);
    // Runs one past each end of the valid range of 1 to 7, so the fallbacks for odd counts must
    // give up as well.
    for (int32_t k = 0; k <= 8; ++k) {
        EXPECT_FALSE(FindNextTreatmentDay(none, Noon(2024, 6, 3), k).has_value()) << k;
    }

    // Every day of the year closed by fixed dates.
    RegimenClass everyDay = MakeCourse("xxxxxxx", 7);
    gHolidays.dateList.clear();
    // The entries for days like 31 April match no date and do no harm. Since they recur every
    // year, searching further ahead cannot find an open day either.
    for (int32_t month = 1; month <= 12; ++month) {
        for (int32_t day = 1; day <= 31; ++day) {
            gHolidays.dateList.push_back(
                Entry(0, month, day, MyDateClass::kFixedDate, MyDateClass::kClosed));
        }
    }
    EXPECT_EQ(GetNextTreatmentDay(everyDay, Noon(2024, 6, 3), 7), 0.0);
}

// Neither NaN nor infinity lies on a calendar day, so the result is empty instead of a date worked
// out from it.
TEST_F(ScheduleTest, NonFiniteDateHasNoNextDay) {
    const RegimenClass course = MakeCourse();
    EXPECT_FALSE(FindNextTreatmentDay(course, std::nan(""), 5).has_value());
    EXPECT_FALSE(
        FindNextTreatmentDay(course, std::numeric_limits<double>::infinity(), 5).has_value());
}

TEST_F(ScheduleTest, StepsKeepTheCalendarDayAcrossClockChanges) {
    for (const char* zone : {"America/New_York", "Europe/Berlin", "UTC"}) {
        // The zone has to be in force before Noon is called, because noon is taken in local time.
        ScopedTimeZone scoped(zone);
        const RegimenClass course = MakeCourse("xxxxxxx", 7);
        // 9 to 11 March 2024 crosses the spring change in New York (10 March).
        const double saturday = Noon(2024, 3, 9);
        // Steps have a fixed length, so in New York the Sunday result falls at 13:00 by the wall
        // clock. Starting from noon leaves enough room on either side for the calendar day to stay
        // right.
        const double sunday = GetNextTreatmentDay(course, saturday, 7);
        const double monday = GetNextTreatmentDay(course, sunday, 7);
        EXPECT_EQ(Ymd(sunday), "2024-03-10") << zone;
        EXPECT_EQ(Ymd(monday), "2024-03-11") << zone;
        // Noon to noon over this weekend is only 47 hours in New York, yet the difference must be
        // two full days of seconds.
        EXPECT_EQ(monday - saturday, 2 * kScheduleSecondsPerDay) << zone;
    }
}

} // namespace
