// The day cells of a calendar month: where each day falls, which days are disabled, the course
// colours of a day in IMR and ESC mode, holiday codes, skip days and today, also in time zones
// whose clocks change within the month.
#include "schedule/CalendarMonth.h"

#include "ScheduleTestSupport.h"
#include "ScopedTimeZone.h"
#include "base/Palette.h"
#include "engine/FractionDates.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"

#include <array>
#include <string>
#include <vector>

namespace {

class CalendarMonthTest : public ScheduleTest {
protected:
    void SetUp() override {
        ScheduleTest::SetUp();
        for (std::size_t c = 0; c < 8; ++c) {
            courses[c] = MakeCourse();
            courses[c].bColor = Color{static_cast<uint8_t>(10 + c), 20, 30};
        }
        esc = MakeCourse();
        esc.bColor = Color{200, 100, 50};
    }

    CalendarMonthCells Cells(int64_t month, int64_t year, bool imr = true) {
        CalendarMonthInput input;
        input.month = month;
        input.year = year;
        input.imrMode = imr;
        input.courses = courses.data();
        input.escCourse = &esc;
        input.today = today;
        input.clinicWeek = PrefsClass::kStandardWeek;
        return CalendarMonth(input);
    }

    // Gives the course one fraction on each of the days (noon), in slots from 1.
    static void TreatOn(RegimenClass& course, const std::vector<double>& days) {
        course.fractionDate.fill(0);
        int slot = 1;
        for (double day : days) {
            course.fractionDate[static_cast<std::size_t>(slot++)] = day;
        }
        course.numFractions = slot - 1;
        course.include = true;
    }

    // The day numbers at positions 0 to 41, 0 where the cell is disabled.
    static std::vector<int> DayGrid(const CalendarMonthCells& cells) {
        std::vector<int> days;
        for (const CalendarDayClass& cell : cells) {
            days.push_back(cell.enabled ? static_cast<int>(cell.d->Day()) : 0);
        }
        return days;
    }

    std::array<RegimenClass, 9> courses;
    RegimenClass esc;
    double today = 0;
};

TEST(CalendarMonthCalendar, LeapYearsAndWeekdayOfTheFirst) {
    EXPECT_FALSE(IsLeapYr(1900));
    EXPECT_TRUE(IsLeapYr(2000));
    EXPECT_TRUE(IsLeapYr(2024));
    EXPECT_FALSE(IsLeapYr(2025));
    EXPECT_FALSE(IsLeapYr(2100));
    // 1 January 1899 was a Sunday; each year adds its length modulo 7 (1, or 2 in a leap
    // year). 1899..1969 are 71 years with 17 leap years (1904..1968): 88. 1899..2023 are 125
    // years with 30 leap years: 155, plus January's 31 gives February 2024: 186.
    EXPECT_EQ(iNumOfDays(1899, 1), 0);
    EXPECT_EQ(iNumOfDays(1970, 1), 88);
    EXPECT_EQ(iNumOfDays(2024, 2), 186);
    EXPECT_EQ(iNumOfDays(1898, 5), 0);
    EXPECT_EQ(iNumOfDays(2100, 1), 0);
    EXPECT_EQ(iNumOfDays(2025, 13), 0);
    struct Case {
        int64_t year, month, weekday;
    };
    // Weekdays of the 1st from a printed calendar, 0 Sunday.
    for (const Case& c : {Case{1970, 1, 4}, Case{2000, 3, 3}, Case{2024, 2, 4}, Case{2025, 3, 6},
                          Case{2026, 2, 0}, Case{2099, 12, 2}}) {
        EXPECT_EQ(iNumOfDays(c.year, c.month) % 7, c.weekday) << c.year << "-" << c.month;
    }
}

TEST_F(CalendarMonthTest, DaysFallOnTheirWeekdayColumns) {
    struct Case {
        int64_t year, month;
        int firstPosition, days;
    };
    // February 2024: a Thursday 1st and 29 days; February 2026: a Sunday 1st, 28 days, four
    // rows; March 2025: a Saturday 1st, the 31st at position 36 (row 5, Monday).
    for (const Case& c : {Case{2024, 2, 4, 29}, Case{2026, 2, 0, 28}, Case{2025, 3, 6, 31}}) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        const CalendarMonthCells cells = Cells(c.month, c.year);
        const std::vector<int> grid = DayGrid(cells);
        for (int p = 0; p < kCalendarCellCount; ++p) {
            const int expected = (p >= c.firstPosition && p < c.firstPosition + c.days)
                                     ? p - c.firstPosition + 1
                                     : 0;
            EXPECT_EQ(grid[static_cast<std::size_t>(p)], expected) << "position " << p;
        }
    }
    const CalendarMonthCells march = Cells(3, 2025);
    const CalendarDayClass& last = march[36];
    EXPECT_EQ(last.week, 5);
    EXPECT_EQ(last.weekDay, 1);
    EXPECT_EQ(last.X, 32);
    EXPECT_EQ(last.Y, 32 + 5 * 32);
    EXPECT_EQ(last.width, 33);
    EXPECT_EQ(last.Y + last.height, 225); // the sixth row ends at the canvas's lower edge
    EXPECT_EQ(last.d->Hour(), 12);
}

// 260 fractions Monday to Friday from Monday 3 June 2024: fraction 200 is Friday 7 March 2025,
// fraction 260 the 52nd Friday, 30 May 2025. Every one of them is marked, so the whole of May
// 2025 shows the course on its weekdays (22 of them) and June 2025 none.
TEST_F(CalendarMonthTest, EveryFractionOfALongCourseIsMarked) {
    RegimenClass& course = courses[0];
    course.startDate = DateTime(Noon(2024, 6, 3));
    course.numFractions = 260;
    course.include = true;
    ASSERT_GT(CalcFractionDates(course), 1);
    const auto treated = [&](int64_t month) {
        int days = 0;
        for (const CalendarDayClass& cell : Cells(month, 2025)) {
            days += cell.enabled && cell.cColorCount == 1 && cell.cColor[0] == course.bColor;
        }
        return days;
    };
    EXPECT_EQ(treated(3), 21); // March 2025: 21 weekdays
    EXPECT_EQ(treated(5), 22);
    EXPECT_EQ(treated(6), 0);
}

TEST_F(CalendarMonthTest, MonthsOutsideTheCalendarsYearsHaveNoDays) {
    for (auto [month, year] :
         std::vector<std::pair<int64_t, int64_t>>{{12, 1969}, {1, 2100}, {0, 2025}, {13, 2025}}) {
        const CalendarMonthCells cells = Cells(month, year);
        for (const CalendarDayClass& cell : cells) {
            EXPECT_FALSE(cell.enabled) << month << "/" << year;
        }
    }
    EXPECT_TRUE(Cells(1, 1970)[4].enabled);  // Thursday 1 January 1970
    EXPECT_TRUE(Cells(12, 2099)[2].enabled); // Tuesday 1 December 2099
}

TEST_F(CalendarMonthTest, CourseColoursOfADayForZeroToEightCourses) {
    // March 2025, the 12th (a Wednesday) at position 6 + 11 = 17.
    const double day = Noon(2025, 3, 12);
    for (int treating = 0; treating <= 8; ++treating) {
        SCOPED_TRACE(treating);
        for (int c = 0; c < 8; ++c) {
            TreatOn(courses[static_cast<std::size_t>(c)],
                    c < treating ? std::vector<double>{day} : std::vector<double>{});
        }
        const CalendarDayClass cell = Cells(3, 2025)[17];
        ASSERT_EQ(cell.d->Day(), 12);
        EXPECT_EQ(cell.cColorCount, treating);
        for (int k = 0; k < 8; ++k) {
            const Color expected =
                k < treating ? courses[static_cast<std::size_t>(k)].bColor : palette::kSilver;
            EXPECT_EQ(cell.cColor[static_cast<std::size_t>(k)], expected) << "entry " << k;
        }
    }
}

TEST_F(CalendarMonthTest, OnlyIncludedCoursesShowAndEachOnceADay) {
    const double day = Noon(2025, 3, 12);
    TreatOn(courses[1], {day});
    TreatOn(courses[4], {day});
    TreatOn(courses[6], {day});
    courses[6].include = false;   // not included: no colour
    courses[4].simulation = true; // a simulation still shows
    // Twice daily: two equal fraction dates on one day count once.
    TreatOn(courses[2], {day, day});
    courses[2].BID = true;
    const CalendarDayClass cell = Cells(3, 2025)[17];
    EXPECT_EQ(cell.cColorCount, 3);
    EXPECT_EQ(cell.cColor[0], courses[1].bColor);
    EXPECT_EQ(cell.cColor[1], courses[2].bColor);
    EXPECT_EQ(cell.cColor[2], courses[4].bColor);
    EXPECT_EQ(cell.cColor[3], palette::kSilver);
    // A weekend day without courses keeps the grey base colour.
    const CalendarDayClass sunday = Cells(3, 2025)[7];
    EXPECT_EQ(sunday.cColorCount, 0);
    EXPECT_EQ(sunday.bColor, palette::kGray);
    EXPECT_EQ(sunday.cColor[0], palette::kGray);
}

TEST_F(CalendarMonthTest, EmptyFractionSlotsAndSlotsPastTheCountMarkNoDay) {
    // 1 January 1970 local noon is never a fraction: slot 0 and empty slots hold 0.
    courses[0].include = true;
    courses[0].numFractions = 30;
    courses[0].fractionDate.fill(0);
    const CalendarMonthCells january = Cells(1, 1970);
    for (const CalendarDayClass& cell : january) {
        EXPECT_EQ(cell.enabled ? cell.cColorCount : 0, 0);
    }
    // A date past the fraction count is no fraction.
    TreatOn(courses[0], {Noon(2025, 3, 12), Noon(2025, 3, 13)});
    courses[0].numFractions = 1;
    const CalendarMonthCells march = Cells(3, 2025);
    EXPECT_EQ(march[17].cColorCount, 1);
    EXPECT_EQ(march[18].cColorCount, 0);
}

TEST_F(CalendarMonthTest, EscModeShowsTheEquivalentCourseAloneWhateverItsInclusion) {
    TreatOn(courses[0], {Noon(2025, 3, 12)});
    TreatOn(esc, {Noon(2025, 3, 13)});
    esc.include = false;
    const CalendarMonthCells cells = Cells(3, 2025, false);
    const CalendarDayClass& planDay = cells[17];
    const CalendarDayClass& escDay = cells[18];
    EXPECT_EQ(planDay.cColorCount, 1);
    EXPECT_EQ(planDay.cColor[0], palette::kSilver);
    EXPECT_EQ(escDay.cColorCount, 1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(escDay.cColor[static_cast<std::size_t>(k)], esc.bColor);
    }
}

TEST_F(CalendarMonthTest, HolidayCodesSkipDaysAndToday) {
    gHolidays.dateList.push_back(Entry(0, 3, 17, 0, 1, "Closed day")); // a Monday
    gHolidays.dateList.push_back(Entry(0, 3, 22, 0, 2, "Open Saturday"));
    SetUserHoliday(2025, 3, 19, true);
    today = Noon(2025, 3, 20) + 5 * 3600; // 17:00 on the 20th
    const CalendarMonthCells cells = Cells(3, 2025);
    auto at = [&](int day) { return cells[static_cast<std::size_t>(5 + day)]; };
    EXPECT_EQ(at(17).holiday, 1);
    EXPECT_EQ(at(22).holiday, 2 + 3); // open entry on a day the week has off
    EXPECT_EQ(at(23).holiday, 3);     // a Sunday
    EXPECT_EQ(at(18).holiday, 0);
    EXPECT_TRUE(at(19).userHoliday);
    EXPECT_FALSE(at(18).userHoliday);
    EXPECT_EQ(at(20).tColor, palette::kBlue);
    EXPECT_EQ(at(21).tColor, palette::kBlack);
    EXPECT_EQ(Cells(4, 2025)[4 + 19].tColor, palette::kBlack); // 20 April is not today
}

// A Monday-to-Friday course laid out across the month in which the clocks change shows exactly
// its weekdays, in zones that move the clock forward, back, and on the southern calendar.
TEST_F(CalendarMonthTest, TreatmentDaysAcrossClockChanges) {
    struct Zone {
        const char* tz;
        int64_t year, month;
    };
    for (const Zone& z : {Zone{"America/New_York", 2025, 3}, Zone{"Europe/Berlin", 2025, 10},
                          Zone{"Australia/Sydney", 2025, 4}}) {
        SCOPED_TRACE(z.tz);
        ScopedTimeZone zone(z.tz);
        LocalDay::RefreshTimeZone();
        RegimenClass& course = courses[0];
        course = MakeCourse();
        course.include = true;
        course.numFractions = 25;
        course.startDate = MakeDate(z.year, z.month, 3);
        CalcFractionDates(course);
        const CalendarMonthCells cells = Cells(z.month, z.year);
        for (const CalendarDayClass& cell : cells) {
            if (!cell.enabled) {
                continue;
            }
            const int64_t day = cell.d->Day();
            const bool weekday = cell.weekDay >= 1 && cell.weekDay <= 5;
            EXPECT_EQ(cell.cColorCount, weekday && day >= 3 ? 1 : 0) << "day " << day;
            EXPECT_EQ(cell.d->Hour(), 12) << "day " << day;
        }
    }
    LocalDay::RefreshTimeZone();
}

TEST_F(CalendarMonthTest, HitTestTakesTheInsideOfACellAndTheSharedLineGoesLeftAndUp) {
    const CalendarMonthCells cells = Cells(3, 2025); // the 1st at column 6 of row 0
    struct Case {
        int x, y, day; // 0: no day
    };
    for (const Case& c : {
             Case{6 * 32 + 16, 32 + 16, 1}, // the middle of the 1st
             Case{6 * 32 + 1, 33, 1},       // its first inside pixel
             Case{6 * 32, 48, 0},           // the line it shares with a disabled cell
             Case{0, 32 + 32 + 16, 0},      // the left edge line
             Case{1, 32 + 32 + 16, 2},      // the 2nd, Sunday of row 1
             Case{32, 32 + 32 + 16, 2},     // the line between the 2nd and 3rd: left one
             Case{33, 32 + 32 + 16, 3},
             Case{40, 64, 3 - 7}, // the line between rows: the upper one (none)
             Case{40, 65, 3},
             Case{100, 32, 0},               // the heading band
             Case{32 + 16, 5 * 32 + 48, 31}, // the 31st, row 5
             Case{224, 5 * 32 + 48, 0},      // past the last cell of row 5
             Case{300, 300, 0},
         }) {
        const int hit = CalendarCellAt(cells, c.x, c.y);
        const int day =
            hit >= 0 ? static_cast<int>(cells[static_cast<std::size_t>(hit)].d->Day()) : 0;
        EXPECT_EQ(day, c.day > 0 ? c.day : 0) << c.x << "," << c.y;
    }
}

} // namespace
