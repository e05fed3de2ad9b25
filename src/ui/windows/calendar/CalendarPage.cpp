/*
 * Draws the course calendar onto one page through whatever painter it is given. Draw first lets
 * the page frame and patient lines take their space, then measures months, holiday names and
 * legend at full size, and picks one scale at which they fit the box that is left. Only then does
 * it draw, under that scale, calling back for the inside of each month. Measuring and drawing are
 * separate passes that must use the same fonts, widths and spacing, or text could run past the
 * space kept for it. The courses come from gPlan or gESCCourse, and the positions of the last page
 * stay in a shared variable.
 */
#include "calendar/CalendarPage.h"

#include "base/Color.h"
#include "base/DateTime.h"
#include "base/Palette.h"
#include "engine/CourseRules.h"
#include "engine/FractionDates.h"
#include "kit/ModelValues.h"
#include "preview/PageFrame.h"
#include "schedule/CalendarFont.h"
#include "schedule/HolidayHorizon.h"
#include "state/DayStatus.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/LocalDay.h"
#include "state/RegimenClass.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A day inside the legend's English sentence (the program's rule of date language).
QString SentenceDay(double seconds) {
    const DateTime date(seconds);
    return SentenceDate(QDate(static_cast<int>(date.Year()), static_cast<int>(date.Month()),
                              static_cast<int>(date.Day())),
                        SentenceDateStyle::Medium);
}

constexpr int kMinimumGap = 15; // between a month (or its names) and the month below
constexpr int kLegendMinimumWidth = 150;
constexpr int kLegendTextOffset = 18;
constexpr double kPointSize = 10;

// One record for the whole program: each Draw overwrites it, whichever painter it draws to, so it
// has to be read before the next page is drawn.
CalendarPage::Placement gLastPlacement;

QFont LegendFont() {
    return PageFont(kPointSize);
}

QFont HolidayFont() {
    const std::string name = GetCalendarFontName(gCalendarFontName);
    if (name == "System") {
        return PageFont(kPointSize);
    }
    QFont font(QString::fromStdString(name));
    font.setPointSizeF(kPointSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

// Number 2, named "Boost", with 8 fractions over 10 days gives "2. Boost, 8 fractions in 10 days."
QString LegendText(int number, const RegimenClass& course) {
    const QString head =
        QString::number(number) + QStringLiteral(". ") + QString::fromStdString(course.name);
    const QString days = QString::number(CourseDaysShown(course)) + QStringLiteral(" days.");
    if (course.type == CourseType::Perm) {
        // A permanent implant has no fractions: one implant, its initial rate and its dose.
        return head + QStringLiteral(", one implant at ") + Fmt(course.doseRate, "###.00") +
               QStringLiteral(" cGy/hr initial rate, ") + Fmt(course.totalDose, "#####.0") +
               QStringLiteral(" cGy in ") + days;
    }
    return head + QStringLiteral(", ") + QString::number(course.numFractions) +
           QStringLiteral(" fractions in ") + days;
}

struct LegendRow {
    QColor color;
    QString text;
};

// Both the height reckoning and the drawing of the legend take their rows from here, so the space
// kept and the rows drawn agree. With slots 0 and 2 included, the rows are numbered 1 and 3 and
// keep the colours of those slots.
std::vector<LegendRow> Rows(bool imr) {
    std::vector<LegendRow> rows;
    if (!imr) {
        rows.push_back({ToQColor(palette::kWhite), LegendText(1, gESCCourse)});
        return rows;
    }
    for (int i = 0; i < Plan::kCourseSlots; ++i) {
        const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(i)];
        if (course.include) {
            rows.push_back(
                {ToQColor(kCourseColors[static_cast<std::size_t>(i)]), LegendText(i + 1, course)});
        }
    }
    return rows;
}

// The days of a course the four months do not show, told under the legend, so that a legend
// row that counts them all does not stand for days the page leaves out.
QString OutsideNote(int number, const RegimenClass& course, const CalendarPageMonths& months) {
    // Looks at date slots 1 to last; entry 0 of fractionDate is not read. Each slot ends up as
    // undated, shown or outside, and only the first and third kind reach the note. With January to
    // April shown and three fractions on 1, 2 and 5 May, the note counts 3 fractions outside, from
    // 1 May to 5 May. If every slot is shown, the result is empty.
    const bool implant = IsImplantType(course.type);
    const int last = LastDateSlot(course);
    int outside = 0;
    int undated = 0;
    double first = 0;
    double latest = 0;
    for (int slot = 1; slot <= last; ++slot) {
        const double t = course.fractionDate[static_cast<std::size_t>(slot)];
        // A date of 0 means that no day is set, so it must not go on to be read as a day in 1970
        // and counted as outside.
        if (t == 0) {
            ++undated;
            continue;
        }
        const LocalDay day = LocalDay::Of(t);
        bool shown = false;
        for (std::size_t k = 0; k < months.month.size(); ++k) {
            // Month and year must both match, so a fraction in March of the next year does not
            // pass for one in the March on the page. The four months need not follow one another.
            shown = shown || (day.month == months.month[k] && day.year == months.year[k]);
        }
        if (shown) {
            continue;
        }
        // While outside is still 0, first and latest hold no real date, so the first outside day
        // fills both. This is why the count goes up only after these two tests. The dates need not
        // be in order.
        if (outside == 0 || t < first) {
            first = t;
        }
        if (outside == 0 || t > latest) {
            latest = t;
        }
        ++outside;
    }
    const auto count = [implant](int n) {
        const char* what =
            implant ? (n == 1 ? " day" : " days") : (n == 1 ? " fraction" : " fractions");
        return QString::number(n) + QString::fromLatin1(what);
    };
    QStringList parts;
    if (outside > 0) {
        QString part = count(outside) + QStringLiteral(" outside the months shown, ");
        if (outside == 1) {
            part += QStringLiteral("on ") + SentenceDay(first);
        } else {
            part += QStringLiteral("from ") + SentenceDay(first) + QStringLiteral(" to ") +
                    SentenceDay(latest);
        }
        parts << part;
    }
    if (undated > 0) {
        parts << count(undated) + QStringLiteral(" with no treatment day found");
    }
    if (parts.isEmpty()) {
        return QString();
    }
    return QString::number(number) + QStringLiteral(". ") + QString::fromStdString(course.name) +
           QStringLiteral(": ") + parts.join(QStringLiteral("; ")) + QLatin1Char('.');
}

QStringList OutsideNotes(bool imr, const CalendarPageMonths& months) {
    QStringList notes;
    const auto add = [&](int number, const RegimenClass& course) {
        // A course with nothing to tell adds no entry, so an empty list means that the legend also
        // leaves out the heading above the notes.
        const QString note = OutsideNote(number, course, months);
        if (!note.isEmpty()) {
            notes << note;
        }
    };
    if (!imr) {
        add(1, gESCCourse);
        return notes;
    }
    for (int i = 0; i < Plan::kCourseSlots; ++i) {
        const RegimenClass& course = gPlan.courses[static_cast<std::size_t>(i)];
        if (course.include) {
            add(i + 1, course);
        }
    }
    return notes;
}

QString HolidayNames(int month, int year) {
    // An unset month is 0 in CalendarPageMonths; it gets no names and so takes no height under its
    // square.
    if (month < 1 || month > 12) {
        return QString();
    }
    return QString::fromStdString(GetMonthHolidayNames(month, year));
}

} // namespace

QStringList CalendarPage::LegendRows(bool imr) {
    QStringList texts;
    for (const LegendRow& row : Rows(imr)) {
        texts << row.text;
    }
    return texts;
}

int32_t CalendarPage::LastYearReached(bool imr, const CalendarPageMonths& months) {
    int32_t latest = 0;
    for (std::size_t k = 0; k < months.month.size(); ++k) {
        // The year of a block without a valid month is passed over, so a leftover value there
        // cannot raise the result.
        if (months.month[k] >= 1 && months.month[k] <= 12) {
            latest = std::max(latest, months.year[k]);
        }
    }
    if (imr) {
        return std::max(latest, LastYearOfCourses(gPlan));
    }
    // The time zone is refreshed before the end date is turned into a day, since the year is read
    // from that day.
    LocalDay::RefreshTimeZone();
    return std::max(latest, LocalDay::Of(gESCCourse.endDate.SecondsFrom1970()).year);
}

CalendarPage::Placement CalendarPage::LastPlacement() {
    return gLastPlacement;
}

void CalendarPage::Draw(QPainter& g, int64_t x, int64_t y, int64_t width, int64_t height, bool imr,
                        const CalendarPageMonths& months, const DrawMonth& drawMonth) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               ToQColor(palette::kWhite));
    SetPrintMargins(x, y, width, height);
    // These two calls draw and also give the limits of the calendar: the first returns the lowest
    // usable line, the second the line below the patient's details. They have to run before the
    // box is worked out.
    const int64_t contentBottom = DrawPageHeaderFooter(g, 1, 1);
    const int32_t top =
        DrawPatientHeader(g, gPageBox.left, gPageBox.top, gPageBox.right - gPageBox.left);
    const double left = gPageBox.left;
    const double boxWidth = gPageBox.right - gPageBox.left;
    const double boxHeight = static_cast<double>(contentBottom) - top;
    // Reset before the early return, so a page without room reports the default placement and not
    // that of an earlier page. The test also keeps the scale above 0, which the division for
    // localWidth relies on.
    gLastPlacement = Placement{};
    if (!(boxWidth > 0) || !(boxHeight > 0)) {
        return;
    }

    // The layout in points, before any fitting: month rows, the names under them, the legend.
    QString names[4];
    int namesHeight[4] = {0, 0, 0, 0};
    g.setFont(HolidayFont());
    for (int k = 0; k < 4; ++k) {
        names[k] = HolidayNames(months.month[static_cast<std::size_t>(k)],
                                months.year[static_cast<std::size_t>(k)]);
        // Measured with the font and width that DrawHolidays uses later, so the names wrap into
        // the same lines when they are drawn.
        namesHeight[k] =
            names[k].isEmpty() ? 0 : static_cast<int>(WrappedTextHeight(g, names[k], kMonthSize));
    }
    // The taller of the two neighbours sets the height of the row. Names 24 and 36 high give 225 +
    // 40 = 265, while a row without names gets 225 + 15 = 240.
    const int rowHeight[2] = {
        kMonthSize + std::max(kMinimumGap, std::max(namesHeight[0], namesHeight[1]) + 4),
        kMonthSize + std::max(kMinimumGap, std::max(namesHeight[2], namesHeight[3]) + 4)};
    const int gridHeight = rowHeight[0] + rowHeight[1];
    const int gridWidth = kPitch + kMonthSize;

    g.setFont(LegendFont());
    const QFontMetrics legendMetrics = g.fontMetrics();
    const bool landscape = height < width;
    const QStringList notes = OutsideNotes(imr, months);
    const QString horizon = HolidayHorizonWords(LastYearReached(imr, months));
    // Measured unscaled; drawn smaller the notes wrap no more, so this height is enough.
    const int notesWidth = static_cast<int>(boxWidth) - (landscape ? kLegendOffset : 0);
    // One line for each row, then the room below the last baseline, then the notes. It counts on
    // DrawLegend cutting long rows short instead of wrapping them.
    const int legendHeight = static_cast<int>(Rows(imr).size()) * legendMetrics.height() +
                             legendMetrics.descent() + 2 +
                             NotesHeight(g, notes, horizon, notesWidth);
    const double neededWidth =
        landscape ? kLegendOffset + kLegendMinimumWidth : static_cast<double>(gridWidth);
    const double neededHeight =
        landscape ? std::max(gridHeight, legendHeight) : gridHeight + legendHeight;
    // The 1.0 means that a large page never enlarges the calendar. A landscape box of 700 by 450
    // with a grid 480 high and a shorter legend gives 700/630, above 1, and 450/480 = 0.9375, so
    // 0.9375 is used.
    const double scale = std::min({1.0, boxWidth / neededWidth, boxHeight / neededHeight});

    g.save();
    // Moving before scaling keeps left and top in page units; the other way round they would
    // shrink too and the calendar would leave the corner of its box.
    g.translate(left, top);
    g.scale(scale, scale);
    // The box width in the units in use after scaling. At 0.9375 a box of 700 is 746 units wide,
    // which leaves the legend 266 to the right of 480.
    const double localWidth = boxWidth / scale;
    const int rowTop[2] = {0, rowHeight[0]};
    for (int k = 0; k < 4; ++k) {
        // The remainder picks the column and the quotient the row: block 3 stands at X 240 in the
        // second row.
        const int X = kPitch * (k % 2);
        const int Y = rowTop[k / 2];
        // Mapped before the painter moves to the month, since X and Y are counted from the corner
        // of the calendar.
        gLastPlacement.months[static_cast<std::size_t>(k)] = g.transform().map(QPointF(X, Y));
        g.save();
        g.translate(X, Y);
        if (drawMonth) {
            drawMonth(g, k, months.month[static_cast<std::size_t>(k)],
                      months.year[static_cast<std::size_t>(k)]);
        }
        // Takes back the move to the month, because DrawHolidays expects coordinates of the whole
        // calendar.
        g.restore();
        DrawHolidays(g, names[k], X, Y + kMonthSize, kMonthSize);
    }
    int legendX = 0;
    int legendY = gridHeight;
    if (landscape) {
        legendX = kLegendOffset;
        legendY = 0;
    }
    gLastPlacement.legend = g.transform().map(QPointF(legendX, legendY));
    const int legendBottom =
        legendY + DrawLegend(g, legendX, legendY, static_cast<int>(localWidth) - legendX, imr,
                             notes, horizon);
    gLastPlacement.bottom =
        g.transform().map(QPointF(0, std::max(legendBottom, gridHeight - kMinimumGap))).y();
    gLastPlacement.scale = scale;
    g.restore();
}

// Adds up the same steps that DrawLegend takes after its rows, so spacing changed in one has to
// change in the other. With a line height of 12, notes 12 and 24 high need 6 + 12 + 12 + 24 = 54,
// and a horizon text of one line adds 6 + 12 more. Without notes and horizon text the result is 0.
int CalendarPage::NotesHeight(QPainter& g, const QStringList& notes, const QString& horizon,
                              int width) {
    g.setFont(LegendFont());
    const QFontMetrics metrics = g.fontMetrics();
    int height = 0;
    if (!notes.isEmpty()) {
        height += metrics.height() / 2 + metrics.height();
        const int textWidth = std::max(1, width - kLegendTextOffset);
        for (const QString& note : notes) {
            height += std::max<int>(metrics.height(),
                                    static_cast<int>(WrappedTextHeight(g, note, textWidth)));
        }
    }
    if (!horizon.isEmpty()) {
        height +=
            metrics.height() / 2 +
            std::max<int>(metrics.height(),
                          static_cast<int>(WrappedTextHeight(g, horizon, std::max(1, width - 2))));
    }
    return height;
}

int CalendarPage::DrawLegend(QPainter& g, int x, int y, int width, bool imr,
                             const QStringList& notes, const QString& horizon) {
    g.setFont(LegendFont());
    const QFontMetrics metrics = g.fontMetrics();
    const int lineHeight = metrics.height();
    const int ascent = metrics.ascent();
    // The baseline starts one unit lower than the ascent needs, and the return value takes both
    // off again, leaving the height used. From y 0 with ascent 10 and line height 12, three rows
    // move it from 11 to 47, and 47 - 10 - 1 gives 36.
    int baseline = y + ascent + 1;
    const QColor black = ToQColor(palette::kBlack);
    const int textWidth = std::max(0, width - kLegendTextOffset);
    for (const LegendRow& row : Rows(imr)) {
        const QRect box(x + 2, baseline - ascent, ascent, ascent);
        g.fillRect(box, row.color);
        g.setPen(black);
        // Without this, drawRect would fill the box with the painter's current brush and cover the
        // course colour. The black outline is what makes the white box of the single course
        // visible on white paper.
        g.setBrush(Qt::NoBrush);
        g.drawRect(box);
        g.drawText(x + kLegendTextOffset, baseline,
                   metrics.elidedText(row.text, Qt::ElideRight, textWidth));
        baseline += lineHeight;
    }
    if (!notes.isEmpty()) {
        // Under the rows, half a line apart: what of the courses the months leave out.
        baseline += lineHeight / 2;
        g.setPen(black);
        g.drawText(x + 2, baseline, QStringLiteral("Not in the months shown:"));
        baseline += lineHeight;
        // textWidth can be 0 in a narrow legend, which is fine for cutting a row short, but the
        // wrapping is given at least 1, as in NotesHeight.
        const int noteWidth = std::max(1, textWidth);
        for (const QString& note : notes) {
            DrawWrappedText(g, note, x + kLegendTextOffset, baseline, noteWidth);
            // Moves on by at least one full line, so a note measured lower than that cannot pull
            // the next one up into it.
            baseline +=
                std::max<int>(lineHeight, static_cast<int>(WrappedTextHeight(g, note, noteWidth)));
        }
    }
    if (!horizon.isEmpty()) {
        // Last, half a line apart: the years the holiday set leaves without moving holidays.
        baseline += lineHeight / 2;
        g.setPen(black);
        const int horizonWidth = std::max(1, width - 2);
        DrawWrappedText(g, horizon, x + 2, baseline, horizonWidth);
        baseline += std::max<int>(lineHeight,
                                  static_cast<int>(WrappedTextHeight(g, horizon, horizonWidth)));
    }
    return baseline - ascent - 1 - y;
}

void CalendarPage::DrawHolidays(QPainter& g, const QString& names, int x, int y, int width) {
    if (names.isEmpty()) {
        return;
    }
    g.setFont(HolidayFont());
    g.setPen(ToQColor(palette::kBlack));
    // y is the upper edge of the names, while the text is placed by its first baseline, hence the
    // added ascent. The font has to be set before, as the metrics are those of the painter's
    // current font.
    DrawWrappedText(g, names, x, y + g.fontMetrics().ascent(), width);
}
