#include "database/PatientListPage.h"

#include "database/PatientListModel.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct TableGeometry {
    int64_t columnWidth = 1;
    int64_t right = 0;
    int64_t ascent = 0;
    int64_t bottom = 0; // no rule or text below this
};

// Sets up g for the table and frames the page; the table's measures on this page box.
TableGeometry FramePage(QPainter& g, const PatientListModel& model, int64_t x, int64_t y,
                        int64_t width, int64_t height, int32_t page, int32_t pages) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    SetPrintMargins(x, y, width, height);
    TableGeometry table;
    table.bottom = DrawPageHeaderFooter(g, page, pages);
    const int64_t columns = model.columnCount();
    table.columnWidth = std::max<int64_t>(1, (int64_t{gPageRight} - gPageLeft) / columns);
    table.right = gPageLeft + columns * table.columnWidth;
    g.setPen(Qt::black);
    g.setFont(PageFont(9));
    table.ascent = static_cast<int64_t>(std::trunc(QFontMetricsF(g.font(), g.device()).ascent()));
    return table;
}

QString Text(const PatientListModel& model, int row, int column) {
    return row < 0 ? PatientListModel::Heading(column) : model.CellText(row, column);
}

int64_t RowHeight(QPainter& g, const PatientListModel& model, const TableGeometry& table, int row) {
    int64_t height = 0;
    for (int k = 0; k < model.columnCount(); ++k) {
        height = std::max(height, WrappedTextHeight(g, Text(model, row, k), table.columnWidth));
    }
    return height;
}

// The first data row of each page: a page holds the heading and as many whole rows as fit above
// the footer, and always at least one row, so a giant cell cannot stall the list.
std::vector<int> PageStarts(QPainter& g, const PatientListModel& model,
                            const TableGeometry& table) {
    std::vector<int> starts = {0};
    const int64_t top = gPageTop;
    const int64_t heading = RowHeight(g, model, table, -1) + 2;
    int64_t y = top + heading;
    int onPage = 0;
    for (int row = 0; row < model.RowCount(); ++row) {
        const int64_t height = RowHeight(g, model, table, row) + 2;
        if (onPage > 0 && y + height > table.bottom) {
            starts.push_back(row);
            y = top + heading;
            onPage = 0;
        }
        y += height;
        ++onPage;
    }
    return starts;
}

QColor RowTextColor(const PatientListModel& model, int row, int column) {
    if (row < 0) {
        return Qt::black;
    }
    if (const StoredCourseStart* course = model.CourseAt(row, column)) {
        const QColor day = DayAheadColor(DaysAhead(model.Today(), course->day));
        if (day.isValid()) {
            return day;
        }
    }
    return row % 2 == 0 ? QColor(gNavy.r, gNavy.g, gNavy.b) : QColor(Qt::black);
}

void DrawRow(QPainter& g, const PatientListModel& model, const TableGeometry& table, int row,
             int64_t& yBase) {
    const int64_t rowHeight = RowHeight(g, model, table, row);
    int64_t x0 = gPageLeft;
    for (int k = 0; k < model.columnCount(); ++k) {
        const QString text = Text(model, row, k);
        g.setPen(RowTextColor(model, row, k));
        DrawWrappedText(g, text, x0 + 1, yBase, table.columnWidth - 1);
        x0 += table.columnWidth;
    }
    g.setPen(Qt::black);
    const int64_t top = yBase - table.ascent;
    const int64_t lineY = top + rowHeight + 1;
    g.drawLine(QPointF(static_cast<double>(gPageLeft), static_cast<double>(lineY)),
               QPointF(static_cast<double>(table.right), static_cast<double>(lineY)));
    for (int k = 0; k <= model.columnCount(); ++k) {
        const double x = static_cast<double>(gPageLeft + k * table.columnWidth);
        g.drawLine(QPointF(x, static_cast<double>(top)), QPointF(x, static_cast<double>(lineY)));
    }
    yBase += rowHeight + 2;
}

} // namespace

int32_t CountPatientListPages(const PatientListModel& model) {
    const CountingPage page = PageForCounting();
    QImage scratch = MeasuringImage(page.dotsPerInch);
    QPainter g(&scratch);
    const TableGeometry table = FramePage(g, model, 0, 0, page.width, page.height, 1, 1);
    return static_cast<int32_t>(PageStarts(g, model, table).size());
}

void DrawPatientListPage(QPainter& g, const PatientListModel& model, int64_t x, int64_t y,
                         int64_t width, int64_t height, int64_t page, int64_t pages) {
    g.save();
    const TableGeometry table = FramePage(
        g, model, x, y, width, height, static_cast<int32_t>(std::clamp<int64_t>(page, 1, 10000)),
        static_cast<int32_t>(std::clamp<int64_t>(pages, 1, 10000)));
    const std::vector<int> starts = PageStarts(g, model, table);
    if (page < 1 || page > static_cast<int64_t>(starts.size())) {
        g.restore();
        return;
    }
    const int first = starts[static_cast<std::size_t>(page - 1)];
    const int end = page < static_cast<int64_t>(starts.size())
                        ? starts[static_cast<std::size_t>(page)]
                        : model.RowCount();
    g.drawLine(QPointF(static_cast<double>(gPageLeft), static_cast<double>(gPageTop - 1)),
               QPointF(static_cast<double>(table.right), static_cast<double>(gPageTop - 1)));
    int64_t yBase = gPageTop + table.ascent;
    DrawRow(g, model, table, -1, yBase);
    for (int row = first; row < end; ++row) {
        DrawRow(g, model, table, row, yBase);
    }
    g.restore();
}
