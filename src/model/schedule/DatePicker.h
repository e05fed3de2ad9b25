#pragma once

// The rules of the date picker: a chosen calendar day kept inside a range of years, stepped a
// month at a time, and the layout of a month on the picker's 37 day buttons (seven columns,
// Sunday first). Plain calendar arithmetic in the proleptic Gregorian calendar: no time zone is
// read, so the rules hold whatever the local clock does.

#include <array>
#include <cstdint>

inline constexpr int kPickerDayButtons = 37;
// The years a picker can offer: those a DateTime can hold.
inline constexpr int64_t kPickerFirstYear = 1;
inline constexpr int64_t kPickerLastYear = 9999;

struct DatePickerState {
    int64_t year = 1970;
    int64_t month = 1; // 1 January .. 12 December
    int64_t day = 1;
    int64_t startYear = 1970; // first year offered
    int64_t endYear = 2040;   // last year offered
    int64_t monthDays = 31;   // days of the month shown
    int64_t dayOfWeek = 0;    // of the chosen day, 1 Sunday .. 7 Saturday; 0 before validation
};

// Days of month m (1..12) of year y; 0 for a month outside 1..12.
int64_t GetMonthDays(int64_t month, int64_t year);
// Weekday of a date, 1 Sunday .. 7 Saturday.
int64_t WeekdayOf(int64_t year, int64_t month, int64_t day);

// Sets the range, held to the years a date can have; an end before the start becomes the start.
void SetYearRange(DatePickerState& s, int64_t startYear, int64_t endYear);

// A day before the 1st goes to the last day of the month before, one past the month's end to the
// 1st of the month after; a month outside 1..12 wraps into the year before or after; a year
// before the range gives 1 January of its first year, after it 31 December of its last.
void ValidateDay(DatePickerState& s);
void ValidateMonth(DatePickerState& s);
void ValidateYear(DatePickerState& s);
// All three, then the weekday and the length of the month.
void ValidateDate(DatePickerState& s);

// The picker's actions; each leaves a valid state.
void ChooseMonth(DatePickerState& s, int64_t month);
void ChooseYear(DatePickerState& s, int64_t year);
void ChooseDay(DatePickerState& s, int64_t day);
// One month on (+1) or back (-1); the day is kept, or the month's last day when it is shorter.
void StepMonth(DatePickerState& s, int delta);
// The keyboard's moves of the chosen day, as the course calendar's day cursor moves: by a number
// of days across months and years (the arrows: 1 or 7), a month on or back keeping the day or
// taking the shorter month's last (Page Down, Page Up), or to the month's first or last day
// (Home, End). A move that would leave the years offered changes nothing and answers false.
bool MoveChosenDay(DatePickerState& s, int64_t days);
bool StepChosenMonth(DatePickerState& s, int delta);
void ChooseMonthEnd(DatePickerState& s, bool last);
// The month and year of `today`, the day kept (rolling on past a shorter month's end).
void GoToMonthOf(DatePickerState& s, int64_t todayYear, int64_t todayMonth);

// What one day button shows for the month of s.
struct DayButtonFace {
    bool visible = false;
    int64_t number = 0;  // the day of the month when visible
    bool chosen = false; // the chosen day: bold and red
};
std::array<DayButtonFace, kPickerDayButtons> LayOutMonth(const DatePickerState& s);
