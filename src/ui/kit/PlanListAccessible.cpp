/*
 * Presents a PlanListBox to screen readers as a table, with one interface for the list and a small
 * one for each header or cell that is asked for. Cells are made on demand, registered with Qt and
 * remembered by child number, so repeated requests get the same interface until the model changes
 * or the table interface goes. The announcement functions at the end find their cell through that
 * same table, so a reader hears of the very objects it can also reach by walking the children.
 */
#include "kit/PlanListAccessible.h"

#include "kit/AccessibleText.h"
#include "kit/PlanListBox.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>
#include <QWindow>

#include <utility>

namespace controls {

namespace {

// Children are numbered header first: child i < columns is the header of column i, and child
// (row + 1) * columns + column the cell at row, column.
int ChildIndex(const PlanListBox* list, int row, int column) {
    // Row -1 makes the first term zero. With 3 columns, the header of column 1 is child 1, and the
    // cell at row 2, column 1 is (2 + 1) * 3 + 1 = 10.
    return (row + 1) * list->columnCount() + column;
}

// One cell of a plan list, or with row -1 the header of a column.
class PlanListCell : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    PlanListCell(PlanListBox* list, int row, int column)
        : list_(list), row_(row), column_(column) {}

    bool isValid() const override {
        // A cell keeps a place, not an item, so it can outlive its row or its list. The methods
        // that read the list's contents check this first, and the QPointer turns null when the
        // list is destroyed.
        return list_ && column_ >= 0 && column_ < list_->columnCount() && row_ >= -1 &&
               row_ < list_->rowCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return list_ && list_->window() ? list_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        // Qt keeps one interface per object, so this gives the same pointer each time;
        // indexOfChild depends on that when it compares parents.
        return list_ ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid() || (t != QAccessible::Name && t != QAccessible::Value)) {
            return {};
        }
        if (row_ < 0) {
            return t == QAccessible::Name ? HeaderText() : QString();
        }
        if (t != QAccessible::Name) {
            return {};
        }
        // A check box cell is named by its column, its state says whether it is ticked.
        if (column_ == list_->checkColumn) {
            return HeaderText();
        }
        return list_->model()->index(row_, column_).data(Qt::DisplayRole).toString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        if (row_ < 0) {
            const QHeaderView* header = list_->horizontalHeader();
            // A hidden header has no place on screen; the empty rectangle also makes state report
            // the header cell as invisible.
            if (!header->isVisible()) {
                return {};
            }
            // The section position already allows for horizontal scrolling, so only the mapping to
            // screen coordinates remains.
            const QRect section(header->sectionViewportPosition(column_), 0,
                                header->sectionSize(column_), header->height());
            return QRect(header->viewport()->mapToGlobal(section.topLeft()), section.size());
        }
        const QRect cell = list_->visualRect(list_->model()->index(row_, column_));
        return QRect(list_->viewport()->mapToGlobal(cell.topLeft()), cell.size());
    }
    QAccessible::Role role() const override {
        return row_ < 0 ? QAccessible::ColumnHeader : QAccessible::Cell;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.invisible = !list_->isVisible() || rect().isEmpty();
        // Headers stop here, so they are never reported as selectable, focusable or checkable, and
        // isSelected is false for them.
        if (row_ < 0) {
            return s;
        }
        const QModelIndex index = list_->model()->index(row_, column_);
        s.selectable = true;
        s.focusable = list_->focusPolicy() != Qt::NoFocus;
        s.selected = list_->selectionModel() && list_->selectionModel()->isSelected(index);
        // The current cell has the focus only while its list does.
        s.focused = s.focusable && list_->hasFocus() && list_->currentIndex() == index;
        s.readOnly = true;
        if (column_ == list_->checkColumn) {
            s.checkable = true;
            s.checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The caller casts the untyped pointer straight back to the table cell interface. With two
        // base classes the address may differ from this, so the cast to that base must happen
        // here.
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    bool isSelected() const override { return state().selected; }
    QList<QAccessibleInterface*> columnHeaderCells() const override;
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    // Reads list_ unchecked, so callers must have found the cell valid first. A column without a
    // header item gives an empty text.
    QString HeaderText() const {
        const QTableWidgetItem* header = list_->horizontalHeaderItem(column_);
        return header ? header->text() : QString();
    }

    QPointer<PlanListBox> list_;
    int row_;
    int column_;
};

// The list as a table of its cells.
class PlanListAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit PlanListAccessible(PlanListBox* list) : QAccessibleWidget(list, QAccessible::Table) {}
    // The cells are registered with Qt rather than owned through ids_, so they must be deleted by
    // id or they would outlive their table.
    ~PlanListAccessible() override { Forget(); }

    // The cell (row -1: the header) at its place, made once and kept until the rows change.
    QAccessibleInterface* Cell(int row, int column) const {
        if (column < 0 || column >= List()->columnCount() || row < -1 ||
            row >= List()->rowCount()) {
            return nullptr;
        }
        const int key = ChildIndex(List(), row, column);
        // The id is looked up again rather than a pointer kept, because Qt may have dropped the
        // interface meanwhile. In that case a new cell is made and its id replaces the old one
        // under the same key.
        if (const auto found = ids_.constFind(key); found != ids_.constEnd()) {
            if (QAccessibleInterface* cell = QAccessible::accessibleInterface(found.value())) {
                return cell;
            }
        }
        auto* cell = new PlanListCell(List(), row, column);
        ids_.insert(key, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface) {
            return static_cast<QAccessibleTableInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The header row counts even while the header is hidden, which keeps the numbering fixed: 5
    // rows of 3 columns give (5 + 1) * 3 = 18 children.
    int childCount() const override { return (List()->rowCount() + 1) * List()->columnCount(); }
    QAccessibleInterface* child(int index) const override {
        const int columns = List()->columnCount();
        // A list without columns would otherwise divide by zero below.
        if (index < 0 || columns <= 0) {
            return nullptr;
        }
        // Reverses ChildIndex: with 3 columns, child 10 is row 10 / 3 - 1 = 2, column 10 % 3 = 1.
        // An index past the end gives a row that Cell refuses.
        return Cell(index / columns - 1, index % columns);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // Only this table's own cells have a number here; an interface with another parent gets
        // -1.
        if (!child || child->parent() != this) {
            return -1;
        }
        auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface();
        return cell ? ChildIndex(List(), cell->rowIndex(), cell->columnIndex()) : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Readers pass screen coordinates, while indexAt expects those of the viewport.
        const QPoint at = List()->viewport()->mapFromGlobal(QPoint(x, y));
        const QModelIndex index = List()->indexAt(at);
        return index.isValid() ? Cell(index.row(), index.column()) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const QModelIndex current = List()->currentIndex();
        return List()->hasFocus() && current.isValid() ? Cell(current.row(), current.column())
                                                       : nullptr;
    }

    // The table.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        // Table rows start at 0. Cell would accept -1 and return a header, so that row is refused
        // here.
        return row >= 0 ? Cell(row, column) : nullptr;
    }
    QString columnDescription(int column) const override {
        const QTableWidgetItem* header = List()->horizontalHeaderItem(column);
        return header ? header->text() : QString();
    }
    QString rowDescription(int) const override { return {}; }
    int columnCount() const override { return List()->columnCount(); }
    int rowCount() const override { return List()->rowCount(); }
    int selectedCellCount() const override { return static_cast<int>(SelectedIndexes().size()); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return static_cast<int>(selectedRows().size()); }
    QList<QAccessibleInterface*> selectedCells() const override {
        QList<QAccessibleInterface*> cells;
        for (const QModelIndex& index : SelectedIndexes()) {
            if (QAccessibleInterface* cell = Cell(index.row(), index.column())) {
                cells << cell;
            }
        }
        return cells;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override {
        QList<int> rows;
        if (QItemSelectionModel* selection = List()->selectionModel()) {
            // The selection model returns one index for each row whose columns are all selected,
            // so no row is listed twice.
            for (const QModelIndex& index : selection->selectedRows()) {
                rows << index.row();
            }
        }
        return rows;
    }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int row) const override {
        QItemSelectionModel* selection = List()->selectionModel();
        return selection && selection->isRowSelected(row, QModelIndex());
    }
    // A reader chooses nothing: the list's own keys and clicks act on the plan.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // Child numbers depend on the column count: key 4 is row 0, column 1 with 3 columns but row 1,
    // column 0 with 2. Keeping old ids across a change could therefore return the wrong cell.
    void modelChange(QAccessibleTableModelChangeEvent*) override { Forget(); }

private:
    PlanListBox* List() const { return static_cast<PlanListBox*>(widget()); }
    QModelIndexList SelectedIndexes() const {
        QItemSelectionModel* selection = List()->selectionModel();
        return selection ? selection->selectedIndexes() : QModelIndexList();
    }
    void Forget() {
        // The map is emptied before the deletions, so nothing can find an id in it whose interface
        // is being deleted.
        const QHash<int, QAccessible::Id> ids = std::exchange(ids_, {});
        for (const QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    mutable QHash<int, QAccessible::Id> ids_;
};

// Defined after PlanListAccessible because it calls Cell. If the parent is some other kind of
// interface, the cast gives null and the list stays empty.
QList<QAccessibleInterface*> PlanListCell::columnHeaderCells() const {
    auto* table = dynamic_cast<PlanListAccessible*>(parent());
    QAccessibleInterface* header = table ? table->Cell(-1, column_) : nullptr;
    return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
}

QAccessibleInterface* PlanListFactory(const QString& className, QObject* object) {
    // Qt tries an object's class name and then those of its base classes, so classes derived from
    // PlanListBox are served too. Returning null leaves other objects to other factories.
    if (className == QLatin1String("PlanListBox") && object && object->isWidgetType()) {
        return new PlanListAccessible(static_cast<PlanListBox*>(object));
    }
    return nullptr;
}

QAccessibleInterface* CellOf(PlanListBox* list, const QModelIndex& index) {
    auto* table = dynamic_cast<PlanListAccessible*>(QAccessible::queryAccessibleInterface(list));
    // An invalid index, such as the current one of an empty list, gives null, and both
    // announcements below are then dropped.
    return table && index.isValid() ? table->Cell(index.row(), index.column()) : nullptr;
}

} // namespace

void InstallPlanListAccessible() {
    // The static's initialiser runs on the first call only, so each list's constructor can call
    // this freely.
    static const bool installed = [] {
        QAccessible::installFactory(PlanListFactory);
        return true;
    }();
    (void)installed;
}

void TellReadersOfCurrentCell(PlanListBox* list, const QModelIndex& current, bool focused) {
    QAccessibleInterface* cell = CellOf(list, current);
    if (!cell) {
        return;
    }
    if (focused) {
        QAccessibleEvent event(cell, QAccessible::Focus);
        TellScreenReaders(event);
    } else {
        // Qt has a focus event for gaining focus but none for losing it, so the loss goes out as a
        // state change. The flag says which state changed, not its new value; a reader gets that
        // from the cell's state.
        QAccessible::State changed;
        changed.focused = true;
        QAccessibleStateChangeEvent event(cell, changed);
        TellScreenReaders(event);
    }
}

// PlanListBox passes just the first index of a selection change, so a selected row is announced
// once rather than once per column.
void TellReadersOfSelection(PlanListBox* list, const QModelIndex& cell, QAccessible::Event event) {
    if (QAccessibleInterface* iface = CellOf(list, cell)) {
        QAccessibleEvent told(iface, event);
        TellScreenReaders(told);
    }
}

} // namespace controls
