/*
 * Checks the calendar's course table on its own, without the calendar window. The table reads the
 * global plan: a test changes gPlan and calls Rebuild, which rewrites the cell texts, check marks
 * and date tags. Colours, bold and underline are asked for cell by cell and follow the current
 * mode and active course without a Rebuild. CompareRows ranks two rows by a column, SortRows puts
 * the rows in that order, and CourseOfRow then tells which course slot a row shows.
 */
#include "calendar/CalendarCourseList.h"

#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTableWidgetItem>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

// Eight courses alike but for name, dates and inclusion: slots 0 to 2 are included, 3 to 7 are
// not. A test changes only the fields it is about.
class CalendarCourseListTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.include = i < 3;
            c.name = "Course " + std::to_string(i + 1);
            c.type = CourseType::EBRT;
            c.totalDose = 4500;
            c.numFractions = 25;
            c.RxFrac = 180;
            c.doseRxPct = 100;
            c.doseTxPct = 100;
            // Each course starts and ends a day after the one before it, so the order by date is
            // the order by slot.
            c.startDate = MakeDate(2024, 6, 3 + i);
            c.endDate = MakeDate(2024, 7, 5 + i);
            c.numDays = 33;
            c.TxDaysPerWk = 5;
            c.gap = 0;
        }
        // The table asks for the mode through this function each time, so a test switches it by
        // assigning imr.
        list.imrMode = [this] { return imr; };
        // The columns and rows are set up once, before the first Rebuild fills them.
        list.InitCourseList();
        list.Rebuild();
    }
    void TearDown() override { InitGlobals(); }

    // A missing cell reads as empty text, so a wrong row or column fails a comparison and doesn't
    // crash.
    QString Text(int row, int column) const {
        const QTableWidgetItem* cell = list.item(row, column);
        return cell ? cell->text() : QString();
    }
    QColor Slot(int i) const {
        const Color& c = kCourseColors[static_cast<std::size_t>(i)];
        return QColor(c.r, c.g, c.b);
    }

    // Declared before the table, so it outlives the table whose imrMode function reads it.
    bool imr = true;
    CalendarCourseList list;
};

TEST_F(CalendarCourseListTest, ShowsEveryCourseInSlotOrderWithItsFields) {
    // Both counts are fatal on failure because the header items are used without a null check
    // below.
    ASSERT_EQ(list.rowCount(), 8);
    ASSERT_EQ(list.columnCount(), 12);
    const QStringList headings{"#",          "Course Title", "Incl.",      "Modality",
                               "Total Dose", "# Frac.",      "Dose/Frac.", "Start Date",
                               "End Date",   "# Days",       "Days/Wk",    "Gap"};
    const std::vector<int> widths{30, 188, 30, 70, 80, 60, 80, 105, 105, 65, 70, 51};
    for (int column = 0; column < 12; ++column) {
        EXPECT_EQ(list.horizontalHeaderItem(column)->text(), headings[column]);
        EXPECT_EQ(list.columnWidth(column), widths[static_cast<std::size_t>(column)]);
    }
    gPlan.courses[1].type = CourseType::HDR; // HDR
    gPlan.courses[1].totalDose = 2100;
    gPlan.courses[1].numFractions = 3;
    gPlan.courses[1].RxFrac = 700;
    gPlan.courses[1].doseTxPct = 90; // 700 x 90 / 100 = 630 at the treated point
    gPlan.courses[1].gap = 14;
    gPlan.courses[1].TxDaysPerWk = 2;
    // The cells hold the text of the last Rebuild, so the edits to course 2 show only after this
    // one.
    list.Rebuild();
    EXPECT_EQ(Text(0, 0), "1");
    EXPECT_EQ(Text(0, 1), "Course 1");
    EXPECT_EQ(Text(0, 4), "4500.0");
    EXPECT_EQ(Text(0, 5), "25");
    EXPECT_EQ(Text(0, 6), "180.0");
    EXPECT_EQ(Text(0, 9), "33");
    EXPECT_EQ(Text(1, 3), "HDR");
    EXPECT_EQ(Text(1, 4), "2100.0");
    EXPECT_EQ(Text(1, 5), "3");
    EXPECT_EQ(Text(1, 6), "630.0");
    EXPECT_EQ(Text(1, 10), "2");
    EXPECT_EQ(Text(1, 11), "14");
    // Before any sorting, row and slot are the same number.
    EXPECT_EQ(list.CourseOfRow(7), 7);
    EXPECT_EQ(Text(7, 0), "8");
}

TEST_F(CalendarCourseListTest, AnExcludedCourseKeepsItsFiguresButNotItsTitleOrDateTags) {
    // Course 4 (row 3) is not included.
    EXPECT_EQ(Text(3, 1), "not included");
    EXPECT_EQ(list.item(3, 2)->checkState(), Qt::Unchecked);
    EXPECT_EQ(list.item(0, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(Text(3, 4), "4500.0");
    EXPECT_FALSE(Text(3, 7).isEmpty());
    // The cell shows a date but carries no tag in UserRole; an included course's cell carries the
    // date there as seconds from 1970.
    EXPECT_FALSE(list.item(3, 7)->data(Qt::UserRole).isValid());
    EXPECT_DOUBLE_EQ(list.item(0, 7)->data(Qt::UserRole).toDouble(),
                     gPlan.courses[0].startDate.SecondsFrom1970());
}

TEST_F(CalendarCourseListTest, ColoursFollowInclusionAndMode) {
    const QColor black(0, 0, 0);
    const QColor greyed(0x80, 0x80, 0x80);
    const QColor white(0xFF, 0xFF, 0xFF);
    const QColor light(0xF0, 0xF0, 0xF0);
    // Included course 2 (row 1): its colour end to end, black text.
    EXPECT_EQ(list.CellBackground(1, 0), Slot(1));
    EXPECT_EQ(list.CellBackground(1, 6), Slot(1));
    EXPECT_EQ(list.CellTextColor(1, 6), black);
    // Excluded course 4 (row 3, odd) and 5 (row 4, even): colour only behind "#".
    EXPECT_EQ(list.CellBackground(3, 0), Slot(3));
    EXPECT_EQ(list.CellTextColor(3, 0), black);
    // Stripes go by the row number: odd row 3 is light, even row 4 is white.
    EXPECT_EQ(list.CellBackground(3, 5), light);
    EXPECT_EQ(list.CellBackground(4, 5), white);
    EXPECT_EQ(list.CellTextColor(3, 5), greyed);
    // Below the eighth row the list's own background shows in IMR mode.
    EXPECT_FALSE(list.CellBackground(8, 1).has_value());

    imr = false;
    // Rows 0 and 1 are included and row 3 is not, yet all three look alike here: outside IMR mode
    // even the "#" cell loses its course colour.
    for (int row : {0, 1, 3}) {
        EXPECT_EQ(list.CellBackground(row, 0), row % 2 ? light : white) << row;
        EXPECT_EQ(list.CellTextColor(row, 4), greyed) << row;
    }
    EXPECT_EQ(list.CellBackground(9, 1), light) << "ESC mode stripes rows below the eighth";
}

TEST_F(CalendarCourseListTest, TheActiveCourseIsBoldWithItsNumberUnderlinedInBothModes) {
    // Set without a Rebuild: the bold and underline answers read the active course when asked.
    gPlan.courseIndex = 2;
    for (bool mode : {true, false}) {
        imr = mode;
        EXPECT_TRUE(list.CellBold(2));
        EXPECT_TRUE(list.CellUnderlined(2, 0));
        EXPECT_FALSE(list.CellUnderlined(2, 1));
        EXPECT_FALSE(list.CellBold(1));
    }
}

TEST_F(CalendarCourseListTest, RebuildUpdatesRowsInPlaceQuietlyAndDropsTheSelection) {
    // Kept to show that Rebuild writes into the existing cell and doesn't replace it.
    QTableWidgetItem* title = list.item(0, 1);
    QSignalSpy changed(&list, &QTableWidget::itemChanged);
    QSignalSpy selection(&list, &QTableWidget::itemSelectionChanged);
    list.selectRow(2);
    // Drops the signal that selectRow itself caused, so the final count covers the rebuilds alone.
    selection.clear();
    gPlan.courses[0].name = "Boost";
    gPlan.courses[0].include = false;
    list.Rebuild();
    EXPECT_EQ(list.item(0, 1), title) << "the same cell, rewritten";
    EXPECT_EQ(Text(0, 1), "not included");
    gPlan.courses[0].include = true;
    list.Rebuild();
    EXPECT_EQ(Text(0, 1), "Boost");
    EXPECT_TRUE(list.selectedItems().isEmpty());
    EXPECT_EQ(changed.count(), 0) << "a rebuild is no user toggle";
    EXPECT_EQ(selection.count(), 0) << "a rebuild is no user choice";
    // The rebuilds change the check mark in code; were that taken for a click, it could write back
    // into the plan.
    EXPECT_TRUE(gPlan.courses[0].include);
}

// Tries every pair and triple of rows in all 12 columns, since a sort is only well defined over a
// consistent order. Slots 2 and 5 are excluded and two doses are equal, so ties and excluded rows
// are covered.
TEST_F(CalendarCourseListTest, TheRowOrderIsAStrictWeakOrderingWithEqualRowsEqual) {
    for (int i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<std::size_t>(i)].include = i != 2 && i != 5;
    }
    gPlan.courses[1].totalDose = 6000;
    gPlan.courses[4].totalDose = 1000;
    gPlan.courses[6].totalDose = 1000;
    gPlan.courses[2].totalDose = 100; // excluded: ranks by slot after the included rows
    list.Rebuild();
    for (int column = 0; column < 12; ++column) {
        for (int a = 0; a < 8; ++a) {
            EXPECT_EQ(list.CompareRows(a, a, column), 0) << "irreflexive, column " << column;
            for (int b = 0; b < 8; ++b) {
                // Exact negation also makes two rows that tie one way round tie the other way.
                EXPECT_EQ(list.CompareRows(a, b, column), -list.CompareRows(b, a, column))
                    << "antisymmetric, column " << column << " rows " << a << ", " << b;
                for (int c = 0; c < 8; ++c) {
                    // Using <= 0 takes ties into the chain too, where a comparison that mixes two
                    // rules tends to break.
                    if (list.CompareRows(a, b, column) <= 0 &&
                        list.CompareRows(b, c, column) <= 0) {
                        EXPECT_LE(list.CompareRows(a, c, column), 0)
                            << "transitive, column " << column << " rows " << a << b << c;
                    }
                }
            }
        }
    }
    EXPECT_EQ(list.CompareRows(4, 6, 4), 0) << "equal total doses compare equal";
    EXPECT_EQ(list.CompareRows(0, 1, 4), -1);
    // By dose alone course 3 would come first, with 100 against 1000.
    EXPECT_EQ(list.CompareRows(2, 4, 4), 1) << "an excluded course never ranks by its dose";
    // Dates compare by their tags: course 8 starts later than course 1.
    EXPECT_EQ(list.CompareRows(7, 0, 7), 1);

    list.SortRows(4);
    std::vector<int> order;
    for (int row = 0; row < 8; ++row) {
        order.push_back(list.CourseOfRow(row));
    }
    // Slots 4 and 6 have 1000, then 0, 3 and 7 have 4500 and 1 has 6000; the excluded 2 and 5 come
    // last. Equal doses stay in slot order.
    EXPECT_EQ(order, (std::vector<int>{4, 6, 0, 3, 7, 1, 2, 5}));
}

} // namespace
