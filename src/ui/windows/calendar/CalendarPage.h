#pragma once

// The printed and previewed course calendar: one page with the page frame and patient lines,
// the four months the window shows in a two-by-two grid with each month's holiday names under
// it, and a legend of the courses shown. Sizes are in points (1/72 inch), the units of the page
// setup: a month square is 225, the grid's pitch 240. The legend stands right of the grid on a
// landscape page and under it on any other; under its rows it names the fractions of its
// courses that fall outside the four months, which the page does not show.
//
// The holiday names of a month are wrapped within its width and push the row below them down,
// so they never run over a month or the legend; when the page box is too small for the whole
// calendar, everything is drawn smaller by one factor so that it stays inside the box.
//
// Under the notes, a calendar that reaches past the last year the holiday set lists its moving
// holidays for says so.

#include <QPointF>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>

class QPainter;

struct CalendarPageMonths {
    // The four shown months, first to fourth: month 1 to 12 and year.
    std::array<int32_t, 4> month{};
    std::array<int32_t, 4> year{};
};

class CalendarPage {
public:
    static constexpr int kMonthSize = 225;
    static constexpr int kPitch = 240;
    static constexpr int kLegendOffset = 480;

    // Draws month block (0 to 3) of the given month and year into the square (0, 0, 225, 225)
    // of g, whose transform the page has set; it must leave g's state as it found it.
    using DrawMonth = std::function<void(QPainter& g, int block, int month, int year)>;

    // Draws the page into the rectangle (x, y, width, height) of g: imr true shows the plan's
    // included courses in the legend, false the equivalent single course.
    static void Draw(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, bool imr,
                     const CalendarPageMonths& months, const DrawMonth& drawMonth);

    // The legend's rows: IMR one per included course of the plan (numbered by slot, so numbers
    // can skip), ESC the equivalent single course numbered 1.
    static QStringList LegendRows(bool imr);

    // The latest year the calendar reaches: its four months and the courses it shows (imr the
    // plan's included courses, else the equivalent single course). Past the last year the
    // holiday set lists its moving holidays for, the page and the window say so in words
    // (HolidayHorizonWords), the page under its legend.
    static int32_t LastYearReached(bool imr, const CalendarPageMonths& months);

    // Where Draw put things, in the units of g's device, for tests and the preview.
    struct Placement {
        double scale = 1;
        std::array<QPointF, 4> months{};
        QPointF legend;
        double bottom = 0; // lowest point drawn by the calendar (names or legend)
    };
    static Placement LastPlacement();

private:
    static int DrawLegend(QPainter& g, int x, int y, int width, bool imr, const QStringList& notes,
                          const QString& horizon);
    static int NotesHeight(QPainter& g, const QStringList& notes, const QString& horizon,
                           int width);
    static void DrawHolidays(QPainter& g, const QString& names, int x, int y, int width);
};
