// The date picker's calendar rules: month lengths, validation into the range, month steps and
// the layout of a month on the 37 day buttons.
#include "schedule/DatePicker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DatePickerState At(int64_t y, int64_t m, int64_t d, int64_t start = 2015, int64_t end = 2035) {
    DatePickerState s;
    SetYearRange(s, start, end);
    s.year = y;
    s.month = m;
    s.day = d;
    ValidateDate(s);
    return s;
}

void ExpectDay(const DatePickerState& s, int64_t y, int64_t m, int64_t d) {
    EXPECT_EQ(s.year, y);
    EXPECT_EQ(s.month, m);
    EXPECT_EQ(s.day, d);
}

TEST(DatePickerTest, MonthLengths) {
    struct Case {
        int64_t month, year, days;
    };
    for (const Case& c : std::vector<Case>{{1, 2023, 31},
                                           {4, 2023, 30},
                                           {2, 2023, 28},
                                           {2, 2024, 29},
                                           {2, 2000, 29}, // divisible by 400
                                           {2, 2100, 28}, // by 100, not 400
                                           {12, 2023, 31},
                                           {13, 2023, 0}}) {
        EXPECT_EQ(GetMonthDays(c.month, c.year), c.days) << c.month << "/" << c.year;
    }
    EXPECT_EQ(WeekdayOf(1970, 1, 1), 5);   // Thursday
    EXPECT_EQ(WeekdayOf(2026, 12, 16), 4); // Wednesday
    EXPECT_EQ(WeekdayOf(1900, 1, 1), 2);   // Monday
}

TEST(DatePickerTest, ActionsKeepTheDayReal) {
    DatePickerState s = At(2025, 3, 31);
    ChooseMonth(s, 4); // 31 April rolls on to 1 May
    ExpectDay(s, 2025, 5, 1);
    s = At(2024, 2, 29);
    ChooseYear(s, 2025); // no 29 February: 1 March
    ExpectDay(s, 2025, 3, 1);
    s = At(2025, 12, 15);
    StepMonth(s, 1);
    ExpectDay(s, 2026, 1, 15);
    s = At(2025, 1, 31);
    StepMonth(s, 1); // the month's last day, not a roll-over
    ExpectDay(s, 2025, 2, 28);
    s = At(2025, 1, 15);
    StepMonth(s, -1);
    ExpectDay(s, 2024, 12, 15);
    s = At(2025, 3, 31);
    StepMonth(s, -1);
    ExpectDay(s, 2025, 2, 28);
    s = At(2025, 5, 9);
    ChooseDay(s, 20);
    ExpectDay(s, 2025, 5, 20);
    EXPECT_EQ(s.dayOfWeek, 3); // Tuesday
}

TEST(DatePickerTest, RangeEnds) {
    DatePickerState s = At(2015, 1, 20);
    StepMonth(s, -1); // before the range: 1 January of the first year
    ExpectDay(s, 2015, 1, 1);
    s = At(2035, 12, 5);
    StepMonth(s, 1); // after it: 31 December of the last
    ExpectDay(s, 2035, 12, 31);
    ExpectDay(At(2001, 6, 6), 2015, 1, 1);
    ExpectDay(At(2050, 6, 6), 2035, 12, 31);
    // The current month keeps the day, rolling on past a shorter month.
    s = At(2025, 1, 31);
    GoToMonthOf(s, 2026, 11);
    ExpectDay(s, 2026, 12, 1);
    GoToMonthOf(s, 2099, 3);
    ExpectDay(s, 2035, 12, 31);
}

TEST(DatePickerTest, YearRangeIsChecked) {
    DatePickerState s;
    SetYearRange(s, 2030, 2020);
    EXPECT_EQ(s.startYear, 2030);
    EXPECT_EQ(s.endYear, 2030);
    SetYearRange(s, -5, 20000);
    EXPECT_EQ(s.startYear, 1);
    EXPECT_EQ(s.endYear, 9999);
    DatePickerState fresh;
    EXPECT_EQ(fresh.startYear, 1970);
    EXPECT_EQ(fresh.endYear, 2040);
    EXPECT_EQ(fresh.monthDays, 31);
    EXPECT_EQ(fresh.dayOfWeek, 0);
}

TEST(DatePickerTest, MonthLayout) {
    struct Case {
        int64_t year, month;
        int first; // first button shown
        int last;  // last button shown
    };
    const std::vector<Case> cases = {
        {2025, 3, 6, 36},  // 31 days, 1st a Saturday: uses the 37th button
        {2025, 11, 6, 35}, // 30 days from a Saturday: button 36 hidden
        {2015, 2, 0, 27},  // 28 days from a Sunday
        {2000, 2, 2, 30},  // 29 days from a Tuesday
    };
    for (const Case& c : cases) {
        DatePickerState s = At(c.year, c.month, 1, 1990, 2030);
        const auto faces = LayOutMonth(s);
        for (int i = 0; i < kPickerDayButtons; ++i) {
            const bool shown = i >= c.first && i <= c.last;
            EXPECT_EQ(faces[static_cast<std::size_t>(i)].visible, shown) << c.month << " " << i;
            if (shown) {
                EXPECT_EQ(faces[static_cast<std::size_t>(i)].number, i - c.first + 1);
            }
        }
        EXPECT_TRUE(faces[static_cast<std::size_t>(c.first)].chosen);
        EXPECT_FALSE(faces[static_cast<std::size_t>(c.first + 1)].chosen);
    }
}

} // namespace
