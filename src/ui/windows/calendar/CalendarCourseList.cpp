/*
 * Shows the plan's courses as a fixed table and keeps no course data of its own. Rebuild copies
 * gPlan.courses into the cells and tags each "#" cell with its slot. Painting and sorting later
 * start from a row, read that tag through CourseOfRow, and look the course up in gPlan again, so
 * colours and order follow the plan as it is at that moment. The constructor hands these steps to
 * the base list as callbacks. Text and date tags come from the last Rebuild, so a change to the
 * plan needs another Rebuild before the cells agree with it.
 */
#include "calendar/CalendarCourseList.h"

#include "engine/FractionDates.h"
#include "engine/FractionatedBED.h"
#include "engine/Implants.h"
#include "kit/ModelValues.h"
#include "kit/PlanListDelegate.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/Modalities.h"
#include "state/NumberFormat.h"
#include "state/RegimenClass.h"

#include <QDate>
#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTableWidgetItem>

#include <array>

namespace {

constexpr int kTagRole = PlanListBox::kTagRole;
constexpr int kRowHeight = 15;

struct Column {
    const char* heading;
    int width;
};

// The position in this table is the column number, so its order must match kIncludeColumn,
// kStartColumn and kEndColumn as well as the bare numbers used in Rebuild and CompareRows. "Incl."
// stands at 2, "Start Date" at 7 and "End Date" at 8. The widths add up to 934.
constexpr std::array<Column, CalendarCourseList::kColumns> kLayout{{{"#", 30},
                                                                    {"Course Title", 188},
                                                                    {"Incl.", 30},
                                                                    {"Modality", 70},
                                                                    {"Total Dose", 80},
                                                                    {"# Frac.", 60},
                                                                    {"Dose/Frac.", 80},
                                                                    {"Start Date", 105},
                                                                    {"End Date", 105},
                                                                    {"# Days", 65},
                                                                    {"Days/Wk", 70},
                                                                    {"Gap", 51}}};

const QColor kBlack(0x00, 0x00, 0x00);
const QColor kGreyed(0x80, 0x80, 0x80);

bool IsSlot(int index) {
    return index >= 0 && index < CalendarCourseList::kRows;
}

// Does not check the slot: callers either test it with IsSlot first or loop below kRows.
const RegimenClass& CourseAt(int slot) {
    return gPlan.courses[static_cast<std::size_t>(slot)];
}

QColor SlotColor(int slot) {
    return ToQColor(kCourseColors[static_cast<std::size_t>(slot)]);
}

// Compares instead of subtracting, because a difference turned into an int would lose fractions:
// 1.8 against 2.0 gives -1 here, while -0.2 would become 0 and make the two look equal.
int Order(double a, double b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

CalendarCourseList::CalendarCourseList(QWidget* parent) : PlanListBox(kColumns, parent) {
    checkColumn = kIncludeColumn;
    // The painting callbacks hold only this pointer and ask for the colour at each call, so
    // nothing has to be registered again when the plan or the mode changes.
    Delegate()->backgroundPaint = [this](QPainter& g, int row, int column) {
        return PaintCellBackground(g, row, column);
    };
    Delegate()->textPaint = [this](QPainter& g, int row, int column, int, int) {
        return StyleCellText(g, row, column);
    };
    // The start and end dates keep their year when the locale's date is wider than its column.
    Delegate()->middleCutColumns = {kStartColumn, kEndColumn};
    rowLook = [this](int row) { return RowLookOf(row); };
    // The order goes out through result, and the returned true is the same for each column, even
    // those where CompareRows finds the rows equal.
    compareRows = [this](int row1, int row2, int column, int& result) {
        result = CompareRows(row1, row2, column);
        return true;
    };
    verticalHeader()->setDefaultSectionSize(kRowHeight);
    for (int column = 0; column < kColumns; ++column) {
        const Column& c = kLayout[static_cast<std::size_t>(column)];
        setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromLatin1(c.heading)));
        setColumnWidth(column, c.width);
    }
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CalendarCourseList::InitCourseList() {
    for (int column = 0; column < kColumns; ++column) {
        const Column& c = kLayout[static_cast<std::size_t>(column)];
        // The constructor has already set the headings, so only one that has gone missing since is
        // made again.
        if (!horizontalHeaderItem(column)) {
            setHorizontalHeaderItem(column, new QTableWidgetItem(QString::fromLatin1(c.heading)));
        }
    }
    horizontalHeader()->setSortIndicatorShown(false);
}

void CalendarCourseList::Rebuild() {
    const QSignalBlocker quiet(this);
    if (rowCount() != kRows) {
        setRowCount(kRows);
    }
    // Row r is written from slot r, which also undoes any order a sort has left: the row numbers,
    // tags and courses line up again from 0 to 7.
    for (int r = 0; r < kRows; ++r) {
        const RegimenClass& c = CourseAt(r);
        SetCellText(r, 0, QString::number(r + 1));
        SetCellTag(r, 0, r);
        SetCellText(r, 1,
                    c.include ? QString::fromStdString(c.name) : QStringLiteral("not included"));
        SetCellChecked(r, kIncludeColumn, c.include);
        SetCellText(r, 3, QString::fromStdString(CourseTypeName(c.type)));
        SetCellText(r, 4, Fmt(c.totalDose, "#####.0"));
        SetCellText(r, 5, CourseCountText(c));
        SetCellText(r, 6, DosePerFractionText(c, GetTxDpF(c), GetTxDoseRate(c), "####.0"));
        SetCellDate(r, kStartColumn, c.startDate);
        SetCellDate(r, kEndColumn, c.endDate);
        // The shown date is text in the locale's form and would not sort by time, so the seconds
        // since 1970 go into the tag for CompareRows. An excluded course gets an empty tag, which
        // removes the one it had while it was included.
        SetCellTag(r, kStartColumn,
                   c.include ? QVariant(c.startDate.SecondsFrom1970()) : QVariant());
        SetCellTag(r, kEndColumn, c.include ? QVariant(c.endDate.SecondsFrom1970()) : QVariant());
        SetCellText(r, 9, Fmt(CourseDaysShown(c), "###"));
        // The days the course treats on, which the ticked weekdays can make fewer than its
        // treatment days per week.
        SetCellText(r, 10, Fmt(TreatedDaysPerWeek(c), "###"));
        SetCellText(r, 11, Fmt(c.gap, "###"));
    }
    // Bold and underline follow the active course; the rows whose look changed repaint.
    RefreshRowLooks();
    ClearSelectionQuietly();
}

void CalendarCourseList::ClearSelectionQuietly() {
    const QSignalBlocker quiet(this);
    // A cell can be current without being selected, so both are tested. NoUpdate then drops the
    // current cell without a further change to the selection.
    if (!selectedItems().isEmpty() || currentRow() >= 0) {
        clearSelection();
        setCurrentItem(nullptr, QItemSelectionModel::NoUpdate);
    }
}

int CalendarCourseList::CourseOfRow(int row) const {
    if (row < 0 || row >= rowCount()) {
        return -1;
    }
    const QTableWidgetItem* number = item(row, 0);
    if (!number) {
        return -1;
    }
    bool ok = false;
    // The ok flag tells a missing tag from slot 0, since toInt returns 0 for both. A number
    // outside 0 to 7 also ends as -1, so callers can index the courses with any result that is not
    // negative.
    const int tag = number->data(kTagRole).toInt(&ok);
    return ok && IsSlot(tag) ? tag : -1;
}

std::optional<QColor> CalendarCourseList::CellBackground(int row, int column) const {
    if (!IsImr()) {
        return PlanListBox::Stripe(row);
    }
    if (!IsSlot(row)) {
        return std::nullopt;
    }
    const int t = CourseOfRow(row);
    if (!IsSlot(t)) {
        return PlanListBox::Stripe(row);
    }
    // The stripe goes by the row and the slot colour by the course, so after a sort the stripes
    // still alternate down the list while each colour moves with its course.
    return CourseAt(t).include || column == 0 ? SlotColor(t) : PlanListBox::Stripe(row);
}

std::optional<QColor> CalendarCourseList::CellTextColor(int row, int column) const {
    if (!IsImr()) {
        return kGreyed;
    }
    const int t = IsSlot(row) ? CourseOfRow(row) : -1;
    if (!IsSlot(t)) {
        return std::nullopt;
    }
    return CourseAt(t).include || column == 0 ? kBlack : kGreyed;
}

// Gathers the values that decide a row's look, so that a changed look can be told by comparing
// them. Anything new that the cell painting reads outside the cells has to be added here, or a row
// could keep its old look after that value changes.
PlanListBox::RowLook CalendarCourseList::RowLookOf(int row) const {
    // What CellBackground, CellTextColor, CellBold and CellUnderlined read besides the cells.
    const int t = IsSlot(row) ? CourseOfRow(row) : -1;
    if (!IsSlot(t)) {
        return {IsImr(), t};
    }
    const Color& color = kCourseColors[static_cast<std::size_t>(t)];
    // The colour is packed into one number, eight bits for each part: red 255, green 128, blue 0
    // gives 0xFF8000.
    return {IsImr(), t, t == gPlan.ActiveSlot(), CourseAt(t).include,
            (color.r << 16) | (color.g << 8) | color.b};
}

bool CalendarCourseList::CellBold(int row) const {
    // The active course's row wherever a sort has put it.
    return IsSlot(row) && CourseOfRow(row) == gPlan.ActiveSlot();
}

bool CalendarCourseList::CellUnderlined(int row, int column) const {
    return CellBold(row) && column == 0;
}

bool CalendarCourseList::PaintCellBackground(QPainter& g, int row, int column) const {
    const std::optional<QColor> fill = CellBackground(row, column);
    if (!fill) {
        return false;
    }
    // The rectangle starts at (0, 0), so the painter has to arrive with its origin at the cell's
    // top left corner.
    g.fillRect(QRect(0, 0, columnWidth(column), rowHeight(row)), *fill);
    return true;
}

bool CalendarCourseList::StyleCellText(QPainter& g, int row, int column) const {
    if (const std::optional<QColor> color = CellTextColor(row, column)) {
        g.setPen(*color);
    }
    // Bold and underline are set on or off for each cell, so a setting left in the painter's font
    // by another cell does not carry over.
    QFont font = g.font();
    font.setBold(CellBold(row));
    font.setUnderline(CellUnderlined(row, column));
    g.setFont(font);
    return false;
}

int CalendarCourseList::CompareRows(int row1, int row2, int column) const {
    const int t1 = CourseOfRow(row1);
    const int t2 = CourseOfRow(row2);
    // 0 an included course, 1 an excluded one, 2 a row without a course.
    const auto rank = [](int t) { return !IsSlot(t) ? 2 : (CourseAt(t).include ? 0 : 1); };
    const int rank1 = rank(t1);
    const int rank2 = rank(t2);
    // The rank decides before any column value, so an included course with a dose of 0 still comes
    // before an excluded one with 70.
    if (rank1 != rank2) {
        return rank1 < rank2 ? -1 : 1;
    }
    if (rank1 == 2) {
        return 0;
    }
    // The title cells of excluded courses all read "not included", so their slots give the order
    // in whichever column is sorted.
    if (rank1 == 1) {
        return Order(t1, t2);
    }
    switch (column) {
    case 0:
        return Order(t1, t2);
    case 1:
    case 3: {
        const QTableWidgetItem* a = item(row1, column);
        const QTableWidgetItem* b = item(row2, column);
        const int c =
            QString::localeAwareCompare(a ? a->text() : QString(), b ? b->text() : QString());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 11:
        return Order(LeadingNumber(row1, column), LeadingNumber(row2, column));
    case kStartColumn:
    case kEndColumn: {
        const QTableWidgetItem* a = item(row1, column);
        const QTableWidgetItem* b = item(row2, column);
        // These tags are the seconds written by Rebuild. A missing cell or tag counts as 0 and so
        // sorts as the start of 1970.
        return Order(a ? a->data(kTagRole).toDouble() : 0, b ? b->data(kTagRole).toDouble() : 0);
    }
    default:
        return 0; // "Incl." of two included courses, and columns the list does not have
    }
}
