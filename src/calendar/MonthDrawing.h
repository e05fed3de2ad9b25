#pragma once

#include "schedule/CalendarMonth.h"

#include <cstdint>
#include <optional>

class QPainter;

// Draws one month of the course calendar from its cells (schedule/CalendarMonth.h) with its
// top-left corner at (left, top): the title centred on areaWidth, the weekday initials, and for
// every day of the month its fill in the colours of the courses treated that day, the today and
// clicked-day frames, the skip-day cross, the frame and the day number in the holiday's colour.
// The same drawing serves the screen (units are pixels) and the printed page (units of the page
// graphics). printing keeps the heading black in a dark desktop theme; clickedDay (seconds since
// 1970) marks that day with a dark red inner frame when given. Reads nothing but the arguments,
// gHolidays' month names, the weekday initials and the calendar font; changes nothing but the
// painter, whose font, pen and brush it restores.
void DrawCalendarMonth(QPainter& g, double left, double top, double areaWidth,
                       const CalendarMonthCells& cells, int64_t month, int64_t year,
                       std::optional<double> clickedDay, bool printing);

// The calendar's font at its chosen size, in points.
class QFont;
QFont CalendarDrawingFont();
