#include "ScheduleTestSupport.h"

#include "settings/PrefsClass.h"
#include "state/DayStatus.h"

#include <vector>

namespace {

using DayStatusTest = ScheduleTest;

int32_t StatusOn(const RegimenClass& course, int year, int month, int day) {
    return GetDayStatus(course, MakeDate(year, month, day));
}

int32_t CodeOn(int year, int month, int day,
               const std::array<bool, 7>& clinicWeek = PrefsClass::kStandardWeek) {
    return GetHolidayCode(MakeDate(year, month, day), clinicWeek);
}

constexpr int32_t kThursday = 5;

TEST_F(DayStatusTest, FourthAndLastThursdayOfNovember) {
    const RegimenClass course = MakeCourse("xxxxxxx");
    gHolidays.dateList = {Entry(0, 11, 4, kThursday, MyDateClass::kClosed)};
    // November 2023 has Thursdays 2, 9, 16, 23, 30; November 2024 has 7, 14, 21, 28.
    EXPECT_EQ(StatusOn(course, 2023, 11, 23), 1);
    EXPECT_EQ(StatusOn(course, 2023, 11, 30), 0);
    EXPECT_EQ(StatusOn(course, 2024, 11, 28), 1);
    EXPECT_EQ(StatusOn(course, 2024, 11, 21), 0);
    EXPECT_EQ(StatusOn(course, 2024, 11, 29), 0); // the Friday after

    gHolidays.dateList = {Entry(0, 11, 5, kThursday, MyDateClass::kClosed)};
    EXPECT_EQ(StatusOn(course, 2023, 11, 30), 1);
    EXPECT_EQ(StatusOn(course, 2023, 11, 23), 0);
    EXPECT_EQ(StatusOn(course, 2024, 11, 28), 1); // only four: the fourth is the last

    gHolidays.dateList = {Entry(0, 11, 0, kThursday, MyDateClass::kClosed)};
    for (int day : {2, 9, 16, 23, 30}) {
        EXPECT_EQ(StatusOn(course, 2023, 11, day), 0) << day;
    }
}

TEST_F(DayStatusTest, YearGate) {
    const RegimenClass course = MakeCourse("xxxxxxx");
    // First Monday of September only in 2025 (1 September 2025); 4 July every year.
    gHolidays.dateList = {Entry(2025, 9, 1, 2, MyDateClass::kClosed),
                          Entry(0, 7, 4, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    EXPECT_EQ(StatusOn(course, 2025, 9, 1), 1);
    EXPECT_EQ(StatusOn(course, 2024, 9, 2), 0);
    EXPECT_EQ(StatusOn(course, 2024, 7, 4), 1);
    EXPECT_EQ(StatusOn(course, 2031, 7, 4), 1);
}

TEST_F(DayStatusTest, PrecedenceOfWeekdayAndLists) {
    RegimenClass course = MakeCourse("-xxxxx-");
    // Saturday 8 June 2024 is off for the course: 1 even when the clinic is open that day.
    gHolidays.dateList = {Entry(0, 6, 8, MyDateClass::kFixedDate, MyDateClass::kOpen)};
    EXPECT_EQ(StatusOn(course, 2024, 6, 8), 1);

    // A disabled clinic specific date comes before the plan's closed date.
    gHolidays.dateList = {Entry(2024, 6, 4, MyDateClass::kSpecificDate, MyDateClass::kOff)};
    gPlanHolidays.dateList = {Entry(2024, 6, 4, MyDateClass::kSpecificDate, MyDateClass::kClosed)};
    EXPECT_EQ(StatusOn(course, 2024, 6, 4), 0);

    // The plan's closed date comes before an open clinic rule.
    gHolidays.dateList = {Entry(0, 6, 4, MyDateClass::kFixedDate, MyDateClass::kOpen)};
    EXPECT_EQ(StatusOn(course, 2024, 6, 4), 1);
    // Without the plan date the open rule passes its code through.
    gPlanHolidays.dateList.clear();
    EXPECT_EQ(StatusOn(course, 2024, 6, 4), 2);

    // A plan entry of another kind is ignored; a specific date with year 0 matches nothing.
    gHolidays.dateList.clear();
    gPlanHolidays.dateList = {Entry(0, 6, 5, MyDateClass::kFixedDate, MyDateClass::kClosed),
                              Entry(0, 6, 6, MyDateClass::kSpecificDate, MyDateClass::kClosed)};
    EXPECT_EQ(StatusOn(course, 2024, 6, 5), 0);
    EXPECT_EQ(StatusOn(course, 2024, 6, 6), 0);
}

TEST_F(DayStatusTest, ClinicSpecificDateClosesButIsNoCalendarHoliday) {
    const RegimenClass course = MakeCourse("xxxxxxx");
    gHolidays.dateList = {
        Entry(2024, 6, 4, MyDateClass::kSpecificDate, MyDateClass::kClosed, "Inspection"),
        Entry(2024, 6, 8, MyDateClass::kSpecificDate, MyDateClass::kClosed, "Move")};
    EXPECT_EQ(StatusOn(course, 2024, 6, 4), 1);
    EXPECT_EQ(CodeOn(2024, 6, 4), 0); // a Tuesday
    EXPECT_EQ(CodeOn(2024, 6, 8), 3); // a Saturday, off in the standard week
    EXPECT_EQ(GetMonthHolidayNames(6, 2024), "");
}

TEST_F(DayStatusTest, FirstMatchDecidesEvenWhenDisabled) {
    const RegimenClass course = MakeCourse("xxxxxxx");
    // 28 November 2024 is the fourth Thursday.
    gHolidays.dateList = {Entry(0, 11, 28, MyDateClass::kFixedDate, MyDateClass::kOff, "Old rule"),
                          Entry(0, 11, 4, kThursday, MyDateClass::kClosed, "Thanksgiving")};
    EXPECT_EQ(StatusOn(course, 2024, 11, 28), 0);
    EXPECT_EQ(CodeOn(2024, 11, 28), 0);
    EXPECT_EQ(GetMonthHolidayNames(11, 2024), "Old rule, Thanksgiving");
}

TEST_F(DayStatusTest, CalendarCodesFollowTheClinicsWeek) {
    // Saturday 8, Sunday 9 and Monday 10 June 2024, default week Monday to Friday.
    gHolidays.dateList = {Entry(0, 6, 8, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    EXPECT_EQ(CodeOn(2024, 6, 8), 4);
    gHolidays.dateList = {Entry(0, 6, 8, MyDateClass::kFixedDate, MyDateClass::kOpen)};
    EXPECT_EQ(CodeOn(2024, 6, 8), 5);
    EXPECT_EQ(CodeOn(2024, 6, 9), 3);
    EXPECT_EQ(CodeOn(2024, 6, 10), 0);
    gHolidays.dateList = {Entry(0, 6, 10, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    EXPECT_EQ(CodeOn(2024, 6, 10), 1);
    // The plan's closed dates are not calendar holidays.
    gHolidays.dateList.clear();
    gPlanHolidays.dateList = {Entry(2024, 6, 10, MyDateClass::kSpecificDate, MyDateClass::kClosed)};
    EXPECT_EQ(CodeOn(2024, 6, 10), 0);
    // A Saturday treated in the clinic's week, and a Monday it has off.
    const std::array<bool, 7> tuesdayToSaturday = {false, false, true, true, true, true, true};
    EXPECT_EQ(CodeOn(2024, 6, 8, tuesdayToSaturday), 0);
    EXPECT_EQ(CodeOn(2024, 6, 10, tuesdayToSaturday), 3);
}

TEST_F(DayStatusTest, MonthHolidayNames) {
    gHolidays.dateList = {
        Entry(0, 12, 25, MyDateClass::kFixedDate, MyDateClass::kClosed, "Christmas"),
        Entry(0, 11, 4, kThursday, MyDateClass::kClosed, "Thanksgiving"),
        Entry(2025, 12, 24, MyDateClass::kFixedDate, MyDateClass::kOpen, "Eve"),
        Entry(0, 12, 26, MyDateClass::kFixedDate, MyDateClass::kOff, "Boxing Day"),
        Entry(0, 12, 31, MyDateClass::kSpecificDate, MyDateClass::kClosed, "Not named")};
    EXPECT_EQ(GetMonthHolidayNames(12, 2024), "Christmas, Boxing Day");
    EXPECT_EQ(GetMonthHolidayNames(12, 2025), "Christmas, Eve, Boxing Day");
    EXPECT_EQ(GetMonthHolidayNames(11, 2024), "Thanksgiving");
    EXPECT_EQ(GetMonthHolidayNames(1, 2024), "");
}

TEST_F(DayStatusTest, RuleMatchingOnEveryDayOfAYear) {
    // The last Monday of May and the third Monday of January, checked against the weekday of
    // every day of 2024 to 2027 worked out from the day number.
    const MyDateClass lastMonday = Entry(0, 5, 5, 2, MyDateClass::kClosed);
    const MyDateClass thirdMonday = Entry(0, 1, 3, 2, MyDateClass::kClosed);
    std::vector<std::string> memorial;
    std::vector<std::string> mlk;
    for (int year = 2024; year <= 2027; ++year) {
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= LocalDay::DaysInMonth(year, month); ++day) {
                const LocalDay d = LocalDay::Of(Noon(year, month, day));
                if (MatchesHolidayRule(lastMonday, d)) {
                    memorial.push_back(Ymd(Noon(year, month, day)));
                }
                if (MatchesHolidayRule(thirdMonday, d)) {
                    mlk.push_back(Ymd(Noon(year, month, day)));
                }
            }
        }
    }
    EXPECT_EQ(memorial,
              (std::vector<std::string>{"2024-05-27", "2025-05-26", "2026-05-25", "2027-05-31"}));
    EXPECT_EQ(mlk,
              (std::vector<std::string>{"2024-01-15", "2025-01-20", "2026-01-19", "2027-01-18"}));
}

} // namespace

namespace {

// The index of a long list of closed dates answers as walking the list does, first match
// deciding, for every day of two years: duplicates of one date with different codes, a
// clinic entry before the plan's, year-0 entries that match nothing.
TEST_F(DayStatusTest, IndexOfManyClosedDatesAnswersAsTheList) {
    const RegimenClass course = MakeCourse("-xxxxx-");
    gHolidays.dateList = {Entry(0, 7, 4, MyDateClass::kFixedDate, MyDateClass::kClosed)};
    gPlanHolidays.dateList.clear();
    for (int i = 0; i < 400; ++i) {
        const int year = 2024 + i % 2;
        const int month = 1 + (i * 7) % 12;
        const int day = 1 + (i * 11) % 28;
        const int32_t code = i % 3 == 0 ? MyDateClass::kOpen : MyDateClass::kClosed;
        gPlanHolidays.dateList.push_back(Entry(year, month, day, MyDateClass::kSpecificDate, code));
        // A later entry for the same date with the other code never decides.
        gPlanHolidays.dateList.push_back(
            Entry(year, month, day, MyDateClass::kSpecificDate,
                  code == MyDateClass::kOpen ? MyDateClass::kClosed : MyDateClass::kOpen));
    }
    gPlanHolidays.dateList.push_back(
        Entry(0, 3, 5, MyDateClass::kSpecificDate, MyDateClass::kClosed));
    gPlanHolidays.dateList.push_back(
        Entry(2024, 7, 4, MyDateClass::kSpecificDate, MyDateClass::kOpen));

    std::vector<int32_t> walked;
    std::vector<int32_t> indexed;
    const double first = MakeDate(2024, 1, 1).SecondsFrom1970();
    for (int d = 0; d < 731; ++d) {
        walked.push_back(GetDayStatus(course, DateTime(first + d * 86400.0)));
    }
    {
        const PlanClosedDatesIndex index;
        for (int d = 0; d < 731; ++d) {
            indexed.push_back(GetDayStatus(course, DateTime(first + d * 86400.0)));
        }
    }
    EXPECT_EQ(indexed, walked);
    // 4 July 2024 is a Thursday: the clinic's closed fixed date loses to the plan's open date.
    EXPECT_EQ(StatusOn(course, 2024, 7, 4), MyDateClass::kOpen);
}

} // namespace
