#pragma once

// The staff list boxes of the preferences dialog: a QTableWidget of four columns, "Name",
// "Email" (a check box), "Schedule" (the person's mail-day digits) and "Address", one row per
// person. Rows carry nothing but their cells; row i is person i after a fill or a read. These
// helpers set the table up, fill it from a staff list, read it back, sort it by name and find a
// row by name; the dialog's staff pages decide when.
#include "settings/PersonClass.h"
#include "settings/StaffDatabase.h"

#include <QString>

#include <vector>

class QLineEdit;
class QTableWidget;

namespace staff_table {

enum Column { kName = 0, kEmail = 1, kSchedule = 2, kAddress = 3, kColumnCount = 4 };

// Column widths in pixels, as the list box lays them out (465 of the list's 480); the Address
// column stretches to the list's right edge.
inline constexpr int kColumnWidths[kColumnCount] = {100, 40, 60, 265};
inline constexpr int kRowHeight = 18; // pixels

// The list box's settings: the header row, the column widths, single-row selection with no
// selection required, no column resizing, no row dragging or dropping, a vertical scroll bar
// only when needed, 18-pixel rows in fontPixels-pixel text.
void Configure(QTableWidget* table, int fontPixels);

// Replaces the rows by one per person, in list order; column 1 holds a check box. Sets no
// selection and sorts nothing.
void Fill(QTableWidget* table, const std::vector<PersonClass>& persons);

// Appends a row of empty cells with a cleared check box; returns its index.
int AppendEmptyRow(QTableWidget* table);

// The rows as shown, top to bottom.
std::vector<StaffRow> Rows(const QTableWidget* table);

// Sorts the rows ascending by name: letter case aside first, then by the exact text, so the
// order is total and the same every time; rows of equal names keep their order. Whole rows
// move, check boxes included.
void SortByName(QTableWidget* table);

// The first row whose name equals name letter case aside; -1 when none.
int FindName(const QTableWidget* table, const QString& name);

// The editor of the cell being edited; nullptr when no cell is.
QLineEdit* OpenEditor(const QTableWidget* table);

// Ends an edit in progress in the table, storing what was typed (as leaving the cell would).
void CommitOpenEditor(QTableWidget* table);

} // namespace staff_table
