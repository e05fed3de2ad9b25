/*
 * Checks what the plan window shows after a recompute: the course list, its totals row, the BED
 * display, the formula line and the absolute dose label. Tests change the global plan and tissue
 * settings, call HandleTRChanged or Refresh to bring the window up to date, and compare the shown
 * text with values worked out by hand. The click tests go the other way, from a mouse event on the
 * list to the changed plan. Two tests can also save pictures, when an environment variable names a
 * folder.
 */
#include "GuiInput.h"
#include "RecalcTestSupport.h"

#include "engine/PlanEvaluation.h"
#include "settings/PrefsClass.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionViewItem>

using ResultsListTest = RecalcWindowTest;

// 6000 cGy in 30 fractions of 200 cGy: acute BED 60 * (1 + 2/10) = 72, late 60 * (1 + 2/3) = 100.
TEST_F(ResultsListTest, CourseRowAndTotalsShowTheComputedPlan) {
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->rowCount(), 8);
    EXPECT_EQ(CourseCell(0, 0), "1");
    EXPECT_EQ(CourseCell(0, 1), "Course #1");
    EXPECT_EQ(CourseCell(0, 3), "EBRT");
    EXPECT_EQ(CourseCell(0, 4), "6000.0");
    EXPECT_EQ(CourseCell(0, 5), "30");
    EXPECT_EQ(CourseCell(0, 6), "200.0");
    // The cell holds the BED, two spaces and the model name; the totals row further down holds the
    // number alone.
    EXPECT_EQ(CourseCell(0, 10), "72.00  LQ");
    EXPECT_EQ(CourseCell(0, 11), "100.00  LQ");
    // No repopulation correction is switched on, and the cell is then empty rather than zero.
    EXPECT_EQ(CourseCell(0, 12), "");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 2)->checkState(),
              Qt::Checked);
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(1, 2)->checkState(),
              Qt::Unchecked);
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(10)->text(),
              "A BEDn");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(12)->text(),
              "Repop.");

    EXPECT_EQ(window_->Control<PlanListBox>("TotalsListBox")->rowCount(), 1);
    EXPECT_EQ(TotalsCell(1), "Total");
    EXPECT_EQ(TotalsCell(4), "6000.0");
    EXPECT_EQ(TotalsCell(5), "30");
    EXPECT_EQ(TotalsCell(10), "72.00");
    EXPECT_EQ(TotalsCell(11), "100.00");
    // Just the beginning is compared, because the number of days depends on how many weekends the
    // course spans from its start date, which this test does not set.
    EXPECT_TRUE(window_->Control<QLabel>("AbsDoseInNumDays")->text().startsWith("6000 cGy in "));

    // Repeated rebuilds write the same rows in place.
    QTableWidgetItem* before = window_->Control<PlanListBox>("CourseListBox")->item(0, 10);
    window_->HandleTRChanged();
    // The pointer is compared but not followed, so the check stays valid even if a rebuild had
    // deleted the old item.
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->item(0, 10), before);
    EXPECT_EQ(window_->Control<PlanListBox>("TotalsListBox")->rowCount(), 1);
}

TEST_F(ResultsListTest, InclusionAndSimulationDecideTheTotals) {
    Course(1).include = true;
    Course(1).simulation = true;
    Course(2).include = true;
    Course(2).numFractions = 5;
    Course(2).totalDose = 1000;
    window_->HandleTRChanged();
    // 72 + 5 * 2 * 1.2 = 84; 100 + 10 * 5/3 = 116.67; the simulation adds nothing.
    EXPECT_EQ(TotalsCell(10), "84.00");
    EXPECT_EQ(TotalsCell(11), "116.67");
    // 6000 + 1000 cGy, and below it 30 + 5 fractions: the simulation is left out of dose and
    // fractions as well as BED.
    EXPECT_EQ(TotalsCell(4), "7000.0");
    EXPECT_EQ(TotalsCell(5), "35");
    // The simulated course still gets its own result, though the totals ignore it.
    EXPECT_EQ(CourseCell(1, 10), "72.00  LQ");
}

// Monday 8 January 2024, 30 fractions Monday to Friday: the last on Friday 16 February, 40 days.
// Generic repopulation k 0.9 Gy/day from day 21 over T - 1 = 39 days: 0.9 * 18 = 16.2 Gy, so
// the acute BED is 72 - 16.2 = 55.8.
TEST_F(ResultsListTest, RepopulationColumnsKeepTheirSign) {
    Course(0).startDate = MakeDate(2024, 1, 8);
    Course(0).biology.k = 0.9;
    Course(0).biology.Tk = 21;
    // Repopulation with k is switched on for the course here and for the whole plan through
    // gTissue below.
    Course(0).biology.useK = true;
    Course(0).biology.useTminus1 = true;
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    window_->HandleTRChanged();
    // Elapsed days first, then the T - 1 count in brackets: 8 January to 16 February is 24 + 16 =
    // 40 days.
    EXPECT_EQ(CourseCell(0, 9), "40(39)");
    EXPECT_EQ(CourseCell(0, 12), "-16.20");
    EXPECT_EQ(CourseCell(0, 10), "55.80  LQ");
    EXPECT_EQ(TotalsCell(12), "-16.20");
    EXPECT_EQ(TotalsCell(10), "55.80");
    EXPECT_TRUE(BEDShows("Acute BED = 55.80 Gy"));

    // A correction above the BED stops it at 0, in the list and on the display, which says the
    // correction was capped; the correction itself keeps its sign and its whole value.
    Course(0).biology.k = 5;
    window_->HandleTRChanged();
    // 72 - 5 * 18 = -18: shown as 0.
    EXPECT_EQ(CourseCell(0, 12), "-90.00");
    EXPECT_EQ(TotalsCell(10), "0.00");
    EXPECT_TRUE(BEDShows("Acute BED = 0.00 Gy"));
    // Comparing with the constant the program defines lets its wording change without breaking
    // this test.
    EXPECT_TRUE(BEDShows(QString::fromLatin1(kRepopulationCappedText)));

    gTissue.includeRepopulation = false;
    window_->HandleTRChanged();
    // The course still has k = 5 and useK set, so the plan's switch alone empties both cells.
    EXPECT_EQ(CourseCell(0, 12), "");
    EXPECT_EQ(TotalsCell(12), "");
}

// TDF of one fraction of 200 cGy on one day: 1e-3 * 200^1.538 * 1^-0.169 = 3.4593.
TEST_F(ResultsListTest, TDFModelShowsTheFactorAndNoModelNames) {
    Course(0).numFractions = 1;
    Course(0).totalDose = 200;
    // One fraction on one day makes N and T both 1, so the time factor is 1 and the TDF depends on
    // the fraction dose alone.
    gTissue.bioModel = 1;
    window_->HandleTRChanged();
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(10)->text(),
              "TDFn");
    EXPECT_EQ(window_->Control<PlanListBox>("CourseListBox")->horizontalHeaderItem(11)->text(),
              "na");
    // The two spaces that precede a model name remain, with no name after them.
    EXPECT_EQ(CourseCell(0, 10), "3.46  ");
    EXPECT_EQ(TotalsCell(10), "3.46");
    // The columns headed "na" show nothing: the TDF stands once, under its header.
    EXPECT_EQ(CourseCell(0, 11), "");
    EXPECT_EQ(CourseCell(0, 12), "");
    EXPECT_EQ(TotalsCell(11), "");
    EXPECT_TRUE(BEDShows("Time Dose Factor"));
    EXPECT_TRUE(BEDShows("TDF = 3.46"));
    EXPECT_EQ(FormulaShown(), "TDF=1e-3*N*d^1.538*(T/N)^-0.169*RBE");
}

// The widest texts a real plan writes into the list: a course of a year, once a week, with its
// T - 1 count; hypofractionated courses with LQ-L model names; a permanent implant's total;
// repopulation and repair columns. No cell but the user's own course title may be cut.
TEST_F(ResultsListTest, NoCellOfARealisticPlanIsCut) {
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    gTissue.acute.bedModel = 1;
    gTissue.late.bedModel = 1;
    Course(0).startDate = MakeDate(2026, 1, 5);
    Course(0).numFractions = 52;
    Course(0).totalDose = 10400;
    // Leaves one treatment day a week, so the 52 fractions span 51 * 7 + 1 = 358 days, the longest
    // text of the days column.
    for (int day = 0; day < 7; ++day) {
        Course(0).SetDayEnabled(day, day == 1, gPrefs.dayEnabled);
    }
    Course(0).TxDaysPerWk = 1;
    Course(0).biology.useTminus1 = true;
    Course(0).biology.k = 0.9;
    Course(0).biology.Tk = 21;
    Course(0).biology.useK = true;
    const struct {
        CourseType type;
        int fractions;
        double dose; // cGy per fraction, or the implant's total
    } courses[] = {{CourseType::SBRT, 3, 2000},
                   {CourseType::SRS, 1, 2400},
                   {CourseType::HDR, 2, 950},
                   {CourseType::Perm, 1, 14500},
                   {CourseType::EBRT, 39, 180}};
    // Slot 0 holds the year-long course, so these five fill slots 1 to 5.
    int slot = 1;
    for (const auto& c : courses) {
        RegimenClass& course = Course(slot++);
        course.include = true;
        course.type = c.type;
        course.startDate = MakeDate(2026, 9, 28);
        course.numFractions = c.fractions;
        // A permanent implant has its dose as a total and no fraction dose. For the others the
        // total is the product, such as 3 * 2000 = 6000 cGy for SBRT.
        course.RxFrac = c.type == CourseType::Perm ? 0 : c.dose;
        course.totalDose = c.type == CourseType::Perm ? c.dose : c.fractions * c.dose;
    }
    Refresh();
    // Stops the test if the year-long course did not come out as planned, since the width checks
    // would then pass without having measured the wide text.
    ASSERT_EQ(CourseCell(0, 9).left(4), "358(");
    const PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    // Bold text is usually wider, and any row can become the active one, so all rows are measured
    // in bold.
    QFont bold = list->font(); // the active course's row is drawn bold
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    constexpr int kPadding = 3; // on each side of a cell's text
    auto check = [&](const PlanListBox* box, int row, int column) {
        const QTableWidgetItem* cell = box->item(row, column);
        if (!cell || cell->text().isEmpty()) {
            return;
        }
        // A column 66 pixels wide leaves 66 - 2 * 3 = 60 for the text. A failed EXPECT does not
        // end the test, so one run names all the cells that are too wide.
        EXPECT_LE(metrics.horizontalAdvance(cell->text()), box->columnWidth(column) - 2 * kPadding)
            << box->objectName().toStdString() << " row " << row << " column " << column << ": "
            << cell->text().toStdString();
    };
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < list->columnCount(); ++column) {
            // Column 1 holds the course title, which the user can make as long as they like. The
            // totals row has the fixed word "Total" there, so its loop skips nothing.
            if (column != 1) {
                check(list, row, column);
            }
        }
    }
    for (int column = 0; column < window_->Control<PlanListBox>("TotalsListBox")->columnCount();
         ++column) {
        check(window_->Control<PlanListBox>("TotalsListBox"), 0, column);
    }
    // The header captions are not cut either.
    const QFontMetrics header(list->horizontalHeader()->font());
    for (int column = 0; column < list->columnCount(); ++column) {
        EXPECT_LE(header.horizontalAdvance(list->horizontalHeaderItem(column)->text()),
                  list->columnWidth(column) - 2 * kPadding)
            << list->horizontalHeaderItem(column)->text().toStdString();
    }
    const QString path = qEnvironmentVariable("VELQUIN_GRAB_DIR");
    // Without the variable the path is empty and no picture is written.
    if (!path.isEmpty()) {
        list->parentWidget()->grab().save(path + "/results-list.png");
    }
}

TEST_F(ResultsListTest, ClickOnARowMakesItsCourseActive) {
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    // visualRect gives viewport coordinates, so the click must be sent to the viewport and not to
    // the list itself.
    const QRect cell = list->visualRect(list->model()->index(3, 1));
    gui::Click(list->viewport(), cell.center());
    // Handles the events the click left queued before the plan is read.
    Settle();
    EXPECT_EQ(gPlan.courseIndex, 3);
    EXPECT_FALSE(window_->InputArmed());
    // The active course is not shown through Qt's own selection, which must stay empty after a
    // click.
    EXPECT_TRUE(list->selectedItems().isEmpty());
}

TEST_F(ResultsListTest, ClickOnIncludeBoxIncludesTheCourse) {
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    QStyleOptionViewItem option;
    option.initFrom(list);
    option.rect = list->visualRect(list->model()->index(2, 2));
    // Without this feature flag the style would not set aside a place for the check box, and the
    // rectangle asked for below would not be the box's.
    option.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QRect box =
        list->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, list);
    // Aims at the box itself; the middle of the cell may lie beside it.
    gui::Click(list->viewport(), box.center());
    Settle();
    EXPECT_TRUE(Course(2).include);
    EXPECT_EQ(TotalsCell(10), "144.00"); // two courses of 72
    EXPECT_FALSE(window_->InputArmed());
}

TEST_F(ResultsListTest, ClickOnABEDCellMovesTheIntendedMark) {
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    // The rectangle is looked up again for each click, as an earlier click may have changed the
    // list.
    auto clickCell = [&](int row, int column) {
        const QRect cell = list->visualRect(list->model()->index(row, column));
        gui::Click(list->viewport(), cell.center());
        Settle();
    };
    clickCell(1, 10);
    EXPECT_TRUE(Course(1).AcuteIntended);
    EXPECT_EQ(gPlan.courseIndex, 1);
    // Marking the late cell of course 4 clears the acute mark of course 1: a new mark replaces the
    // old one across rows and columns.
    clickCell(4, 11);
    EXPECT_FALSE(Course(1).AcuteIntended);
    EXPECT_TRUE(Course(4).LateIntended);
    // A second click on the marked cell takes the mark away and leaves none.
    clickCell(4, 11);
    EXPECT_FALSE(Course(4).LateIntended);
}

using ResultsDisplayTest = RecalcWindowTest;

TEST_F(ResultsDisplayTest, BEDDisplayPutsTheShownTissueFirst) {
    EXPECT_TRUE(BEDShows("Biologically Effective Dose"));
    EXPECT_TRUE(BEDShows("Acute BED = 72.00 Gy"));
    EXPECT_TRUE(BEDShows("(10.0)"));
    EXPECT_TRUE(BEDShows("Late BED = 100.00 Gy"));
    EXPECT_TRUE(BEDShows("(3.0)"));
    EXPECT_EQ(BEDTexts()[1], "Acute BED = 72.00 Gy");

    // BEDTexts draws afresh on each call, so the switch shows without a recompute. The late line
    // moves up to index 1 and its ratio follows at index 2.
    gAcute = false;
    EXPECT_EQ(BEDTexts()[1], "Late BED = 100.00 Gy");
    EXPECT_EQ(BEDTexts()[2], "(3.0)");
}

TEST_F(ResultsDisplayTest, FormulaFollowsModalityModelAndRepopulation) {
    EXPECT_EQ(FormulaShown(), "LQ: BED=N*d*[RBE+(d/(a/b))]");
    Course(0).type = CourseType::SBRT;
    gTissue.acute.bedModel = 1;
    gTissue.includeRepopulation = true;
    gTissue.useK = true;
    // Read through the probe because the full formula may be too wide for the canvas, where
    // FormulaShown would return the shortened text.
    const QString lql = VelquinWndwProbe::Formula(*window_, Course(0));
    EXPECT_EQ(lql, "LQ-L: BED=N*(DT*[RBE+(DT/(a/b))] + [(g/a)*(d-DT)]) for d > DT-k(T-Tk)");
    // Wider than the line: cut with an ellipsis.
    EXPECT_TRUE(FormulaShown(120).endsWith(QChar(0x2026)));
    gTissue.useK = false;
    // acute.bedModel is still 1, yet the EBRT course gets the LQ formula: the modality counts as
    // well as the model. With useK off, the repopulation term is the one with Tpot.
    Course(0).type = CourseType::EBRT;
    EXPECT_EQ(VelquinWndwProbe::Formula(*window_, Course(0)),
              "LQ: BED=N*d*[RBE+(d/(a/b))]-((0.693*T)/(a*Tpot))");
    // A type value without a formula must give an empty text, not the formula of another modality.
    Course(0).type = CourseType{9};
    EXPECT_EQ(VelquinWndwProbe::Formula(*window_, Course(0)), "");
}

TEST_F(ResultsDisplayTest, AbsoluteDoseCountsDays) {
    Course(0).startDate = MakeDate(2024, 1, 8);
    window_->HandleTRChanged();
    EXPECT_EQ(window_->Control<QLabel>("AbsDoseInNumDays")->text(), "6000 cGy in 40 days");
    Course(0).numFractions = 1;
    Course(0).totalDose = 200;
    window_->HandleTRChanged();
    // A single fraction starts and ends on the same day, which counts as 1 and takes the singular
    // "day".
    EXPECT_EQ(window_->Control<QLabel>("AbsDoseInNumDays")->text(), "200 cGy in 1 day");
}

// For looking at: the plan window with eight courses of every modality.
TEST_F(ResultsDisplayTest, GrabPlanWindow) {
    const CourseType types[] = {CourseType::EBRT, CourseType::SBRT, CourseType::SRS,
                                CourseType::HDR,  CourseType::LDR,  CourseType::Perm,
                                CourseType::EBRT, CourseType::EBRT};
    for (int slot = 0; slot < 8; ++slot) {
        Course(slot).include = true;
        Course(slot).type = types[slot];
        // The last course is a simulation, so that kind of row is drawn and checked too.
        Course(slot).simulation = slot == 7;
    }
    window_->HandleTRChanged();
    const QString path = qEnvironmentVariable("VELQUIN_GRAB_DIR");
    if (!path.isEmpty()) {
        window_->grab().save(path + "/plan-window.png");
    }
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 14; ++column) {
            EXPECT_FALSE(CourseCell(row, column).contains("nan"));
            EXPECT_FALSE(CourseCell(row, column).contains("inf"));
        }
    }
}
