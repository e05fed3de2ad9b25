#include "database/PatientListPage.h"

#include "database/PatientListModel.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace {

// The table's type: 9 points where the columns' words fit the page at that size, else smaller in
// half points down to 5, below which a long word is broken rather than the list made unreadable.
constexpr double kTablePoints = 9;
constexpr double kSmallestPoints = 5;
constexpr double kPointStep = 0.5;
// A cell's text starts one dot right of its rule and ends before the next one.
constexpr int64_t kCellInset = 1;
// The widest words of a column measured again at each smaller size.
constexpr std::size_t kWordsMeasuredAgain = 4;

struct TableGeometry {
    std::vector<int64_t> edges; // the columns' left edges and, last, the table's right edge
    double points = kTablePoints;
    int64_t ascent = 0;
    int64_t bottom = 0; // no rule or text below this

    int64_t Left(int column) const { return edges[static_cast<std::size_t>(column)]; }
    int64_t TextWidth(int column) const {
        return std::max<int64_t>(1, Left(column + 1) - Left(column) - kCellInset);
    }
    int64_t Right() const { return edges.back(); }
};

QString Text(const PatientListModel& model, int row, int column) {
    return row < 0 ? PatientListModel::Heading(column) : model.CellText(row, column);
}

// What a column holds, measured in the font g has: the width its widest text needs on one line
// and, of its words (split at white space), the few widest, which are measured again at each
// smaller size.
struct ColumnTexts {
    double natural = 0;
    std::vector<QString> widestWords;
};

std::vector<ColumnTexts> MeasureColumns(const QPainter& g, const PatientListModel& model) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QFontMetricsF metrics(g.font(), g.device());
    std::vector<ColumnTexts> columns(static_cast<std::size_t>(model.columnCount()));
    for (int k = 0; k < model.columnCount(); ++k) {
        ColumnTexts& column = columns[static_cast<std::size_t>(k)];
        std::vector<std::pair<double, QString>> words;
        for (int row = -1; row < model.RowCount(); ++row) {
            const QString text = Text(model, row, k);
            column.natural = std::max(column.natural, metrics.horizontalAdvance(text));
            for (const QString& word : text.split(space, Qt::SkipEmptyParts)) {
                words.emplace_back(metrics.horizontalAdvance(word), word);
            }
        }
        const std::size_t keep = std::min(words.size(), kWordsMeasuredAgain);
        std::partial_sort(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(keep),
                          words.end(),
                          [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < keep; ++i) {
            column.widestWords.push_back(words[i].second);
        }
    }
    return columns;
}

int64_t CellWidth(double textWidth) {
    return static_cast<int64_t>(std::ceil(textWidth)) + 2 * kCellInset;
}

// The least width of each column in the font g has: its widest word and the insets.
std::vector<int64_t> LeastWidths(const QPainter& g, const std::vector<ColumnTexts>& columns) {
    const QFontMetricsF metrics(g.font(), g.device());
    std::vector<int64_t> least;
    least.reserve(columns.size());
    for (const ColumnTexts& column : columns) {
        double width = 0;
        for (const QString& word : column.widestWords) {
            width = std::max(width, metrics.horizontalAdvance(word));
        }
        least.push_back(CellWidth(width));
    }
    return least;
}

int64_t Sum(const std::vector<int64_t>& widths) {
    return std::accumulate(widths.begin(), widths.end(), int64_t{0});
}

// The columns' widths across total: each at least as wide as its widest word, and the room left
// given to the columns whose texts would otherwise wrap, up to one common width that keeps the
// table inside total (a short column is never widened past the width its texts need until every
// text fits on one line; what is left then is shared equally). When the words alone need more
// than total, each column gets its share of total in proportion to its need.
std::vector<int64_t> ColumnWidths(const std::vector<int64_t>& least,
                                  const std::vector<int64_t>& natural, int64_t total) {
    const std::size_t columns = least.size();
    std::vector<int64_t> widths(columns, 1);
    if (columns == 0) {
        return widths;
    }
    const int64_t need = std::max<int64_t>(1, Sum(least));
    if (need > total) {
        for (std::size_t k = 0; k < columns; ++k) {
            widths[k] = std::max<int64_t>(1, least[k] * total / need);
        }
        return widths;
    }
    const auto fill = [&](int64_t common) {
        for (std::size_t k = 0; k < columns; ++k) {
            widths[k] = std::clamp(common, least[k], std::max(least[k], natural[k]));
        }
        return Sum(widths);
    };
    // The largest common width whose columns fit.
    int64_t low = 0;
    int64_t high = total;
    while (low < high) {
        const int64_t middle = low + (high - low + 1) / 2;
        if (fill(middle) <= total) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    const int64_t spare = total - fill(low);
    for (int64_t& width : widths) {
        width += spare / static_cast<int64_t>(columns);
    }
    return widths;
}

// Sets up g for the table and frames the page; the table's measures on this page box.
TableGeometry FramePage(QPainter& g, const PatientListModel& model, int64_t x, int64_t y,
                        int64_t width, int64_t height, int32_t page, int32_t pages) {
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    SetPrintMargins(x, y, width, height);
    TableGeometry table;
    table.bottom = DrawPageHeaderFooter(g, page, pages);
    const int64_t total = std::max<int64_t>(1, int64_t{gPageRight} - gPageLeft);

    g.setFont(PageFont(kTablePoints));
    const std::vector<ColumnTexts> columns = MeasureColumns(g, model);
    std::vector<int64_t> least = LeastWidths(g, columns);
    while (Sum(least) > total && table.points - kPointStep >= kSmallestPoints) {
        table.points -= kPointStep;
        g.setFont(PageFont(table.points));
        least = LeastWidths(g, columns);
    }
    // The one-line widths measured at 9 points, scaled to the size chosen.
    std::vector<int64_t> natural;
    for (const ColumnTexts& column : columns) {
        natural.push_back(CellWidth(column.natural * table.points / kTablePoints));
    }
    table.edges.push_back(gPageLeft);
    for (int64_t columnWidth : ColumnWidths(least, natural, total)) {
        table.edges.push_back(table.edges.back() + columnWidth);
    }
    g.setPen(Qt::black);
    table.ascent = static_cast<int64_t>(std::trunc(QFontMetricsF(g.font(), g.device()).ascent()));
    return table;
}

int64_t RowHeight(QPainter& g, const PatientListModel& model, const TableGeometry& table, int row) {
    int64_t height = 0;
    for (int k = 0; k < model.columnCount(); ++k) {
        height = std::max(height, WrappedTextHeight(g, Text(model, row, k), table.TextWidth(k)));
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
    for (int k = 0; k < model.columnCount(); ++k) {
        g.setPen(RowTextColor(model, row, k));
        DrawWrappedText(g, Text(model, row, k), table.Left(k) + kCellInset, yBase,
                        table.TextWidth(k));
    }
    g.setPen(Qt::black);
    const int64_t top = yBase - table.ascent;
    const int64_t lineY = top + rowHeight + 1;
    g.drawLine(QPointF(static_cast<double>(table.Left(0)), static_cast<double>(lineY)),
               QPointF(static_cast<double>(table.Right()), static_cast<double>(lineY)));
    for (const int64_t edge : table.edges) {
        const auto x = static_cast<double>(edge);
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
    g.drawLine(QPointF(static_cast<double>(table.Left(0)), static_cast<double>(gPageTop - 1)),
               QPointF(static_cast<double>(table.Right()), static_cast<double>(gPageTop - 1)));
    int64_t yBase = gPageTop + table.ascent;
    DrawRow(g, model, table, -1, yBase);
    for (int row = first; row < end; ++row) {
        DrawRow(g, model, table, row, yBase);
    }
    g.restore();
}
