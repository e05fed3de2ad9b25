#include "schedule/CalendarMonth.h"

#include "base/Palette.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "schedule/PlanHolidays.h"
#include "state/DayStatus.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <algorithm>
#include <bitset>
#include <ctime>
#include <optional>

namespace {

constexpr int kPlanCourses = 8;

// The days of the month (bit d for day d) on which a course has a fraction. Only the fractions
// between the month's first and next month's first local midnight are converted, so a month
// costs a comparison per fraction slot and one time zone conversion per fraction in it.
std::bitset<32> TreatedDays(const RegimenClass& course, double monthStart, double monthEnd,
                            int32_t year, int32_t month) {
    std::bitset<32> days;
    const int last = LastDateSlot(course);
    for (int slot = 1; slot <= last; ++slot) {
        const double t = course.fractionDate[static_cast<std::size_t>(slot)];
        if (!(t != 0 && t >= monthStart && t < monthEnd)) {
            continue;
        }
        const LocalDay day = LocalDay::Of(t);
        if (day.year == year && day.month == month) {
            days.set(static_cast<std::size_t>(day.day));
        }
    }
    return days;
}

// Noon of day `day` of the month, from the noon of the day before: a day later on the clock,
// checked with one time zone conversion; only on the day the clock changes (or for the first
// day) is the noon made from its date, which takes three.
DateTime NoonAfter(std::optional<DateTime> previous, int32_t year, int32_t month, int32_t day) {
    if (previous) {
        const double next = previous->SecondsFrom1970() + 86400.0;
        const auto seconds = static_cast<std::time_t>(next);
        std::tm local{};
        if (static_cast<double>(seconds) == next && localtime_r(&seconds, &local) != nullptr &&
            local.tm_hour == 12 && local.tm_min == 0 && local.tm_sec == 0 && local.tm_mday == day) {
            return DateTime(next);
        }
    }
    return MakeDate(year, month, day);
}

} // namespace

bool IsLeapYr(int64_t year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int64_t iNumOfDays(int64_t year, int64_t month) {
    if (year < 1899 || year > 2099 || month < 1 || month > 12) {
        return 0;
    }
    int64_t sum = 0;
    for (int64_t y = 1899; y < year; ++y) {
        sum += IsLeapYr(y) ? 2 : 1;
    }
    for (int64_t m = 1; m < month; ++m) {
        sum += LocalDay::DaysInMonth(static_cast<int32_t>(year), static_cast<int32_t>(m));
    }
    return sum;
}

CalendarMonthCells CalendarMonth(const CalendarMonthInput& input) {
    CalendarMonthCells cells;
    const bool valid = input.month >= 1 && input.month <= 12 && input.year >= kCalendarFirstYear &&
                       input.year <= kCalendarLastYear;
    const int32_t year = static_cast<int32_t>(valid ? input.year : kCalendarFirstYear);
    const int32_t month = static_cast<int32_t>(valid ? input.month : 1);
    const int64_t first = valid ? iNumOfDays(year, month) % 7 : 0;
    const int32_t length = valid ? LocalDay::DaysInMonth(year, month) : 0;

    LocalDay::RefreshTimeZone();
    const LocalDay today = LocalDay::Of(input.today);

    // Which days each shown course treats, in course order.
    std::array<std::bitset<32>, kPlanCourses> treated{};
    std::array<Color, kPlanCourses> colors{};
    int shown = 0;
    if (valid) {
        const double monthStart = DateTime::FromLocal(year, month, 1).SecondsFrom1970();
        const double monthEnd = (month == 12 ? DateTime::FromLocal(year + 1, 1, 1)
                                             : DateTime::FromLocal(year, month + 1, 1))
                                    .SecondsFrom1970();
        if (input.imrMode && input.courses) {
            for (int c = 0; c < kPlanCourses; ++c) {
                const RegimenClass& course = input.courses[c];
                if (course.include) {
                    treated[static_cast<std::size_t>(shown)] =
                        TreatedDays(course, monthStart, monthEnd, year, month);
                    colors[static_cast<std::size_t>(shown)] = course.bColor;
                    ++shown;
                }
            }
        } else if (!input.imrMode && input.escCourse) {
            treated[0] = TreatedDays(*input.escCourse, monthStart, monthEnd, year, month);
            colors[0] = input.escCourse->bColor;
            shown = 1;
        }
    }

    std::optional<DateTime> noon;
    for (int p = 0; p < kCalendarCellCount; ++p) {
        CalendarDayClass& cell = cells[static_cast<std::size_t>(p)];
        cell.n = p;
        cell.week = p / 7;
        cell.weekDay = p % 7;
        cell.X = kCalendarCellPitch * cell.weekDay;
        cell.Y = kCalendarHeadingHeight + kCalendarCellPitch * cell.week;
        cell.width = kCalendarCellSize;
        cell.height = kCalendarCellSize;
        const Color base =
            (cell.weekDay == 0 || cell.weekDay == 6) ? palette::kGray : palette::kSilver;
        cell.fColor = palette::kDarkGray;
        cell.bColor = base;
        cell.tColor = palette::kBlack;
        cell.cColor.fill(base);
        cell.cColorCount = input.imrMode ? 0 : 1;
        const int64_t day = p - first + 1;
        if (!valid || day < 1 || day > length) {
            cell.enabled = false;
            cell.d.reset();
            cell.cColorCount = 1;
            continue;
        }
        cell.enabled = true;
        noon = NoonAfter(noon, year, month, static_cast<int32_t>(day));
        cell.d = noon;
        cell.holiday = GetHolidayCode(*cell.d, input.clinicWeek);
        cell.userHoliday = IsPlanHoliday(*cell.d);
        if (input.imrMode) {
            int count = 0;
            for (int c = 0; c < shown; ++c) {
                if (treated[static_cast<std::size_t>(c)].test(static_cast<std::size_t>(day))) {
                    cell.cColor[static_cast<std::size_t>(count++)] =
                        colors[static_cast<std::size_t>(c)];
                }
            }
            cell.cColorCount = count;
        } else if (shown == 1 && treated[0].test(static_cast<std::size_t>(day))) {
            std::fill(cell.cColor.begin(), cell.cColor.begin() + 8, colors[0]);
        }
        if (today.year == year && today.month == month && today.day == day) {
            cell.tColor = palette::kBlue;
        }
    }
    return cells;
}

CalendarMonthCells CalendarMonth(int64_t month, int64_t year, bool imrMode,
                                 const std::array<bool, 7>& clinicWeek) {
    CalendarMonthInput input;
    input.month = month;
    input.year = year;
    input.imrMode = imrMode;
    input.courses = gPlan.courses.data();
    input.escCourse = &gESCCourse;
    input.today = DateTime::Now().SecondsFrom1970();
    input.clinicWeek = clinicWeek;
    return CalendarMonth(input);
}

int CalendarCellAt(const CalendarMonthCells& cells, int x, int y) {
    // Inside a cell strictly: column c holds x = 32c + 1 to 32c + 32, so the line two cells share
    // belongs to the left (or upper) one and the left edge line and the heading to none.
    for (const CalendarDayClass& cell : cells) {
        if (cell.enabled && cell.X < x && x < cell.X + cell.width && cell.Y < y &&
            y < cell.Y + cell.height) {
            return cell.n;
        }
    }
    return -1;
}
