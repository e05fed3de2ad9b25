#pragma once

#include "schedule/CalendarMonth.h"

#include <QColor>
#include <QFont>
#include <QRegion>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class QPaintDevice;
class QPainter;

// The keyboard's day cursor as a month on the screen draws it: the day (seconds since 1970 of
// any moment of it) and the colours of its ring, taken from the palette's highlight roles so
// that it shows on a light and a dark palette alike: a three-pixel ring in the highlight colour
// along the day's edge (three times as wide as the today and clicked-day frames) and, inside it,
// a line in the highlighted text's colour that keeps the ring apart from a course colour close
// to the highlight.
struct DayCursor {
    double day = 0;
    QColor ring;
    QColor inner;
};

// Draws one month of the course calendar from its cells (schedule/CalendarMonth.h) with its
// top-left corner at (left, top): the title centred on areaWidth, the weekday initials, and for
// every day of the month its fill in the colours of the courses treated that day, the today and
// clicked-day frames, the skip-day cross, the frame, the day cursor and the day number in the
// holiday's colour. The same drawing serves the screen (units are pixels) and the printed page
// (units of the page graphics). printing keeps the heading black in a dark desktop theme;
// clickedDay (seconds since 1970) marks that day with a dark red inner frame when given; cursor,
// when given, rings its day (on the cursor's day the today and clicked-day frames move inside the
// ring). Reads nothing but the arguments, gHolidays' month names, the weekday initials and the
// calendar font; changes nothing but the painter, whose font, pen and brush it restores.
void DrawCalendarMonth(QPainter& g, double left, double top, double areaWidth,
                       const CalendarMonthCells& cells, int64_t month, int64_t year,
                       std::optional<double> clickedDay, bool printing,
                       const std::optional<DayCursor>& cursor = std::nullopt);

// The calendar's font at its chosen size, in points.
QFont CalendarDrawingFont();

// A month's heading, "December 2026": the month's name as MonthHeadingName gives it (the user's
// locale, or the holiday set's own names) and the year. Drawn on screen and paper, and the
// name the month is read by.
QString MonthHeading(int64_t month, int64_t year);

// What DrawCalendarMonth draws of one day on the screen: its square, its fill, frame and marks,
// and its number's text, colour and weight.
struct MonthDayFace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t day = 0;
    int32_t fillCount = 0;
    // The band colours shown, or the background alone when no course treats the day.
    std::array<uint32_t, CalendarDayClass::kBandColors> fill{};
    uint32_t frame = 0;
    uint32_t number = 0;
    bool bold = false;
    bool today = false;
    bool clicked = false;
    bool skipDay = false;
    // The day cursor's ring and inner line (0xRRGGBB), on the cursor's day only.
    bool cursor = false;
    uint32_t cursorRing = 0;
    uint32_t cursorInner = 0;
    bool operator==(const MonthDayFace&) const = default;
};

// What DrawCalendarMonth draws of a month on the screen (not printing), from the same cells,
// clicked day, cursor, clock and font: its heading band (title, weekday initials, font and heading
// colour, as one text) and each drawn day; a cell that is not drawn has none.
struct MonthFace {
    QString heading;
    QFont font;
    std::array<std::optional<MonthDayFace>, kCalendarCellCount> days;
    bool operator==(const MonthFace&) const = default;
};
MonthFace CalendarMonthFace(const CalendarMonthCells& cells, int64_t month, int64_t year,
                            std::optional<double> clickedDay,
                            const std::optional<DayCursor>& cursor = std::nullopt);

// The part of a month's square, drawn on device, whose pixels can differ between two faces:
// every pixel the changed days' drawing reaches, before and after. Nothing when the heading,
// the font or the set of drawn days changed: then the whole square can differ.
std::optional<QRegion> MonthFaceChange(const MonthFace& before, const MonthFace& after,
                                       const QPaintDevice* device);
