#pragma once

#include "schedule/CalendarDayClass.h"

#include <array>
#include <cstdint>

class RegimenClass;

// The day cells of one month of the course calendar, worked out from the month, the year, the
// mode and the plan alone, so that the screen, the mouse and the printed page see the same
// cells and drawing changes nothing.
//
// The grid has seven columns (0 Sunday to 6 Saturday) and six rows; the cell at row w and column
// c is cells[7 w + c], drawn at X = 32 c, Y = 32 + 32 w (pixels within the month's 225 x 225
// square, below a 32-pixel heading band), 33 x 33 so that neighbouring cells share an edge line.
// Every cell carries its place; only cells of the month are enabled and carry a date.

inline constexpr int kCalendarCellCount = 42;
inline constexpr int kCalendarCellPitch = 32;
inline constexpr int kCalendarCellSize = 33;
inline constexpr int kCalendarHeadingHeight = 32;
inline constexpr int kCalendarMonthSize = 225;
// Years the calendar builds; a month outside them has no enabled cell.
inline constexpr int64_t kCalendarFirstYear = 1970;
inline constexpr int64_t kCalendarLastYear = 2099;

using CalendarMonthCells = std::array<CalendarDayClass, kCalendarCellCount>;

// Gregorian leap year.
bool IsLeapYr(int64_t year);
// A count whose remainder modulo 7 is the weekday (0 Sunday) of the 1st of the month: the days
// from 1 January 1899 (a Sunday), each whole year counted as its length modulo 7. 0 for a year
// outside 1899 to 2099 or a month outside 1 to 12.
int64_t iNumOfDays(int64_t year, int64_t month);

// What a month shows: in IMR mode (imrMode true) the included plan courses courses[0..7], each
// treated day carrying the colours of the courses that treat it, in course order, one entry
// each (up to eight); in ESC mode the equivalent single course alone, its colour filling all
// eight entries on its days, whatever its inclusion. A course treats a day when one of its
// fraction dates in slots 1 to LastDateSlot (its fraction count, or an implant's days) falls on
// it; empty slots (0) mark no day. Holiday codes and skip days come from gHolidays, the clinic's
// week given and gPlanHolidays (GetHolidayCode, IsPlanHoliday). The cell of today's date has a blue
// day number. A month outside 1 to 12 or a year outside the calendar's years gives cells that are
// all disabled.
struct CalendarMonthInput {
    int64_t month = 1;
    int64_t year = 1970;
    bool imrMode = true;
    const RegimenClass* courses = nullptr;   // the eight plan courses, in IMR mode
    const RegimenClass* escCourse = nullptr; // in ESC mode
    double today = 0;                        // seconds since 1970
    // The clinic's week, whose days off the holiday codes mark (the program hands its
    // preferences'); without one every day is off.
    std::array<bool, 7> clinicWeek{};
};
CalendarMonthCells CalendarMonth(const CalendarMonthInput& input);

// The same from the program's state (gPlan.courses, gESCCourse and the clock) with the clinic's
// week given.
CalendarMonthCells CalendarMonth(int64_t month, int64_t year, bool imrMode,
                                 const std::array<bool, 7>& clinicWeek);

// Index of the enabled cell whose inside holds the point (x, y) of the month's square, or -1.
// A point on the line two cells share belongs to the cell left of or above it; the left edge
// line and the heading band belong to none.
int CalendarCellAt(const CalendarMonthCells& cells, int x, int y);
