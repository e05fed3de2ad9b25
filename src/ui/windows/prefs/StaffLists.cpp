#include "prefs/StaffLists.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMetaObject>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVariant>

namespace staff_table {

namespace {

// The name cell: orders rows by name letter case aside, then by the exact text. QTableWidget
// sorts with std::stable_sort on this operator, so equal names keep their order.
class NameItem : public QTableWidgetItem {
public:
    explicit NameItem(const QString& text) : QTableWidgetItem(text) {}
    bool operator<(const QTableWidgetItem& other) const override {
        const QString a = text();
        const QString b = other.text();
        const int folded = a.compare(b, Qt::CaseInsensitive);
        if (folded != 0) {
            return folded < 0;
        }
        return a < b;
    }
    QTableWidgetItem* clone() const override { return new NameItem(*this); }
};

// The cells that take typing: every column but the e-mail check box.
bool IsTextColumn(int column) {
    return column == kName || column == kSchedule || column == kAddress;
}

// Tab (Shift+Tab) while a cell is being edited takes what was typed and opens the next
// (previous) text cell in reading order, the next row's first after the last of a row; past
// the table's last (first) cell the edit just ends and the focus stays on the table, for the
// next Tab to leave it. The step is made from the edited cell wherever storing its text moved
// its row (a name edit may re-sort the list). The edited cell is the editor's own, kept as the
// editor is made: the table's current cell may be another (Add opens its new row's name while
// the row chosen before stays current).
class CellTabDelegate : public QStyledItemDelegate {
public:
    explicit CellTabDelegate(QTableWidget* table) : QStyledItemDelegate(table), table_(table) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) {
            editor->setProperty(kEditedCell, QVariant::fromValue(QPersistentModelIndex(index)));
        }
        return editor;
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const bool back = key->key() == Qt::Key_Backtab ||
                              (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
            if (key->key() == Qt::Key_Tab || back) {
                const QPersistentModelIndex edited =
                    editor->property(kEditedCell).value<QPersistentModelIndex>();
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                QPointer<QTableWidget> table(table_);
                // Once the closed editor is gone and what the stored text set off is done.
                QTimer::singleShot(0, table, [table, edited, back] {
                    if (table && edited.isValid()) {
                        OpenNextTextCell(table, edited.row(), edited.column(), back);
                    }
                });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    static constexpr const char* kEditedCell = "velquinEditedCell";

    static void OpenNextTextCell(QTableWidget* table, int row, int column, bool back) {
        const int step = back ? -1 : 1;
        for (int at = row * kColumnCount + column + step;
             at >= 0 && at < table->rowCount() * kColumnCount; at += step) {
            const int r = at / kColumnCount;
            const int c = at % kColumnCount;
            if (IsTextColumn(c) && table->item(r, c)) {
                table->setCurrentCell(r, c);
                table->editItem(table->item(r, c));
                return;
            }
        }
        table->setFocus(Qt::OtherFocusReason);
    }

    QTableWidget* table_;
};

QTableWidgetItem* TextItem(const QString& text) {
    return new QTableWidgetItem(text);
}

QTableWidgetItem* CheckItem(bool checked) {
    auto* item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

void SetRow(QTableWidget* table, int row, const QString& name, bool email, const QString& mailDays,
            const QString& address) {
    table->setItem(row, kName, new NameItem(name));
    table->setItem(row, kEmail, CheckItem(email));
    table->setItem(row, kSchedule, TextItem(mailDays));
    table->setItem(row, kAddress, TextItem(address));
}

QString CellText(const QTableWidget* table, int row, int column) {
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

} // namespace

void Configure(QTableWidget* table, int fontPixels) {
    table->setColumnCount(kColumnCount);
    table->setHorizontalHeaderLabels({"Name", "Email", "Schedule", "Address"});
    QHeaderView* header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsMovable(false);
    header->setSectionsClickable(false);
    header->setSortIndicatorShown(false);
    header->setHighlightSections(false);
    for (int column = 0; column < kColumnCount; ++column) {
        table->setColumnWidth(column, kColumnWidths[column]);
    }
    // The Address column takes what the vertical scroll bar leaves, so no column is cut.
    header->setSectionResizeMode(kAddress, QHeaderView::Stretch);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    table->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    table->setDragEnabled(false);
    table->setAcceptDrops(false);
    table->setDragDropMode(QAbstractItemView::NoDragDrop);
    table->setDropIndicatorShown(false);
    table->setSortingEnabled(false);
    table->setWordWrap(false);
    table->setShowGrid(true);
    // Keys still open a cell for editing; the single click is the dialog's own doing.
    table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    table->setItemDelegate(new CellTabDelegate(table));
    QFont font = table->font();
    font.setPixelSize(fontPixels);
    table->setFont(font);
    QFont headerFont = header->font();
    headerFont.setPixelSize(fontPixels);
    header->setFont(headerFont);
}

void Fill(QTableWidget* table, const std::vector<PersonClass>& persons) {
    const QSignalBlocker quiet(table);
    table->clearSelection();
    table->setRowCount(0);
    table->setRowCount(static_cast<int>(persons.size()));
    int row = 0;
    for (const PersonClass& person : persons) {
        SetRow(table, row++, QString::fromStdString(person.name), person.email,
               QString::fromStdString(person.mailDays), QString::fromStdString(person.address));
    }
}

int AppendEmptyRow(QTableWidget* table) {
    const QSignalBlocker quiet(table);
    const int row = table->rowCount();
    table->insertRow(row);
    SetRow(table, row, {}, false, {}, {});
    return row;
}

std::vector<StaffRow> Rows(const QTableWidget* table) {
    std::vector<StaffRow> rows;
    rows.reserve(static_cast<size_t>(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem* email = table->item(row, kEmail);
        rows.push_back({CellText(table, row, kName).toStdString(),
                        email != nullptr && email->checkState() == Qt::Checked,
                        CellText(table, row, kSchedule).toStdString(),
                        CellText(table, row, kAddress).toStdString()});
    }
    return rows;
}

void SortByName(QTableWidget* table) {
    const QSignalBlocker quiet(table);
    table->sortItems(kName, Qt::AscendingOrder);
}

int FindName(const QTableWidget* table, const QString& name) {
    for (int row = 0; row < table->rowCount(); ++row) {
        if (CellText(table, row, kName).compare(name, Qt::CaseInsensitive) == 0) {
            return row;
        }
    }
    return -1;
}

QLineEdit* OpenEditor(const QTableWidget* table) {
    // A closed editor is hidden at once and deleted later.
    for (QLineEdit* editor :
         table->viewport()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (editor->isVisible()) {
            return editor;
        }
    }
    return nullptr;
}

void CommitOpenEditor(QTableWidget* table) {
    QLineEdit* editor = OpenEditor(table);
    if (editor == nullptr) {
        return;
    }
    // The view's own slots, as the delegate calls them when the editor loses the focus.
    QMetaObject::invokeMethod(table, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        table, "closeEditor", Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

} // namespace staff_table
