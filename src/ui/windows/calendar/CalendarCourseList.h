#pragma once

// The course calendar's list of the plan's eight courses: number, title, inclusion, modality,
// doses, fractions, dates, days, days per week and gap, one row per course slot in slot order.
// It is a view of gPlan.courses, rebuilt in place: a rebuild rewrites only cells whose text, tag or
// check state changed, raises no signal of the list, and leaves no row selected. Which course is
// active shows as bold type (its "#" underlined), never as a selected row.
//
// In IMR mode an included course's row is painted in its slot colour with black text; an
// excluded one keeps its colour in the "#" cell only and shows greyed text on the alternating
// white and light grey background. In ESC mode every row is greyed on the alternating background.
// The window decides what a click does; the list tells which course a row shows.

#include "kit/PlanListBox.h"

#include <QColor>

#include <functional>
#include <optional>

class CalendarCourseList : public PlanListBox {
    Q_OBJECT
public:
    static constexpr int kColumns = 12;
    static constexpr int kRows = 8;
    static constexpr int kIncludeColumn = 2;
    static constexpr int kStartColumn = 7;
    static constexpr int kEndColumn = 8;

    explicit CalendarCourseList(QWidget* parent = nullptr);

    // True while the window works on the plan's courses (IMR); the painting follows it.
    std::function<bool()> imrMode;

    // Headings, widths and cell kinds; every column unsorted.
    void InitCourseList();
    // Rewrites the eight rows from gPlan.courses, in place, and drops the selection.
    void Rebuild();
    // Drops the selection without rebuilding.
    void ClearSelectionQuietly();

    // The course slot (0 to 7) a row shows, from the tag of its "#" cell; -1 for a row without
    // one.
    int CourseOfRow(int row) const;

    // What the cell painting uses, for the painter and for tests. Background: nothing where the
    // list's own background shows. Text colour: nothing where the list's own colour stays.
    std::optional<QColor> CellBackground(int row, int column) const;
    std::optional<QColor> CellTextColor(int row, int column) const;
    bool CellBold(int row) const;
    bool CellUnderlined(int row, int column) const;

    // Orders two rows for a sort of the list by column: -1, 0 (equal rows) or 1, a strict weak
    // ordering. Included courses first by the column's value (texts for title and modality,
    // numbers for doses, counts and days, the date tags for the dates), then excluded courses in
    // slot order, then rows that show no course.
    int CompareRows(int row1, int row2, int column) const;

private:
    RowLook RowLookOf(int row) const;
    bool PaintCellBackground(QPainter& g, int row, int column) const;
    bool StyleCellText(QPainter& g, int row, int column) const;
    bool IsImr() const { return !imrMode || imrMode(); }
};
