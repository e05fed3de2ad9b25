#include "database/PatientListPage.h"

#include "base/Palette.h"
#include "database/PatientListModel.h"
#include "preview/LaidOutText.h"
#include "preview/PageFrame.h"
#include "preview/PrinterSetup.h"
#include "state/Globals.h"

#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <numeric>
#include <optional>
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
// The longest footer a page can have: its program line names the largest page number.
constexpr int32_t kLongestFooterPage = 10000;
// Laid-out lists kept: one for paper and one for the preview's screen.
constexpr std::size_t kLayoutsKept = 2;
// Columns whose cells the layout marks one by one; any further column is always laid out.
constexpr int kMarkedColumns = 32;

QString Text(const PatientListModel& model, int row, int column) {
    return row < 0 ? PatientListModel::Heading(column) : model.CellText(row, column);
}

// The distinct texts a column keeps, with their widths: a column of texts that hardly recur
// (names, IDs) stops keeping them once it holds this many.
constexpr qsizetype kTextsKept = 4096;

// A column of few distinct texts (a doctor, a site, a course's day and title), kept as the
// number of each row's text among them: each distinct text is made, measured and laid out once
// for the whole list rather than once for every row.
struct KeptColumn {
    bool kept = true;
    // Each data row's text, by its place in texts.
    std::vector<uint32_t> ids;
    std::vector<QString> texts;
    // At 9 points.
    std::vector<double> advances;
    // At the size chosen, and the height wrapped in the column: measured when first needed.
    std::vector<std::optional<double>> sizedAdvances;
    std::vector<std::optional<int64_t>> wrappedHeights;
    // Their glyphs as drawn, laid out when first drawn.
    std::vector<std::optional<LaidOutText>> drawn;
};

// The whole list laid out for one page size and resolution, in dots from the page box's top left
// corner: the type, the columns, every row's height and where each page starts. Made once and
// used for every page of a print job and every repaint of the preview, until the list changes.
struct ListLayout {
    // What it was made for.
    const PatientListModel* model = nullptr;
    uint64_t generation = 0;
    int rows = 0;
    int64_t width = 0;
    int64_t height = 0;
    int dotsPerInch = 0;

    double points = kTablePoints;
    int64_t ascent = 0;
    // The columns' left edges and, last, the table's right edge, from the page box's left.
    std::vector<int64_t> edges;
    // Heights of the heading (first) and of every row.
    std::vector<int64_t> heights;
    // Bit k of a row: cell k wraps or needs more than the plain one-line drawing.
    std::vector<uint32_t> laidOutCells;
    // The first data row of each page.
    std::vector<int> starts;
    // The columns whose texts are kept, and the heading's texts as drawn.
    mutable std::vector<KeptColumn> kept;
    mutable std::vector<std::optional<LaidOutText>> headingDrawn;
    // The font the kept glyphs were laid out in.
    mutable std::optional<QFont> drawnFont;

    const KeptColumn* Kept(int row, int column) const {
        const auto k = static_cast<std::size_t>(column);
        return row >= 0 && k < kept.size() && kept[k].kept ? &kept[k] : nullptr;
    }
    uint32_t Id(int row, const KeptColumn& column) const {
        return column.ids[static_cast<std::size_t>(row)];
    }
    // The glyphs of a kept text or of the heading's, laid out in g's font at first use.
    const LaidOutText& Drawn(QPainter& g, int row, int column) const {
        if (drawnFont != g.font()) {
            for (KeptColumn& c : kept) {
                c.drawn.assign(c.texts.size(), std::nullopt);
            }
            headingDrawn.assign(headingDrawn.size(), std::nullopt);
            drawnFont = g.font();
        }
        const int64_t width = WrapsOrIsComplex(row, column) ? TextWidth(column) : 0;
        std::optional<LaidOutText>* slot = nullptr;
        QString text;
        if (row < 0) {
            slot = &headingDrawn[static_cast<std::size_t>(column)];
            text = PatientListModel::Heading(column);
        } else {
            KeptColumn& c = kept[static_cast<std::size_t>(column)];
            const uint32_t id = Id(row, c);
            slot = &c.drawn[id];
            text = c.texts[id];
        }
        if (!*slot) {
            *slot = LayOutWrappedText(g, text, width);
        }
        return **slot;
    }

    int64_t Height(int row) const { return heights[static_cast<std::size_t>(row + 1)]; }
    bool WrapsOrIsComplex(int row, int column) const {
        return row < 0 || column >= kMarkedColumns ||
               ((laidOutCells[static_cast<std::size_t>(row)] >> column) & 1U) != 0;
    }
    int64_t TextWidth(int column) const {
        return std::max<int64_t>(1, edges[static_cast<std::size_t>(column) + 1] -
                                        edges[static_cast<std::size_t>(column)] - kCellInset);
    }
};

// --- Knowing when the list changes ---------------------------------------------------------------

// Counts the changes of the one list that was laid out last: any reset, insertion, removal or
// change of its rows makes its layouts stale.
struct ListWatch {
    const PatientListModel* model = nullptr;
    uint64_t generation = 0;
    std::vector<QMetaObject::Connection> connections;
};

ListWatch& Watch() {
    static ListWatch watch;
    return watch;
}

uint64_t Generation(const PatientListModel& model) {
    ListWatch& watch = Watch();
    if (watch.model == &model) {
        return watch.generation;
    }
    for (const QMetaObject::Connection& connection : watch.connections) {
        QObject::disconnect(connection);
    }
    watch.connections.clear();
    watch.model = &model;
    ++watch.generation;
    const auto changed = [] { ++Watch().generation; };
    watch.connections = {
        QObject::connect(&model, &QAbstractItemModel::modelReset, changed),
        QObject::connect(&model, &QAbstractItemModel::rowsInserted, changed),
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved, changed),
        QObject::connect(&model, &QAbstractItemModel::rowsMoved, changed),
        QObject::connect(&model, &QAbstractItemModel::dataChanged, changed),
        QObject::connect(&model, &QAbstractItemModel::layoutChanged, changed),
        QObject::connect(&model, &QAbstractItemModel::headerDataChanged, changed),
        QObject::connect(&model, &QObject::destroyed,
                         [] {
                             ListWatch& gone = Watch();
                             gone.model = nullptr;
                             ++gone.generation;
                         }),
    };
    return watch.generation;
}

// --- Measuring ----------------------------------------------------------------------------------

// A text drawn exactly as one line of the font's own glyphs at its measured width: no line
// break, no control character, nothing beyond Latin-1 that another font might have to supply.
bool PlainLine(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() > 0xFF ||
            (c.unicode() >= 0x7F && c.unicode() < 0xA0)) {
            return false;
        }
    }
    return true;
}

// What a column holds, measured at 9 points: the width its widest text needs on one line and,
// of its words (split at white space), the few widest, which are measured again at each
// smaller size.
struct ColumnTexts {
    double natural = 0;
    std::vector<std::pair<double, QString>> widestWords; // widest first
};

void KeepWidestWords(ColumnTexts& column, const QFontMetricsF& metrics, const QString& text) {
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text[i].isSpace();
        if (!space && start < 0) {
            start = i;
        } else if (space && start >= 0) {
            const QString word = text.mid(start, i - start);
            start = -1;
            const double width = metrics.horizontalAdvance(word);
            auto& words = column.widestWords;
            if (words.size() == kWordsMeasuredAgain && width <= words.back().first) {
                continue;
            }
            const auto at = std::find_if(words.begin(), words.end(),
                                         [width](const auto& kept) { return kept.first < width; });
            words.insert(at, {width, word});
            if (words.size() > kWordsMeasuredAgain) {
                words.pop_back();
            }
        }
    }
}

double Advance(QHash<QString, double>& measured, const QFontMetricsF& metrics,
               const QString& text) {
    if (const auto known = measured.constFind(text); known != measured.constEnd()) {
        return known.value();
    }
    const double advance = metrics.horizontalAdvance(text);
    if (measured.size() < kTextsKept) {
        measured.insert(text, advance);
    }
    return advance;
}

int64_t CellWidth(double textWidth) {
    return static_cast<int64_t>(std::ceil(textWidth)) + 2 * kCellInset;
}

// The least width of each column in font: its widest word and the insets.
std::vector<int64_t> LeastWidths(const QFont& font, QPaintDevice* device,
                                 const std::vector<ColumnTexts>& columns) {
    const QFontMetricsF metrics(font, device);
    std::vector<int64_t> least;
    least.reserve(columns.size());
    for (const ColumnTexts& column : columns) {
        double width = 0;
        for (const auto& word : column.widestWords) {
            width = std::max(width, metrics.horizontalAdvance(word.second));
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

// Lays the whole list out for pages of width × height dots at dotsPerInch: every text is
// measured once, and only a cell that may wrap is laid out as wrapped text.
std::unique_ptr<ListLayout> LayOutList(const PatientListModel& model, int64_t width, int64_t height,
                                       int dotsPerInch) {
    auto layout = std::make_unique<ListLayout>();
    layout->model = &model;
    layout->rows = model.RowCount();
    layout->width = width;
    layout->height = height;
    layout->dotsPerInch = dotsPerInch;

    QImage scratch = MeasuringImage(dotsPerInch);
    QPainter g(&scratch);
    SetPrintMargins(0, 0, width, height);
    const int64_t left = gPageBox.left;
    const int64_t top = gPageBox.top;
    const int64_t bottom = DrawPageHeaderFooter(g, kLongestFooterPage, kLongestFooterPage);
    const int64_t total = std::max<int64_t>(1, int64_t{gPageBox.right} - left);
    const int columnCount = model.columnCount();
    const int rows = model.RowCount();
    const auto cells = static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(columnCount);

    // Every text at 9 points: its one-line width and whether it is empty or a plain line,
    // kept for the row heights, so that a text is made and measured once.
    QFont font = PageFont(kTablePoints);
    std::vector<float> widths(cells);
    enum TextKind : uint8_t { kOther, kPlain, kEmpty };
    std::vector<uint8_t> kinds(cells);
    std::vector<ColumnTexts> columns(static_cast<std::size_t>(columnCount));
    std::vector<KeptColumn>& kept = layout->kept;
    kept.resize(static_cast<std::size_t>(columnCount));
    layout->headingDrawn.resize(static_cast<std::size_t>(columnCount));
    {
        const QFontMetricsF metrics(font, &scratch);
        std::vector<QHash<QString, double>> measured(static_cast<std::size_t>(columnCount));
        std::vector<QHash<QString, uint32_t>> keptIds(static_cast<std::size_t>(columnCount));
        for (KeptColumn& column : kept) {
            column.ids.reserve(static_cast<std::size_t>(rows));
        }
        std::size_t cell = 0;
        for (int row = -1; row < rows; ++row) {
            for (int k = 0; k < columnCount; ++k, ++cell) {
                const QString text = Text(model, row, k);
                KeptColumn& keep = kept[static_cast<std::size_t>(k)];
                double advance = 0;
                if (row >= 0 && keep.kept) {
                    QHash<QString, uint32_t>& ids = keptIds[static_cast<std::size_t>(k)];
                    if (const auto known = ids.constFind(text); known != ids.constEnd()) {
                        keep.ids.push_back(known.value());
                        advance = keep.advances[known.value()];
                    } else if (ids.size() < kTextsKept) {
                        const auto id = static_cast<uint32_t>(keep.texts.size());
                        ids.insert(text, id);
                        keep.ids.push_back(id);
                        keep.texts.push_back(text);
                        advance = metrics.horizontalAdvance(text);
                        keep.advances.push_back(advance);
                    } else {
                        // Too many to be worth keeping: the column is read from the list.
                        keep = KeptColumn{};
                        keep.kept = false;
                        ids = {};
                    }
                }
                if (row < 0 || !keep.kept) {
                    advance = Advance(measured[static_cast<std::size_t>(k)], metrics, text);
                }
                widths[cell] = static_cast<float>(advance);
                kinds[cell] = text.isEmpty() ? kEmpty : PlainLine(text) ? kPlain : kOther;
                ColumnTexts& column = columns[static_cast<std::size_t>(k)];
                column.natural = std::max(column.natural, advance);
                // No word is wider than its text: a text narrower than the words kept has none
                // to add.
                if (column.widestWords.size() < kWordsMeasuredAgain ||
                    advance > column.widestWords.back().first) {
                    KeepWidestWords(column, metrics, text);
                }
            }
        }
    }
    std::vector<int64_t> least = LeastWidths(font, &scratch, columns);
    while (Sum(least) > total && layout->points - kPointStep >= kSmallestPoints) {
        layout->points -= kPointStep;
        font = PageFont(layout->points);
        least = LeastWidths(font, &scratch, columns);
    }
    // The one-line widths measured at 9 points, scaled to the size chosen.
    std::vector<int64_t> natural;
    for (const ColumnTexts& column : columns) {
        natural.push_back(CellWidth(column.natural * layout->points / kTablePoints));
    }
    layout->edges.push_back(0);
    for (int64_t columnWidth : ColumnWidths(least, natural, total)) {
        layout->edges.push_back(layout->edges.back() + columnWidth);
    }

    g.setFont(font);
    const QFontMetricsF metrics(font, &scratch);
    layout->ascent = static_cast<int64_t>(std::trunc(metrics.ascent()));
    const int64_t oneLine = WrappedTextHeight(g, QStringLiteral("X"), 0);
    const int64_t empty = WrappedTextHeight(g, QString(), 0);
    const bool sameSize = layout->points == kTablePoints;
    for (KeptColumn& column : kept) {
        column.sizedAdvances.resize(column.texts.size());
        column.wrappedHeights.resize(column.texts.size());
        column.drawn.resize(column.texts.size());
    }
    layout->heights.reserve(static_cast<std::size_t>(rows) + 1);
    layout->laidOutCells.reserve(static_cast<std::size_t>(rows));
    std::size_t cell = 0;
    for (int row = -1; row < rows; ++row) {
        int64_t rowHeight = 0;
        uint32_t laidOut = 0;
        for (int k = 0; k < columnCount; ++k, ++cell) {
            const int64_t room = layout->TextWidth(k);
            int64_t cellHeight = 0;
            if (kinds[cell] == kEmpty) {
                cellHeight = empty;
            } else {
                KeptColumn* keep = row >= 0 && kept[static_cast<std::size_t>(k)].kept
                                       ? &kept[static_cast<std::size_t>(k)]
                                       : nullptr;
                const uint32_t id = keep ? layout->Id(row, *keep) : 0;
                double advance = static_cast<double>(widths[cell]);
                if (!sameSize && keep) {
                    std::optional<double>& sized = keep->sizedAdvances[id];
                    if (!sized) {
                        sized = metrics.horizontalAdvance(keep->texts[id]);
                    }
                    advance = *sized;
                } else if (!sameSize) {
                    advance = metrics.horizontalAdvance(Text(model, row, k));
                }
                // A dot to spare: what fits with it is one line for any line breaker.
                if (k < kMarkedColumns && kinds[cell] == kPlain &&
                    advance <= static_cast<double>(room - 1)) {
                    cellHeight = oneLine;
                } else {
                    if (keep) {
                        std::optional<int64_t>& wrapped = keep->wrappedHeights[id];
                        if (!wrapped) {
                            wrapped = WrappedTextHeight(g, keep->texts[id], room);
                        }
                        cellHeight = *wrapped;
                    } else {
                        cellHeight = WrappedTextHeight(g, Text(model, row, k), room);
                    }
                    if (k < kMarkedColumns) {
                        laidOut |= 1U << k;
                    }
                }
            }
            rowHeight = std::max(rowHeight, cellHeight);
        }
        layout->heights.push_back(rowHeight);
        if (row >= 0) {
            layout->laidOutCells.push_back(laidOut);
        }
    }

    // A page holds the heading and as many whole rows as fit above the footer, and always at
    // least one row, so a giant cell cannot stall the list.
    layout->starts = {0};
    const int64_t heading = layout->Height(-1) + 2;
    int64_t y = top + heading;
    int onPage = 0;
    for (int row = 0; row < rows; ++row) {
        const int64_t rowHeight = layout->Height(row) + 2;
        if (onPage > 0 && y + rowHeight > bottom) {
            layout->starts.push_back(row);
            y = top + heading;
            onPage = 0;
        }
        y += rowHeight;
        ++onPage;
    }
    return layout;
}

// The list laid out for the page, from the layouts kept while the list is unchanged.
const ListLayout& LayoutFor(const PatientListModel& model, int64_t width, int64_t height,
                            int dotsPerInch) {
    static std::vector<std::unique_ptr<ListLayout>> kept;
    const uint64_t generation = Generation(model);
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        const ListLayout& layout = **it;
        if (layout.model == &model && layout.generation == generation &&
            layout.rows == model.RowCount() && layout.width == width && layout.height == height &&
            layout.dotsPerInch == dotsPerInch) {
            // Most recently used first.
            std::rotate(kept.begin(), it, it + 1);
            return *kept.front();
        }
    }
    std::unique_ptr<ListLayout> layout = LayOutList(model, width, height, dotsPerInch);
    layout->generation = generation;
    kept.insert(kept.begin(), std::move(layout));
    if (kept.size() > kLayoutsKept) {
        kept.pop_back();
    }
    return *kept.front();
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
    return row % 2 == 0 ? QColor(palette::kNavy.r, palette::kNavy.g, palette::kNavy.b)
                        : QColor(Qt::black);
}

// Draws the texts of a row (the heading for row -1) from the baseline yBase, moves yBase to the
// next row's and adds the rule below the row to rules.
void DrawRow(QPainter& g, const PatientListModel& model, const ListLayout& layout, int64_t left,
             int row, int64_t& yBase, std::vector<QLineF>& rules) {
    const int64_t rowHeight = layout.Height(row);
    for (int k = 0; k < model.columnCount(); ++k) {
        const KeptColumn* keep = layout.Kept(row, k);
        QString text;
        if (keep) {
            if (keep->texts[layout.Id(row, *keep)].isEmpty()) {
                continue;
            }
        } else {
            text = Text(model, row, k);
            if (text.isEmpty()) {
                continue;
            }
        }
        g.setPen(RowTextColor(model, row, k));
        const int64_t x = left + layout.edges[static_cast<std::size_t>(k)] + kCellInset;
        if (keep || row < 0) {
            DrawLaidOutText(g, layout.Drawn(g, row, k), x, yBase);
        } else if (layout.WrapsOrIsComplex(row, k)) {
            DrawWrappedText(g, text, x, yBase, layout.TextWidth(k));
        } else {
            g.drawText(QPointF(static_cast<double>(x), static_cast<double>(yBase)), text);
        }
    }
    const int64_t lineY = yBase - layout.ascent + rowHeight + 1;
    rules.emplace_back(static_cast<double>(left), static_cast<double>(lineY),
                       static_cast<double>(left + layout.edges.back()), static_cast<double>(lineY));
    yBase += rowHeight + 2;
}

int DotsPerInchOf(const QPainter& g) {
    const QPaintDevice* device = g.device();
    return device ? device->logicalDpiY() : PrinterSetup::kDotsPerInch;
}

} // namespace

int32_t CountPatientListPages(const PatientListModel& model) {
    const CountingPage page = PageForCounting();
    const ListLayout& layout = LayoutFor(model, page.width, page.height, page.dotsPerInch);
    return static_cast<int32_t>(layout.starts.size());
}

void DrawPatientListPage(QPainter& g, const PatientListModel& model, int64_t x, int64_t y,
                         int64_t width, int64_t height, int64_t page, int64_t pages) {
    // The layout is made before the page is framed: framing sets the page box for x and y.
    const ListLayout& layout = LayoutFor(model, width, height, DotsPerInchOf(g));
    g.save();
    g.fillRect(QRectF(static_cast<double>(x), static_cast<double>(y), static_cast<double>(width),
                      static_cast<double>(height)),
               Qt::white);
    SetPrintMargins(x, y, width, height);
    DrawPageHeaderFooter(g, static_cast<int32_t>(std::clamp<int64_t>(page, 1, kLongestFooterPage)),
                         static_cast<int32_t>(std::clamp<int64_t>(pages, 1, kLongestFooterPage)));
    if (page < 1 || page > static_cast<int64_t>(layout.starts.size())) {
        g.restore();
        return;
    }
    g.setFont(PageFont(layout.points));
    g.setPen(Qt::black);
    const int64_t left = gPageBox.left;
    const int first = layout.starts[static_cast<std::size_t>(page - 1)];
    const int end = page < static_cast<int64_t>(layout.starts.size())
                        ? layout.starts[static_cast<std::size_t>(page)]
                        : std::min(layout.rows, model.RowCount());
    // The rules are drawn after the texts, together: the rule above the heading, the one below
    // each row, and the column rules from the heading's top to the last row's rule, each of
    // them one line down the page (a row starts a dot below the rule above it, which the pen's
    // square caps cover).
    std::vector<QLineF> rules;
    rules.reserve(static_cast<std::size_t>(end - first) + layout.edges.size() + 2);
    rules.emplace_back(static_cast<double>(left), static_cast<double>(gPageBox.top - 1),
                       static_cast<double>(left + layout.edges.back()),
                       static_cast<double>(gPageBox.top - 1));
    int64_t yBase = gPageBox.top + layout.ascent;
    DrawRow(g, model, layout, left, -1, yBase, rules);
    for (int row = first; row < end && row < model.RowCount(); ++row) {
        DrawRow(g, model, layout, left, row, yBase, rules);
    }
    const double bottom = rules.back().y1();
    for (const int64_t edge : layout.edges) {
        const auto x = static_cast<double>(left + edge);
        rules.emplace_back(x, static_cast<double>(gPageBox.top), x, bottom);
    }
    g.setPen(Qt::black);
    g.drawLines(rules.data(), static_cast<int>(rules.size()));
    g.restore();
}
