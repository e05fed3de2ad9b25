#include "kit/PlanListBox.h"

#include "engine/Implants.h"
#include "kit/ModelValues.h"
#include "kit/PlanListAccessible.h"
#include "kit/PlanListDelegate.h"
#include "state/RegimenClass.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLocale>
#include <QPaintEvent>
#include <QTimer>

#include <algorithm>
#include <numeric>
#include <vector>

QString CourseCountText(const RegimenClass& course) {
    return QString::number(GetNumDeliveries(course));
}

QString DosePerFractionText(const RegimenClass& course, double dose, double initialRate,
                            const char* mask) {
    if (course.type == CourseType::Perm) {
        return Fmt(initialRate, "###.00") + QStringLiteral("/hr");
    }
    return Fmt(dose, mask);
}

PlanListBox::PlanListBox(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {
    controls::InstallPlanListAccessible();
    delegate_ = new PlanListDelegate(this);
    setItemDelegate(delegate_);
    setSortingEnabled(false);
    verticalHeader()->hide();
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are chosen with the arrow keys; Tab leaves the list for the next control.
    setTabKeyNavigation(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
}

QTableWidgetItem* PlanListBox::CellAt(int row, int column) {
    QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        cell = new QTableWidgetItem();
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (column == checkColumn) {
            flags |= Qt::ItemIsUserCheckable;
        }
        cell->setFlags(flags);
        setItem(row, column, cell);
    }
    return cell;
}

void PlanListBox::SetCellText(int row, int column, const QString& text) {
    QTableWidgetItem* cell = CellAt(row, column);
    if (cell->text() != text) {
        cell->setText(text);
    }
}

void PlanListBox::SetCellDate(int row, int column, const DateTime& date) {
    QTableWidgetItem* cell = CellAt(row, column);
    const QDate day(static_cast<int>(date.Year()), static_cast<int>(date.Month()),
                    static_cast<int>(date.Day()));
    const QLocale locale;
    // Writing a date through the locale is the dear part of a rebuild: a cell that still shows
    // the texts this day was last written with in this locale keeps them unwritten. The texts
    // themselves are compared too, so that a cell written some other way (or a new cell where
    // a deleted one was) is written again.
    auto written = writtenDates_.find(cell);
    if (written != writtenDates_.end() && written->second.day == day &&
        written->second.locale == locale && cell->text() == written->second.medium &&
        cell->data(PlanListDelegate::kShortTextRole).toString() == written->second.shortText) {
        return;
    }
    const QString mediumText = MediumDate(day);
    const QString shortText = ShortDate(day);
    if (writtenDates_.size() > static_cast<std::size_t>(4 * rowCount() * columnCount() + 16)) {
        writtenDates_.clear();
    }
    writtenDates_[cell] = WrittenDate{day, locale, mediumText, shortText};
    SetCellText(row, column, mediumText);
    if (cell->data(PlanListDelegate::kShortTextRole).toString() != shortText) {
        cell->setData(PlanListDelegate::kShortTextRole, shortText);
    }
}

void PlanListBox::SetCellTag(int row, int column, const QVariant& tag) {
    QTableWidgetItem* cell = CellAt(row, column);
    if (cell->data(kTagRole) != tag) {
        cell->setData(kTagRole, tag);
    }
}

void PlanListBox::SetCellChecked(int row, int column, bool checked) {
    QTableWidgetItem* cell = CellAt(row, column);
    const Qt::CheckState state = checked ? Qt::Checked : Qt::Unchecked;
    if (cell->data(Qt::CheckStateRole) != QVariant(static_cast<int>(state))) {
        cell->setCheckState(state);
    }
}

void PlanListBox::SetHeaderText(int column, const QString& text) {
    QTableWidgetItem* header = horizontalHeaderItem(column);
    if (!header) {
        setHorizontalHeaderItem(column, new QTableWidgetItem(text));
    } else if (header->text() != text) {
        header->setText(text);
    }
}

QRect PlanListBox::RowRect(int row) const {
    return QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
}

std::optional<PlanListBox::RowLook>& PlanListBox::ShownLook(int row) {
    if (rowLooks_.size() != static_cast<std::size_t>(rowCount())) {
        rowLooks_.assign(static_cast<std::size_t>(rowCount()), std::nullopt);
    }
    return rowLooks_[static_cast<std::size_t>(row)];
}

void PlanListBox::RefreshRowLooks() {
    if (!rowLook) {
        viewport()->update();
        return;
    }
    if (!isVisible()) {
        rowLooks_.clear();
        return;
    }
    for (int row = 0; row < rowCount(); ++row) {
        RowLook look = rowLook(row);
        std::optional<RowLook>& shown = ShownLook(row);
        if (shown != look) {
            shown = std::move(look);
            viewport()->update(RowRect(row));
        }
    }
}

void PlanListBox::paintEvent(QPaintEvent* event) {
    QTableWidget::paintEvent(event);
    if (!rowLook) {
        return;
    }
    // The rows just painted show their look as it is now. A row painted in part whose look
    // changed without a refresh has the rest of it painted too.
    const QRegion painted = event->region();
    for (int row = 0; row < rowCount(); ++row) {
        const QRect rect = RowRect(row);
        if (!painted.intersects(rect)) {
            continue;
        }
        RowLook look = rowLook(row);
        std::optional<RowLook>& shown = ShownLook(row);
        if (shown == look) {
            continue;
        }
        if (!(QRegion(rect) - painted).isEmpty()) {
            viewport()->update(rect);
        }
        shown = std::move(look);
    }
}

// The table view's own announcements number the cells as if the hidden row headers were there,
// and claim the focus for the current cell whether or not the list has it: the item view's
// handling alone is kept, and the list tells a reader itself. The current cell's focus is told
// once the toolkit has told of the list's own, so that the cell is the last a reader hears.
void PlanListBox::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    if (hasFocus()) {
        controls::TellReadersOfCurrentCell(this, previous, false);
        AnnounceCurrentCellSoon();
    }
    QAbstractItemView::currentChanged(current, previous);
}

void PlanListBox::AnnounceCurrentCellSoon() {
    QTimer::singleShot(0, this, [this] {
        if (hasFocus()) {
            controls::TellReadersOfCurrentCell(this, currentIndex(), true);
        }
    });
}

void PlanListBox::selectionChanged(const QItemSelection& selected,
                                   const QItemSelection& deselected) {
    if (!selected.isEmpty()) {
        controls::TellReadersOfSelection(this, selected.indexes().value(0),
                                         QAccessible::SelectionAdd);
    }
    if (!deselected.isEmpty()) {
        controls::TellReadersOfSelection(this, deselected.indexes().value(0),
                                         QAccessible::SelectionRemove);
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}

void PlanListBox::focusInEvent(QFocusEvent* event) {
    const QModelIndex before = currentIndex();
    QTableWidget::focusInEvent(event);
    // A current cell the list had already takes the focus with it; one the list made current
    // just now is told of by currentChanged.
    if (before.isValid() && before == currentIndex()) {
        AnnounceCurrentCellSoon();
    }
}

void PlanListBox::focusOutEvent(QFocusEvent* event) {
    QTableWidget::focusOutEvent(event);
    controls::TellReadersOfCurrentCell(this, currentIndex(), false);
}

double PlanListBox::LeadingNumber(int row, int column) const {
    const QTableWidgetItem* cell = item(row, column);
    if (!cell) {
        return 0;
    }
    const QString text = cell->text().trimmed();
    int end = 0;
    while (end < text.size() &&
           (text[end].isDigit() || text[end] == u'.' || (end == 0 && text[end] == u'-'))) {
        ++end;
    }
    bool ok = false;
    const double value = text.left(end).toDouble(&ok);
    return ok ? value : 0;
}

QColor PlanListBox::Stripe(int row) {
    return row % 2 == 0 ? QColor(0xFF, 0xFF, 0xFF) : QColor(0xF0, 0xF0, 0xF0);
}

void PlanListBox::SortRows(int column) {
    const int rows = rowCount();
    const int columns = columnCount();
    if (rows < 2 || column < 0 || column >= columns) {
        return;
    }
    auto textOf = [this, column](int row) {
        const QTableWidgetItem* cell = item(row, column);
        return cell ? cell->text() : QString();
    };
    // A comparison that holds equal rows equal, so the sort is well defined whatever the owner
    // answers for a pair.
    auto less = [&](int a, int b) {
        int result = 0;
        if (compareRows && compareRows(a, b, column, result)) {
            int reverse = 0;
            if (compareRows(b, a, column, reverse) && result < 0 && reverse < 0) {
                return a < b;
            }
            return result < 0;
        }
        return QString::localeAwareCompare(textOf(a), textOf(b)) < 0;
    };
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);

    std::vector<std::vector<QTableWidgetItem*>> taken(static_cast<std::size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        for (int c = 0; c < columns; ++c) {
            taken[static_cast<std::size_t>(row)].push_back(takeItem(row, c));
        }
    }
    for (int row = 0; row < rows; ++row) {
        const auto& cells = taken[static_cast<std::size_t>(order[static_cast<std::size_t>(row)])];
        for (int c = 0; c < columns; ++c) {
            setItem(row, c, cells[static_cast<std::size_t>(c)]);
        }
    }
}
