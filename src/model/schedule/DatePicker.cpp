/*
 * Keeps a chosen year, month and day consistent while it is stepped or typed, and lays a month out
 * on the day buttons. The state lives in the caller's DatePickerState. The choosing and stepping
 * functions change its fields and end in ValidateDate, which settles the month before the day and
 * then refreshes monthDays and dayOfWeek. MoveChosenDay and StepChosenMonth test the range first,
 * so a refused move leaves the state untouched. SetYearRange changes the range alone: the chosen
 * date is held to it at the next validation.
 */
#include "schedule/DatePicker.h"

#include "base/CivilDays.h"

#include <algorithm>

namespace {

bool IsLeap(int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

} // namespace

int64_t GetMonthDays(int64_t month, int64_t year) {
    switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
        return 31;
    case 4:
    case 6:
    case 9:
    case 11:
        return 30;
    case 2:
        return IsLeap(year) ? 29 : 28;
    default:
        return 0;
    }
}

int64_t WeekdayOf(int64_t year, int64_t month, int64_t day) {
    // 1 January 1970 was a Thursday (5).
    const int64_t days = DaysFromCivil(year, month, day);
    // Day 0 gives (0 + 4) % 7 + 1 = 5, Thursday. The added 7 is for days before 1970, where %
    // leaves a negative remainder: day -5 gives -1, then 6, then 7, Saturday.
    return ((days + 4) % 7 + 7) % 7 + 1;
}

void SetYearRange(DatePickerState& s, int64_t startYear, int64_t endYear) {
    s.startYear = std::clamp(startYear, kPickerFirstYear, kPickerLastYear);
    // Uses the start already clamped above, so the lower bound cannot exceed the upper one, which
    // std::clamp requires.
    s.endYear = std::clamp(endYear, s.startYear, kPickerLastYear);
}

void ValidateYear(DatePickerState& s) {
    if (s.year < s.startYear) {
        s.year = s.startYear;
        s.month = 1;
        s.day = 1;
    } else if (s.year > s.endYear) {
        s.year = s.endYear;
        s.month = 12;
        s.day = 31;
    }
}

void ValidateMonth(DatePickerState& s) {
    if (s.month < 1) {
        s.month = 12;
        s.year -= 1;
        ValidateYear(s);
    } else if (s.month > 12) {
        s.month = 1;
        s.year += 1;
        ValidateYear(s);
    }
}

void ValidateDay(DatePickerState& s) {
    if (s.day < 1) {
        s.month -= 1;
        ValidateMonth(s);
        s.day = GetMonthDays(s.month, s.year);
    } else if (s.day > GetMonthDays(s.month, s.year)) {
        s.day = 1;
        s.month += 1;
        ValidateMonth(s);
    }
}

void ValidateDate(DatePickerState& s) {
    // A month far outside 1..12 (never from the picker's own actions) is brought in first, so
    // the day is judged against a real month.
    s.month = std::clamp<int64_t>(s.month, 0, 13);
    ValidateMonth(s);
    // One step beyond either end is enough to make ValidateDay roll over, and it rolls by a single
    // month: day 40 becomes 32 and then the 1st of the next month.
    s.day = std::clamp<int64_t>(s.day, 0, 32);
    ValidateDay(s);
    ValidateMonth(s);
    ValidateYear(s);
    s.monthDays = GetMonthDays(s.month, s.year);
    s.dayOfWeek = WeekdayOf(s.year, s.month, s.day);
}

void ChooseMonth(DatePickerState& s, int64_t month) {
    s.month = month;
    ValidateDate(s);
}

void ChooseYear(DatePickerState& s, int64_t year) {
    s.year = year;
    ValidateDate(s);
}

void ChooseDay(DatePickerState& s, int64_t day) {
    s.day = day;
    ValidateDate(s);
}

void StepMonth(DatePickerState& s, int delta) {
    s.month += delta;
    ValidateMonth(s);
    // Shortened before ValidateDate sees it: 31 January stepped on becomes 28 or 29 February,
    // where ValidateDay would have rolled it to 1 March.
    s.day = std::min(s.day, GetMonthDays(s.month, s.year));
    ValidateDate(s);
}

bool MoveChosenDay(DatePickerState& s, int64_t days) {
    // Bounded: the keys move a day or a week; a month's length at most is taken.
    if (days < -31 || days > 31) {
        return false;
    }
    // Worked out on copies, so that a date outside the range can be refused below. 1 March 2024
    // moved by -1 gives day 0, then February with 0 + 29 = 29.
    int64_t year = s.year;
    int64_t month = s.month;
    int64_t day = s.day + days;
    while (day < 1) {
        if (--month < 1) {
            month = 12;
            --year;
        }
        day += GetMonthDays(month, year);
    }
    while (day > GetMonthDays(month, year)) {
        day -= GetMonthDays(month, year);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
    if (year < s.startYear || year > s.endYear) {
        return false;
    }
    s.year = year;
    s.month = month;
    s.day = day;
    ValidateDate(s);
    return true;
}

bool StepChosenMonth(DatePickerState& s, int delta) {
    // Months counted through from year 0, so one comparison covers year and month: January 1970 is
    // 23640, and the last month allowed is December of endYear.
    const int64_t count = s.year * 12 + (s.month - 1) + delta;
    if (count < s.startYear * 12 || count > s.endYear * 12 + 11) {
        return false;
    }
    StepMonth(s, delta);
    return true;
}

void ChooseMonthEnd(DatePickerState& s, bool last) {
    s.day = last ? GetMonthDays(s.month, s.year) : 1;
    ValidateDate(s);
}

void GoToMonthOf(DatePickerState& s, int64_t todayYear, int64_t todayMonth) {
    s.year = todayYear;
    s.month = todayMonth;
    ValidateDate(s);
}

std::array<DayButtonFace, kPickerDayButtons> LayOutMonth(const DatePickerState& s) {
    std::array<DayButtonFace, kPickerDayButtons> faces{};
    const int64_t length = GetMonthDays(s.month, s.year);
    const int64_t first = WeekdayOf(s.year, s.month, 1);
    for (int i = 0; i < kPickerDayButtons; ++i) {
        // The first weekday sets the offset: for a month starting on Wednesday (4), button 3 shows
        // 3 + 2 - 4 = 1. A 31-day month starting on Saturday (7) ends on button 36, the last one.
        const int64_t n = i + 2 - first;
        if (n >= 1 && n <= length) {
            faces[static_cast<std::size_t>(i)] = {true, n, n == s.day};
        }
    }
    return faces;
}
