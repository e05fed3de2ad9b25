#pragma once

#include <QColor>
#include <QDate>
#include <QLocale>
#include <QTableWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

class PlanListDelegate;
class DateTime;
class RegimenClass;

// The texts the course lists give a course's count and its dose per fraction: its fraction
// count (an LDR course's implants, one for a permanent implant) and the dose in the mask, or for
// a permanent implant, which has no fractions, the initial dose rate given, in cGy per hour as
// the list gives every dose in cGy ("5.00/hr").
QString CourseCountText(const RegimenClass& course);
QString DosePerFractionText(const RegimenClass& course, double dose, double initialRate,
                            const char* mask);

// A list of plan rows with fixed columns and cells painted by the owner. Nothing sorts it by
// itself; SortRows orders the rows with the owner's comparison, and with the cell texts where the
// owner leaves a column to the list.
class PlanListBox : public QTableWidget {
    Q_OBJECT
public:
    // Fills result with -1, 0 or 1 and answers true, or answers false to compare the texts.
    using CompareRows = std::function<bool(int row1, int row2, int column, int& result)>;

    PlanListBox(int columns, QWidget* parent = nullptr);

    PlanListDelegate* Delegate() const { return delegate_; }
    CompareRows compareRows;

    // The role of a cell's tag: the course slot of a row's first cell, the instant of a date.
    static constexpr int kTagRole = Qt::UserRole;
    // The column whose cells hold a check box the user ticks; -1 for none.
    int checkColumn = -1;

    // The cell writers. A cell is made once, the first time it is written, and each writer sets
    // only what differs, so a rebuild that shows the same plan neither repaints nor raises a
    // change.
    QTableWidgetItem* CellAt(int row, int column);
    void SetCellText(int row, int column, const QString& text);
    // A date's cell: its medium date, and its short date for a column too narrow for that.
    void SetCellDate(int row, int column, const DateTime& date);
    void SetCellTag(int row, int column, const QVariant& tag);
    void SetCellChecked(int row, int column, bool checked);
    void SetHeaderText(int column, const QString& text);
    // A row's look beyond its cells' texts, tags and check marks: whatever the owner's cell
    // painting reads elsewhere (the course's fill, bold type, text colours), as values the owner
    // lists. Without it every refresh marks the whole list.
    using RowLook = std::vector<int64_t>;
    std::function<RowLook(int row)> rowLook;
    // Marks for painting the rows whose look differs from the one they were last painted or
    // marked with; the other rows stay as painted, so a rebuild that changes one course
    // repaints that course's row and the cells whose text changed, not the whole list. A cell
    // whose text changed marks itself.
    void RefreshRowLooks();
    // The number a cell's text begins with ("36(35)" counts as 36, "72.00  LQ" as 72); 0 when
    // it begins with none or the cell does not exist.
    double LeadingNumber(int row, int column) const;
    // The rows' alternating background where no course colour fills them: white, light grey.
    static QColor Stripe(int row);

    // Orders the rows by column, ascending.
    void SortRows(int column);

protected:
    void paintEvent(QPaintEvent* event) override;
    // A reader is told of the current cell and the selection by the list's own numbering of
    // its cells (PlanListAccessible), and of the current cell's focus only while the list has it.
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void AnnounceCurrentCellSoon();
    QRect RowRect(int row) const;
    // The look remembered for each row, resized to the rows.
    std::optional<RowLook>& ShownLook(int row);

    PlanListDelegate* delegate_ = nullptr;
    std::vector<std::optional<RowLook>> rowLooks_;
    // The day and locale each date cell's texts were last written for, with those texts.
    struct WrittenDate {
        QDate day;
        QLocale locale;
        QString medium;
        QString shortText;
    };
    std::unordered_map<const QTableWidgetItem*, WrittenDate> writtenDates_;
};
