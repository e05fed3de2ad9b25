/*
 * Sets up a table with fixed, unsortable headers and no editing or dragging, and sorts its rows
 * only on request. SortRows works out the new row order from the owner's compareRows or the cell
 * texts, then takes every item out and puts it back in its new place.
 */
#include "plan/PlanListBox.h"

#include "plan/PlanListDelegate.h"

#include <QHeaderView>

#include <algorithm>
#include <numeric>
#include <vector>

PlanListBox::PlanListBox(int columns, QWidget* parent) : QTableWidget(0, columns, parent) {
    // The list owns the delegate as its parent, since setItemDelegate does not take ownership.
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
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(false);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setCornerButtonEnabled(false);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Replaces the style's own minimum, so a layout can make columns as narrow as one pixel.
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
}

void PlanListBox::SortRows(int column) {
    const int rows = rowCount();
    const int columns = columnCount();
    // Fewer than two rows or an unknown column leaves the list as it is.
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
        // Without a callback, or when it answers false, the pair is compared by cell text.
        if (compareRows && compareRows(a, b, column, result)) {
            int reverse = 0;
            // The owner may call each row smaller than the other. The row numbers then decide: for
            // rows 2 and 5, 2 comes first whichever way the pair is asked.
            if (compareRows(b, a, column, reverse) && result < 0 && reverse < 0) {
                return a < b;
            }
            return result < 0;
        }
        return QString::localeAwareCompare(textOf(a), textOf(b)) < 0;
    };
    // order[new row] is the old row that belongs there. The texts C, A, B give 1, 2, 0. The stable
    // sort keeps equal rows in their present order.
    std::vector<int> order(static_cast<std::size_t>(rows));
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), less);

    // All items are taken out before the first is put back, because setItem deletes an item it
    // replaces. Between the two loops only this vector holds them.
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
