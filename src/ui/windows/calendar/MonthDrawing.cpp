/*
 * Paints one month of a course calendar and can also describe the same picture as plain values, so
 * that two states of it can be compared. DrawCalendarMonth walks the cells once, laying fill,
 * frames, cross, edge and number over one another, and paints the cursor's ring last.
 * CalendarMonthFace walks the same cells through the same helpers for title, font, number style
 * and current day, and MonthFaceChange turns two such faces into a region. A change to what is
 * drawn must therefore be made in the face too, or the region would miss pixels that differ.
 */
#include "calendar/MonthDrawing.h"

#include "base/Palette.h"
#include "kit/ModelValues.h"
#include "schedule/CalendarFont.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/LocalDay.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

// Without an application object there is no palette to compare, and the desktop counts as light.
bool DarkDesktop() {
    if (QGuiApplication::instance() == nullptr) {
        return false;
    }
    // A dark theme shows light text on a dark window background.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() >
           palette.color(QPalette::Window).lightness();
}

void FillRect(QPainter& g, double x, double y, double w, double h, const Color& c) {
    g.fillRect(QRectF(x, y, w, h), ToQColor(c));
}

void Line(QPainter& g, double x1, double y1, double x2, double y2, const Color& c) {
    // A pen of width 0 is cosmetic: the line stays one device pixel wide whatever scale the
    // painter has, on the screen as on a page.
    g.setPen(QPen(ToQColor(c), 0));
    g.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

// A rectangle's outline on the pixels of its edges (the right and bottom edges inside it).
void Outline(QPainter& g, double x, double y, double w, double h, const Color& c) {
    g.setPen(QPen(ToQColor(c), 0));
    g.setBrush(Qt::NoBrush);
    g.drawRect(QRectF(x, y, w - 1, h - 1));
}

void Triangle(QPainter& g, QPointF a, QPointF b, QPointF c, const Color& color) {
    // Without a pen the two halves of a split day meet edge to edge. The brush is cleared
    // afterwards so that a rectangle drawn later is not filled with this colour.
    g.setPen(Qt::NoPen);
    g.setBrush(ToQColor(color));
    g.drawPolygon(QPolygonF({a, b, c}));
    g.setBrush(Qt::NoBrush);
}

// The course colours of a day: one colour fills it, two split it along the rising diagonal,
// three and five or more make horizontal bands, four make quadrants.
void FillDay(QPainter& g, const CalendarDayClass& cell, double cx, double cy) {
    const double w = cell.width;
    const double h = cell.height;
    const int n = cell.cColorCount;
    const auto color = [&](int k) { return cell.cColor[static_cast<std::size_t>(k)]; };
    if (n == 0) {
        FillRect(g, cx, cy, w, h, cell.bColor);
    } else if (n == 1) {
        FillRect(g, cx, cy, w, h, color(0));
    } else if (n == 2) {
        Triangle(g, {cx, cy}, {cx + w, cy}, {cx, cy + h}, color(0));
        Triangle(g, {cx + w, cy}, {cx + w, cy + h}, {cx, cy + h}, color(1));
        Line(g, cx, cy + h, cx + w, cy, palette::kSilver);
    } else if (n == 4) {
        // The left half is rounded down and the right half takes the rest, so an odd width leaves
        // no gap: 33 splits into 16 and 17.
        const double hw = std::floor(w * 0.5);
        const double hh = h * 0.5;
        FillRect(g, cx, cy, hw, hh, color(0));
        FillRect(g, cx + hw, cy, w - hw, hh, color(1));
        FillRect(g, cx, cy + hh, hw, h - hh, color(2));
        FillRect(g, cx + hw, cy + hh, w - hw, h - hh, color(3));
        Line(g, cx + hw, cy, cx + hw, cy + h, palette::kSilver);
        Line(g, cx, cy + hh, cx + w, cy + hh, palette::kSilver);
    } else if (n == 3 || (n >= 5 && n < CalendarDayClass::kBandColors)) {
        // Bands of (h + 1) / n; each band reaches the next one's top so no row stays unfilled,
        // and the last ends at the cell's lower edge.
        const double b = std::max(1.0, (h + 1) / n);
        for (int k = 0; k < n; ++k) {
            // With h = 32 and n = 5, b is 6.6: the bands start at 0, 7, 13, 20 and 26, and the
            // last one runs from 26 to 32.
            const double top = std::round(cy + k * b);
            const double bottom = k + 1 < n ? std::round(cy + (k + 1) * b) : cy + h;
            FillRect(g, cx, top, w, bottom - top, color(k));
            if (n == 3 && k > 0) {
                Line(g, cx, top, cx + w, top, palette::kSilver);
            }
        }
    }
}

struct NumberStyle {
    Color color;
    bool bold;
};

// A holiday code from 1 to 5 overrides the cell's own text colour and makes the number bold; with
// another code the number keeps tColor in the regular weight.
NumberStyle DayNumberStyle(const CalendarDayClass& cell) {
    switch (cell.holiday) {
    case 1:
    case 4:
        return {palette::kPureRed, true};
    case 2:
    case 5:
        return {palette::kDarkRed, true};
    case 3:
        return {palette::kDarkGray, true};
    default:
        return {cell.tColor, false};
    }
}

Color HeadingColor(bool printing) {
    return (!printing && DarkDesktop()) ? palette::kWhite : palette::kBlack;
}

QString MonthTitle(int64_t month, int64_t year) {
    // The index is held between 0 and 13 before the name is looked up, so a month of 20 reads
    // entry 13. The year is printed as given and is not carried over.
    const std::size_t monthIndex = static_cast<std::size_t>(std::clamp<int64_t>(month, 0, 13));
    return MonthHeadingName(static_cast<int>(monthIndex), gHolidays.monthName[monthIndex]) +
           QLatin1Char(' ') + QString::number(year);
}

LocalDay Today() {
    // The time zone is refreshed before the current moment is turned into a day, as the day
    // depends on the zone.
    LocalDay::RefreshTimeZone();
    return LocalDay::Of(DateTime::Now().SecondsFrom1970());
}

// Compares calendar fields, not seconds, so two moments of one day match whatever their hours.
bool IsDay(const LocalDay& a, const LocalDay& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// Packs a colour as 0xRRGGBB: red 1, green 2, blue 3 gives 0x010203.
uint32_t Rgb(const Color& c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// Where a day's drawing can reach: its square with the edge lines it shares with its neighbours
// and the fill's diagonal, and its number in either weight, which a large font carries past the
// square. A pixel of margin takes the smoothing of the glyphs' edges.
QRect DayFootprint(const MonthDayFace& day, const QFont& font, const QPaintDevice* device) {
    // A day 32 wide at x = 0 reaches from -1 to 34 here, before the last margin is added.
    QRectF reach(day.x - 1, day.y - 1, day.width + 3, day.height + 3);
    QFont weight = font;
    const double ascent = std::floor(QFontMetricsF(font, device).ascent());
    const QString number = QString::number(day.day);
    // Both weights are measured whatever day.bold says, so the footprint does not depend on the
    // style of the number.
    for (const bool bold : {false, true}) {
        weight.setBold(bold);
        const QRectF box = QFontMetricsF(weight, device).boundingRect(number);
        // These offsets repeat the baseline that dayNumber uses in DrawCalendarMonth; if one
        // moves, the other has to follow.
        reach |= box.translated(day.x + 2, day.y + ascent + 2);
    }
    return reach.toAlignedRect().adjusted(-1, -1, 1, 1);
}

} // namespace

QString MonthHeading(int64_t month, int64_t year) {
    return MonthTitle(month, year);
}

QFont CalendarDrawingFont() {
    QFont font(QString::fromStdString(GetCalendarFontName(gCalendarFontName)));
    // The name "System" stands for the application's own font. Size, weight and slant are set
    // after this swap so that they hold for either font.
    if (font.family() == QLatin1String("System")) {
        font = QGuiApplication::font();
    }
    font.setPointSize(std::clamp(GetCalendarFontSize(gCalendarFontSize), 6, 72));
    font.setBold(false);
    font.setItalic(false);
    return font;
}

void DrawCalendarMonth(QPainter& g, double left, double top, double areaWidth,
                       const CalendarMonthCells& cells, int64_t month, int64_t year,
                       std::optional<double> clickedDay, bool printing,
                       const std::optional<DayCursor>& cursor) {
    g.save();
    const LocalDay now = Today();
    const Color heading = HeadingColor(printing);

    QFont font = CalendarDrawingFont();
    g.setFont(font);
    // The metrics come from the painter and not from the font alone, so that they fit the
    // resolution of the device drawn on.
    const QFontMetricsF metrics(g.fontMetrics());
    const double ascent = std::floor(metrics.ascent());
    const double descent = std::floor(metrics.height()) - ascent;

    g.setPen(ToQColor(heading));
    const QString title = MonthTitle(month, year);
    const double titleWidth = std::floor(metrics.horizontalAdvance(title));
    g.drawText(QPointF(left + std::floor(areaWidth * 0.5) - titleWidth * 0.5, top + ascent + 1),
               title);
    for (int i = 0; i < 7; ++i) {
        const QString initial = WeekdayInitial(i);
        const double width = std::floor(metrics.horizontalAdvance(initial));
        // Columns are 32 units wide and an initial is centred on the middle of its column: at i =
        // 2 a width of 10 starts at 64 + 16 - 5 = 75. The baseline leaves the descent and one unit
        // free above 32.
        g.drawText(QPointF(left + 32.0 * i + 16 - width * 0.5, top + 32 - descent - 1), initial);
    }

    // The today and clicked-day frames, inset by inset pixels.
    const auto dayFrames = [&](const CalendarDayClass& cell, double cx, double cy, double inset) {
        const double w = cell.width;
        const double h = cell.height;
        if (IsDay(LocalDay::Of(cell.d->SecondsFrom1970()), now)) {
            Outline(g, cx + inset, cy + inset, w - 2 * inset, h - 2 * inset, palette::kBlue);
        }
        // This compares exact seconds, unlike the test for today: clickedDay has to be the cell's
        // own moment, not just one on the same day. When both tests hold, the red frame covers the
        // blue one, as their rectangles are equal.
        if (clickedDay && cell.d->SecondsFrom1970() == *clickedDay) {
            Outline(g, cx + inset, cy + inset, w - 2 * inset, h - 2 * inset, palette::kDarkRed);
        }
    };
    // The lambda shares the font with the rest of the drawing and puts the regular weight back
    // after a bold number. It is called a second time for the cursor's day.
    const auto dayNumber = [&](const CalendarDayClass& cell, double cx, double cy) {
        const NumberStyle style = DayNumberStyle(cell);
        font.setBold(style.bold);
        g.setFont(font);
        g.setPen(ToQColor(style.color));
        g.drawText(QPointF(cx + 2, cy + ascent + 2),
                   QString::number(LocalDay::Of(cell.d->SecondsFrom1970()).day));
        if (style.bold) {
            font.setBold(false);
            g.setFont(font);
        }
    };
    const CalendarDayClass* cursorCell = nullptr;
    for (const CalendarDayClass& cell : cells) {
        if (!cell.enabled || !cell.d) {
            continue;
        }
        const double cx = left + cell.X;
        const double cy = top + cell.Y;
        const double w = cell.width;
        const double h = cell.height;
        // The order is the layering: the fill would cover whatever came before it, and the number
        // has to stay readable over frames, cross and edge.
        FillDay(g, cell, cx, cy);
        const bool cursorHere =
            cursor && IsDay(LocalDay::Of(cell.d->SecondsFrom1970()), LocalDay::Of(cursor->day));
        if (cursorHere) {
            cursorCell = &cell;
        } else {
            dayFrames(cell, cx, cy, 1);
        }
        if (cell.userHoliday) {
            Line(g, cx, cy, cx + w - 1, cy + h - 1, palette::kDarkRed);
            Line(g, cx + w - 1, cy, cx, cy + h - 1, palette::kDarkRed);
        }
        Outline(g, cx, cy, w, h, cell.fColor);
        dayNumber(cell, cx, cy);
    }
    // The cursor goes over the edges its day shares with the days drawn after it; its day's
    // frames move inside the ring and its number is drawn again over the ring's inner line.
    if (cursorCell) {
        const double cx = left + cursorCell->X;
        const double cy = top + cursorCell->Y;
        const double w = cursorCell->width;
        const double h = cursorCell->height;
        const auto ring = [&](double inset, const QColor& color) {
            g.setPen(QPen(color, 0));
            g.setBrush(Qt::NoBrush);
            g.drawRect(QRectF(cx + inset, cy + inset, w - 2 * inset - 1, h - 2 * inset - 1));
        };
        // Insets 0, 1 and 2 give the ring its three pixels; the inner line sits at 3, and the
        // day's frames start at 4 to stay clear of both.
        for (const double inset : {0.0, 1.0, 2.0}) {
            ring(inset, cursor->ring);
        }
        ring(3, cursor->inner);
        dayFrames(*cursorCell, cx, cy, 4);
        dayNumber(*cursorCell, cx, cy);
    }
    g.restore();
}

MonthFace CalendarMonthFace(const CalendarMonthCells& cells, int64_t month, int64_t year,
                            std::optional<double> clickedDay,
                            const std::optional<DayCursor>& cursor) {
    MonthFace face;
    face.font = CalendarDrawingFont();
    face.heading = MonthTitle(month, year);
    for (int weekday = 0; weekday < 7; ++weekday) {
        face.heading += QLatin1Char('\n') + WeekdayInitial(weekday);
    }
    // Font key and heading colour are joined to the text, so a change of either makes two headings
    // differ and MonthFaceChange gives up on a partial region.
    face.heading += QLatin1Char('\n') + face.font.key() + QLatin1Char('\n') +
                    QString::number(Rgb(HeadingColor(false)));
    const LocalDay now = Today();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const CalendarDayClass& cell = cells[i];
        if (!cell.enabled || !cell.d) {
            continue;
        }
        MonthDayFace day;
        day.x = cell.X;
        day.y = cell.Y;
        day.width = cell.width;
        day.height = cell.height;
        const LocalDay local = LocalDay::Of(cell.d->SecondsFrom1970());
        day.day = local.day;
        day.fillCount = cell.cColorCount;
        // The background goes into the first slot. fillCount still tells such a day from one
        // filled by a single course of the same colour.
        if (cell.cColorCount == 0) {
            day.fill[0] = Rgb(cell.bColor);
        }
        for (int k = 0; k < std::min(cell.cColorCount, CalendarDayClass::kBandColors); ++k) {
            day.fill[static_cast<std::size_t>(k)] = Rgb(cell.cColor[static_cast<std::size_t>(k)]);
        }
        day.frame = Rgb(cell.fColor);
        const NumberStyle style = DayNumberStyle(cell);
        day.number = Rgb(style.color);
        day.bold = style.bold;
        day.today = IsDay(local, now);
        day.clicked = clickedDay && cell.d->SecondsFrom1970() == *clickedDay;
        day.skipDay = cell.userHoliday;
        if (cursor && IsDay(local, LocalDay::Of(cursor->day))) {
            // The ring's colours are stored on the cursor's day alone, so a new highlight colour
            // changes one day and not the whole month. The mask drops the alpha byte, giving the
            // same form as Rgb.
            day.cursor = true;
            day.cursorRing = cursor->ring.rgb() & 0xFFFFFFu;
            day.cursorInner = cursor->inner.rgb() & 0xFFFFFFu;
        }
        // The face keeps the index of the cell, so two faces can be compared place by place; a
        // skipped cell leaves its place empty.
        face.days[i] = day;
    }
    return face;
}

std::optional<QRegion> MonthFaceChange(const MonthFace& before, const MonthFace& after,
                                       const QPaintDevice* device) {
    if (before.heading != after.heading) {
        return std::nullopt;
    }
    // Equal faces give an empty region, which is not the same answer as no region at all: the
    // first says that nothing differs, the second that everything may.
    QRegion changed;
    for (std::size_t i = 0; i < after.days.size(); ++i) {
        const std::optional<MonthDayFace>& was = before.days[i];
        const std::optional<MonthDayFace>& is = after.days[i];
        if (was == is) {
            continue;
        }
        if (was.has_value() != is.has_value()) {
            return std::nullopt;
        }
        // Both footprints are needed: the old one covers pixels that must disappear, the new one
        // those that appear, and square or number may differ between them.
        changed += DayFootprint(*was, before.font, device);
        changed += DayFootprint(*is, after.font, device);
    }
    return changed;
}
