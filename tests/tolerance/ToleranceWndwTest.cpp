// The tolerance doses window on the real widgets, headless: opening on the saved tolerance state,
// choosing entries and dose columns in the list, editing the entry's parameters, the NTCP
// estimate, the two views, OK, Cancel and Escape, tab order and saving the table.
#include "tolerance/ToleranceWndw.h"
#include "graphs/PlotWndw.h"

#include "GuiInput.h"
#include "LayoutRows.h"
#include "ScreenPixels.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"
#include "settings/KeptFiles.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"
#include "state/ToleranceClass.h"
#include "state/ToleranceFileReader.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

ToleranceClass Entry(const std::string& organ, double td5, double ab) {
    ToleranceClass e;
    e.organ = organ;
    e.endpoint = organ + " damage";
    e.abRatio = ab;
    e.DT = 2 * ab;
    e.DTk = 1;
    e.LateRepair = 0.5;
    e.alpha = {0.02, 0.03, 0.04, 0};
    e.TD5_5 = {td5, td5 - 500, td5 - 1000, 0};
    e.TD50_5 = {td5 + 1500, td5 + 1000, td5 + 500, 0};
    for (std::size_t v = 0; v < 3; ++v) {
        e.TD5_comment[v] = ToleranceClass::DefaultLabels()[v];
        e.TD50_comment[v] = ToleranceClass::DefaultLabels()[v];
    }
    return e;
}

class ToleranceWindow : public ::testing::Test {
protected:
    void SetUp() override {
        InitGlobals();
        WindowRegistry::Reset();
        ToleranceWndw::InstallFactory();
        // Table order C, A, B: the list shows A, B, C with the tags 1, 2, 0.
        gToleranceItems = {Entry("C", 4500, 3), Entry("A", 5000, 2), Entry("B", 6000, 10)};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        gToleranceDpF = 180;
        gPlan.courseIndex = 0;
        RegimenClass& c = gPlan.courses[0];
        c.Init(0, CourseStart::OfProgram(0, gPrefs));
        c.numFractions = 25;
        c.RxFrac = 180;
        c.totalDose = 4500;
    }
    void TearDown() override {
        ToleranceWndw::SetSaveFileChooser({});
        WindowRegistry::Reset();
        InitGlobals();
    }

    ToleranceWndw* Shown() {
        ToleranceWndw* w = ToleranceWndw::Instance();
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        return w;
    }
    static QString CellText(QTableWidget* list, int row, int column) {
        const QTableWidgetItem* item = list->item(row, column);
        return item ? item->text() : QString();
    }
    static void ClickCell(QTableWidget* list, int row, int column) {
        const QRect r = list->visualRect(list->model()->index(row, column));
        gui::Click(list->viewport(), r.center());
    }
    static void ClickHeader(QTableWidget* list, int column) {
        QHeaderView* h = list->horizontalHeader();
        const QPoint at(h->sectionViewportPosition(column) + h->sectionSize(column) / 2,
                        h->height() / 2);
        gui::Click(h->viewport(), at);
    }
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        gui::Type(field, text);
    }
    static void ClickArrow(UpDownArrows* arrows, bool up, Qt::KeyboardModifiers mods = {}) {
        QToolButton* b = up ? arrows->UpButton() : arrows->DownButton();
        gui::ClickHolding(b, mods);
    }
};

TEST_F(ToleranceWindow, OpensOnTheSavedStateWithRowsByOrganAndTags) {
    ToleranceWndw* w = Shown();
    QTableWidget* list = w->Control<QTableWidget>("ToleranceList");
    ASSERT_EQ(list->rowCount(), 3);
    const char* organs[] = {"A", "B", "C"};
    const int tags[] = {1, 2, 0};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(CellText(list, r, 0), organs[r]);
        EXPECT_EQ(list->item(r, 0)->data(Qt::UserRole).toInt(), tags[r]);
    }
    ASSERT_EQ(list->selectionModel()->selectedRows().size(), 1);
    EXPECT_EQ(list->selectionModel()->selectedRows().first().row(), 2);
    EXPECT_EQ(gToleranceIndex, 0);
    EXPECT_EQ(w->Control<QLabel>("Selection")->text(), "5%/5yr tolerance to 1/3 of C = 4500 cGy");
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "3.00");
    EXPECT_EQ(w->Control<QLineEdit>("DT")->text(), "6.00");
    EXPECT_EQ(w->Control<QLineEdit>("alpha")->text(), "0.0200");
    EXPECT_EQ(w->Control<QLineEdit>("lateRepair")->text(), "0.50");
    EXPECT_EQ(w->Control<QLineEdit>("TDDpF")->text(), "180.0");
    EXPECT_EQ(CellText(list, 2, 5), "4500");
    // The active course is the reference course of 25 x 180 cGy: BED 72.00, NTCP 5 %.
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 0), "100.0");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 19, 0), "5.0");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 5), "72.00");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 6), "5.00%");
    EXPECT_TRUE(w->Control<QLabel>("NTCP")->text().startsWith(
        "For a/b=3.00 Gy, if 5%/5yr tolerance for 1/3 C=4500"));
    EXPECT_NEAR(gPlan.courses[0].NTCP, 0.05, 1e-15);
    EXPECT_EQ(gPlan.courses[0].NTCP_comment, "1/3");
    EXPECT_EQ(gPlan.courses[0].totalDose, 4500.0);
    EXPECT_EQ(w->windowTitle(), "Tolerance Doses");
    EXPECT_EQ(w->size(), QSize(950, 604));
}

TEST_F(ToleranceWindow, AnIndexBeyondTheTableAndAColumnOutOfRangeAreBroughtBack) {
    gToleranceIndex = 3;
    gToleranceColumn = 12;
    ToleranceWndw* w = Shown();
    EXPECT_EQ(gToleranceIndex, -1);
    EXPECT_EQ(gToleranceColumn, 10);
    EXPECT_TRUE(
        w->Control<QTableWidget>("ToleranceList")->selectionModel()->selectedRows().isEmpty());
    EXPECT_EQ(w->Control<QLabel>("Selection")->text(), "please select a tolerance dose");
    // No entry: its fields are empty, never a 0 that reads as the entry's value.
    for (const char* field : {"abRatio", "DT", "lateRepair", "alpha"}) {
        EXPECT_EQ(w->Control<QLineEdit>(field)->text(), "") << field;
    }
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 6), "");
    EXPECT_EQ(w->Control<QLabel>("NTCP")->text(), "");
}

TEST_F(ToleranceWindow, CellAndHeaderClicksChooseEntryAndColumn) {
    struct Case {
        int row, column;
        int wantColumn, wantIndex;
    };
    ToleranceWndw* w = Shown();
    for (const Case& c : {Case{0, 0, 5, 1}, Case{1, 11, 10, 2}, Case{2, 9, 9, 0}, Case{0, 3, 5, 1},
                          Case{1, 7, 7, 2}}) {
        ClickCell(w->Control<QTableWidget>("ToleranceList"), c.row, c.column);
        EXPECT_EQ(gToleranceColumn, c.wantColumn) << c.row << "," << c.column;
        EXPECT_EQ(gToleranceIndex, c.wantIndex) << c.row << "," << c.column;
    }
    // Entry 2 (organ B), column 7: whole-organ TD5/5 of 5000 cGy and its alpha.
    EXPECT_EQ(w->Control<QLabel>("Selection")->text(), "5%/5yr tolerance to Whole B = 5000 cGy");
    EXPECT_EQ(w->Control<QLineEdit>("alpha")->text(), "0.0400");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 1, 3), "0.0400");
    // The other rows keep the alpha of the column chosen when the list was filled.
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 0, 3), "0.0200");
    ClickHeader(w->Control<QTableWidget>("ToleranceList"), 10);
    EXPECT_EQ(gToleranceColumn, 10);
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 0, 0), "A");
    EXPECT_EQ(w->Control<QLabel>("Selection")->text(), "50%/5yr tolerance to Whole B = 6500 cGy");
}

TEST_F(ToleranceWindow, CellColoursFollowTheChosenColumn) {
    struct Case {
        int row, column, chosen;
        QColor color;
    };
    for (const Case& c :
         {Case{0, 7, 7, QColor(191, 191, 176)}, Case{1, 6, 7, QColor(239, 239, 224)},
          Case{0, 8, 5, QColor(240, 255, 255)}, Case{1, 10, 10, QColor(160, 175, 175)},
          Case{0, 0, 5, QColor(255, 255, 255)}, Case{1, 11, 5, QColor(239, 239, 239)}}) {
        EXPECT_EQ(ToleranceWndw::ToleranceCellColor(c.row, c.column, c.chosen), c.color)
            << c.row << "," << c.column;
    }
    // What the list paints: row 1 (organ B, not selected) in the chosen column 5.
    ToleranceWndw* w = Shown();
    QTableWidget* list = w->Control<QTableWidget>("ToleranceList");
    const QRect r = list->visualRect(list->model()->index(1, 5));
    const QImage shot = list->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(r.left() + 6, r.top() + 2)), QColor(175, 175, 160));
    EXPECT_EQ(ToleranceWndw::NTCPCellColor(3), QColor(239, 239, 239));
}

TEST_F(ToleranceWindow, TypedParametersReachTheTaggedRowOnly) {
    gui::Alerts alerts;
    ToleranceWndw* w = Shown();
    Retype(w->Control<QLineEdit>("abRatio"), "5");
    EXPECT_EQ(gToleranceItems[0].abRatio, 5.0);
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 1),
              "5.00"); // the row of entry 0 (organ C)
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 0, 1),
              "2.00"); // the first row keeps its own
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "5");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 4), "5.00");
    Retype(w->Control<QLineEdit>("DT"), "7.5");
    EXPECT_EQ(gToleranceItems[0].DT, 7.5);
    Retype(w->Control<QLineEdit>("lateRepair"), "0.25");
    EXPECT_EQ(gToleranceItems[0].LateRepair, 0.25);
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 4), "0.25");
    // An alpha beyond 100 is stored as 100; the field shows it when editing ends.
    Retype(w->Control<QLineEdit>("alpha"), "150");
    EXPECT_EQ(gToleranceItems[0].alpha[0], 100.0);
    EXPECT_EQ(w->Control<QLineEdit>("alpha")->text(), "150");
    gui::KeyClick(w->Control<QLineEdit>("alpha"), Qt::Key_Tab);
    EXPECT_EQ(w->Control<QLineEdit>("alpha")->text(), "100.0000");
    EXPECT_EQ(alerts.beeps, 0);

    // Letters and the minus sign never reach the field; an emptied field beeps and is restored.
    const double before = gToleranceItems[0].DT;
    Retype(w->Control<QLineEdit>("DT"), "-x");
    EXPECT_EQ(w->Control<QLineEdit>("DT")->text(), "7.5");
    w->Control<QLineEdit>("DT")->selectAll();
    gui::KeyClick(w->Control<QLineEdit>("DT"), Qt::Key_Backspace);
    EXPECT_GE(alerts.beeps, 1);
    EXPECT_EQ(w->Control<QLineEdit>("DT")->text(), "7.50");
    EXPECT_EQ(std::memcmp(&gToleranceItems[0].DT, &before, sizeof before), 0);
}

// OK writes the entry's alpha/beta and DT into the plan, which divides by them: 0, and values
// beyond the plan's own bounds, are refused. The estimate keeps the stored values: the active
// course of 25 x 180 cGy at a/b 3 has 45 * (1 + 1.8 / 3) = 72 Gy.
TEST_F(ToleranceWindow, AlphaBetaAndDTOfZeroOrBeyondThePlansBoundsAreRefused) {
    gui::Alerts alerts;
    ToleranceWndw* w = Shown();
    Retype(w->Control<QLineEdit>("abRatio"), "0");
    EXPECT_EQ(gToleranceItems[0].abRatio, 3.0);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "0"); // stays, so that 0.5 can be typed
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 4), "3.00");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 5), "72.00");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 6), "5.00%");
    gui::KeyClick(w->Control<QLineEdit>("abRatio"),
                  Qt::Key_Tab); // left with 0: a beep, the entry's value
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "3.00");
    Retype(w->Control<QLineEdit>("abRatio"), "0.5");
    EXPECT_EQ(gToleranceItems[0].abRatio, 0.5);

    Retype(w->Control<QLineEdit>("DT"), "0");
    EXPECT_EQ(gToleranceItems[0].DT, 6.0);
    w->Control<QLineEdit>("DT")->selectAll();
    gui::Paste(w->Control<QLineEdit>("DT"), QStringLiteral("150"));
    EXPECT_EQ(gToleranceItems[0].DT, 6.0);
    EXPECT_EQ(w->Control<QLineEdit>("DT")->text(), "6.00");
    w->Control<QLineEdit>("abRatio")->selectAll();
    gui::Paste(w->Control<QLineEdit>("abRatio"), QStringLiteral("500"));
    EXPECT_EQ(gToleranceItems[0].abRatio, 0.5);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "0.50");
    EXPECT_EQ(alerts.beeps, 3);
    // The arrows never reach 0.
    gToleranceItems[0].abRatio = 0.1;
    ClickArrow(w->Control<UpDownArrows>("AlphaBetaArrows"), false, Qt::ControlModifier);
    EXPECT_EQ(gToleranceItems[0].abRatio, 0.1);
}

// Before OK replaces a course that holds fractions or the plan's late tissue it asks, naming both;
// Cancel there keeps the window and the plan as they were.
TEST_F(ToleranceWindow, OkAsksBeforeItReplacesTheCourseAndThePlansAlphaBeta) {
    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Cancel, DialogButton::Action};
    ToleranceWndw* w = Shown();
    ClickCell(w->Control<QTableWidget>("ToleranceList"), 1,
              8); // entry 2 (B, a/b 10, DT 20), TD50/5 1/3 = 7500 cGy
    const RegimenClass before = gPlan.courses[0];
    gui::Click(w->Control<QPushButton>("OKButton"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    const MessageDialogRequest& asked = dialogs.asked[0];
    EXPECT_EQ(asked.message, "Make the tolerance course \"TD 50%/5yr to 1/3 of B\"?");
    // 7500 / 180 = 41.7: 41 fractions.
    EXPECT_EQ(asked.explanation,
              "Course 1, \"Course #1\" (4500 cGy in 25 fractions), becomes \"TD 50%/5yr to 1/3 "
              "of B\" (7500 cGy in 41 fractions).\n"
              "The plan's late alpha/beta changes from 3.00 Gy to 10.00 Gy.\n"
              "The plan's late DT changes from 6.00 Gy to 20.00 Gy.\n"
              "Every course's late BED is computed again with the new alpha/beta.");
    EXPECT_EQ(asked.actionCaption, "Replace");
    EXPECT_TRUE(asked.cancelVisible);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gPlan.courses[0].name, before.name);
    EXPECT_EQ(gPlan.courses[0].numFractions, 25);
    EXPECT_EQ(gTissue.late.abRatio, 3.0);
    EXPECT_EQ(gTissue.late.DT, 6.0);

    gui::Click(w->Control<QPushButton>("OKButton"));
    ASSERT_EQ(dialogs.asked.size(), 2u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gPlan.courses[0].name, "TD 50%/5yr to 1/3 of B");
    EXPECT_EQ(gTissue.late.abRatio, 10.0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // OK again on the course it made, with the plan's tissue the entry's: nothing to lose.
    ToleranceWndw* again = Shown();
    gui::Click(again->Control<QPushButton>("OKButton"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_FALSE(again->isVisible());
}

// Cancel puts back every value edited in the table, in every entry.
TEST_F(ToleranceWindow, CancelRestoresEveryEditedTableValue) {
    const std::vector<ToleranceClass> opened = gToleranceItems;
    ToleranceWndw* w = Shown();
    Retype(w->Control<QLineEdit>("abRatio"), "5");
    Retype(w->Control<QLineEdit>("DT"), "7.5");
    Retype(w->Control<QLineEdit>("lateRepair"), "0.25");
    Retype(w->Control<QLineEdit>("alpha"), "0.05");
    ClickCell(w->Control<QTableWidget>("ToleranceList"), 0, 9); // entry 1 (A), 2/3 volume
    Retype(w->Control<QLineEdit>("abRatio"), "4");
    Retype(w->Control<QLineEdit>("alpha"), "0.07");
    ASSERT_EQ(gToleranceItems[0].abRatio, 5.0);
    ASSERT_EQ(gToleranceItems[1].alpha[1], 0.07);
    gui::Click(w->Control<QPushButton>("CancelButton"));
    EXPECT_FALSE(w->isVisible());
    ASSERT_EQ(gToleranceItems.size(), opened.size());
    for (std::size_t i = 0; i < opened.size(); ++i) {
        const ToleranceClass& now = gToleranceItems[i];
        const ToleranceClass& was = opened[i];
        EXPECT_EQ(now.abRatio, was.abRatio) << i;
        EXPECT_EQ(now.DT, was.DT) << i;
        EXPECT_EQ(now.LateRepair, was.LateRepair) << i;
        EXPECT_EQ(now.alpha, was.alpha) << i;
    }
    // The choice of entry and column is no table value: it stays.
    EXPECT_EQ(gToleranceIndex, 1);
    EXPECT_EQ(gToleranceColumn, 9);
    EXPECT_EQ(gPlan.courses[0].name, "Course #1");
}

TEST_F(ToleranceWindow, ChoosingAnotherEntryAfterAClickInAFieldStoresNothing) {
    ToleranceWndw* w = Shown();
    gui::Click(w->Control<QLineEdit>("abRatio"));
    gui::Click(w->Control<QLineEdit>("TDDpF"));
    const ToleranceClass a = gToleranceItems[1];
    ClickCell(w->Control<QTableWidget>("ToleranceList"), 0,
              1); // entry 1, organ A, rewrites every field
    EXPECT_EQ(gToleranceIndex, 1);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "2.00");
    EXPECT_EQ(gToleranceItems[1].abRatio, a.abRatio);
    EXPECT_EQ(gToleranceItems[1].DT, a.DT);
    EXPECT_EQ(gToleranceDpF, 180.0);
}

TEST_F(ToleranceWindow, ArrowsStepWithinBoundsAndStoreWhatIsShown) {
    ToleranceWndw* w = Shown();
    gToleranceItems[0].abRatio = 3.456;
    ClickArrow(w->Control<UpDownArrows>("AlphaBetaArrows"), true);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "3.47");
    EXPECT_EQ(gToleranceItems[0].abRatio, 3.47);
    ClickArrow(w->Control<UpDownArrows>("AlphaBetaArrows"), false, Qt::ControlModifier);
    EXPECT_EQ(gToleranceItems[0].abRatio, 3.42);
    // DT and alpha/beta stop where the plan's own fields stop, since OK writes them there.
    gToleranceItems[0].DT = 29.99;
    ClickArrow(w->Control<UpDownArrows>("DTArrows"), true, Qt::ControlModifier);
    EXPECT_EQ(gToleranceItems[0].DT, 30.0);
    gToleranceItems[0].abRatio = 0.105;
    ClickArrow(w->Control<UpDownArrows>("AlphaBetaArrows"), false);
    EXPECT_EQ(gToleranceItems[0].abRatio, 0.1);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "0.10");
    gToleranceItems[0].alpha[0] = 0.0003;
    ClickArrow(w->Control<UpDownArrows>("AlphaArrows"), false, Qt::ControlModifier);
    EXPECT_EQ(gToleranceItems[0].alpha[0], 0.0);
    EXPECT_EQ(w->Control<QLineEdit>("alpha")->text(), "0.0000");

    gToleranceDpF = 998.5;
    ClickArrow(w->Control<UpDownArrows>("TDNumFArrows"), true);
    EXPECT_EQ(gToleranceDpF, 999.0);
    EXPECT_EQ(w->Control<QLineEdit>("TDDpF")->text(), "999.0");
    gToleranceDpF = 3;
    ClickArrow(w->Control<UpDownArrows>("TDNumFArrows"), false, Qt::ControlModifier);
    EXPECT_EQ(gToleranceDpF, 1.0); // never below one cGy
    // 4500 cGy is 4500 fractions of 1 cGy: row 0 of the NTCP list is still computed.
    EXPECT_FALSE(CellText(w->Control<QTableWidget>("NTCPList"), 0, 6).isEmpty());

    // Without a chosen entry the arrows change nothing and show nothing.
    gToleranceIndex = -1;
    const double ab = gToleranceItems[0].abRatio;
    ClickArrow(w->Control<UpDownArrows>("AlphaBetaArrows"), true);
    EXPECT_EQ(w->Control<QLineEdit>("abRatio")->text(), "");
    EXPECT_EQ(gToleranceItems[0].abRatio, ab);
}

// The tolerance file holds 0 where its source gives no dose: the list shows nothing there, in
// cGy and as BED, and every dose it has as before.
TEST_F(ToleranceWindow, ADoseTheTableDoesNotHaveShowsNothing) {
    gToleranceItems[1].TD5_5[0] = 0;  // A, 5%/5yr for 1/3: no data
    gToleranceItems[1].TD50_5[1] = 0; // A, 50%/5yr for 2/3: no data
    for (const bool bed : {false, true}) {
        SCOPED_TRACE(bed ? "BED" : "cGy");
        gToleranceBED = bed;
        ToleranceWndw* w = Shown();
        QTableWidget* list = w->Control<QTableWidget>("ToleranceList");
        EXPECT_EQ(CellText(list, 0, 5), "");
        EXPECT_EQ(CellText(list, 0, 9), "");
        // A's 4500 cGy for 2/3 at 180 cGy: 25 x 180, 45 * (1 + 1.8 / 2) = 85.50.
        EXPECT_EQ(CellText(list, 0, 6), bed ? "85.50" : "4500");
        WindowRegistry::Reset();
    }
}

// Under a dark palette the alpha/beta and DT symbols are drawn in the palette's text colour on
// the window's dark background: the symbol's ink stands out as the window's text does.
TEST_F(ToleranceWindow, TheSymbolsReadOnADarkPalette) {
    const QPalette before = QApplication::palette();
    QPalette dark;
    const QColor window(0x2b, 0x2b, 0x2b);
    const QColor text(0xee, 0xee, 0xee);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::ButtonText, text);
    }
    QApplication::setPalette(dark);
    ToleranceWndw* w = Shown();
    gui::Settle();
    for (const char* name : {"AlphaBetaCanvas", "DTCanvas"}) {
        SCOPED_TRACE(name);
        const QImage shot = w->Control<QWidget>(name)->grab().toImage();
        const QColor background = shot.pixelColor(0, 0);
        EXPECT_EQ(background, window);
        double best = 1;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                best = std::max(best, gui::Contrast(shot.pixelColor(x, y), background));
            }
        }
        EXPECT_GE(best, 10.0) << "the symbol's ink is the palette's light text";
    }
    if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR"); !folder.isEmpty()) {
        w->grab().save(folder + "/tolerance-dark.png");
    }
    WindowRegistry::Reset();
    QApplication::setPalette(before);
}

TEST_F(ToleranceWindow, ADoseOfLessThanOneFractionCannotBeEstimatedNorApplied) {
    gui::Alerts alerts;
    gToleranceItems[0].TD5_5[0] = 100;
    gToleranceBED = true;
    ToleranceWndw* w = Shown();
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 5), QStringLiteral("\u2014"));
    // 4000 cGy = 22 x 181.82: 40 * (1 + 1.81818 / 3) = 64.24.
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 6), "64.24");
    EXPECT_TRUE(w->Control<QLabel>("NTCP")->text().startsWith("The NTCP cannot be estimated"));
    EXPECT_EQ(CellText(w->Control<QTableWidget>("NTCPList"), 0, 6), "");
    const RegimenClass before = gPlan.courses[0];
    gui::Click(w->Control<QPushButton>("OKButton"));
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_NE(alerts.messages[0].find("less than one fraction"), std::string::npos);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gPlan.courses[0].name, before.name);
    EXPECT_EQ(gPlan.courses[0].totalDose, before.totalDose);
}

TEST_F(ToleranceWindow, OkMakesTheToleranceCourseAndEndsTheWindow) {
    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Action}; // Replace
    ToleranceWndw* w = Shown();
    ClickCell(w->Control<QTableWidget>("ToleranceList"), 1,
              8); // entry 2 (B), TD50/5 1/3 = 7500 cGy
    QPointer<ToleranceWndw> alive(w);
    gui::Click(w->Control<QPushButton>("OKButton"));
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Tolerance), nullptr);
    // 7500 / 180 = 41.7: 41 fractions of 182.93 cGy.
    EXPECT_EQ(gPlan.courses[0].name, "TD 50%/5yr to 1/3 of B");
    EXPECT_EQ(gPlan.courses[0].numFractions, 41);
    EXPECT_DOUBLE_EQ(gPlan.courses[0].RxFrac, 7500.0 / 41);
    EXPECT_EQ(gTissue.late.abRatio, 10.0);
    EXPECT_EQ(gTissue.late.DT, 20.0);
    EXPECT_EQ(gLateTissueName, "none");
    // Opened again: the same entry and column, every flag clear.
    ToleranceWndw* again = Shown();
    EXPECT_EQ(again->Control<QTableWidget>("ToleranceList")
                  ->selectionModel()
                  ->selectedRows()
                  .first()
                  .row(),
              1);
    EXPECT_EQ(gToleranceColumn, 8);
}

TEST_F(ToleranceWindow, CancelEscapeAndReturnLeaveThePlan) {
    const RegimenClass before = gPlan.courses[0];
    ToleranceWndw* w = Shown();
    gui::KeyClick(w->Control<QTableWidget>("ToleranceList"), Qt::Key_Return);
    EXPECT_TRUE(w->isVisible());
    gui::KeyClick(w->Control<QTableWidget>("ToleranceList"), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(gPlan.courses[0].name, before.name);
    EXPECT_EQ(gPlan.courses[0].numFractions, before.numFractions);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // OK with no entry chosen closes and changes nothing.
    gToleranceIndex = -1;
    ToleranceWndw* none = Shown();
    gui::Click(none->Control<QPushButton>("OKButton"));
    EXPECT_FALSE(none->isVisible());
    EXPECT_EQ(gPlan.courses[0].name, before.name);
}

TEST_F(ToleranceWindow, TabOrderAndButtonsOfTheDialog) {
    ToleranceWndw* w = Shown();
    // Reading order: the check box over the tolerance list, the list, the NTCP list and beside
    // it the parameter group line by line (its Graphs button at the end of the last line), then
    // the buttons from the left.
    QWidget* expected[] = {
        w->Control<QCheckBox>("BEDCheckBox"),  w->Control<QTableWidget>("ToleranceList"),
        w->Control<QTableWidget>("NTCPList"),  w->Control<QLineEdit>("TDDpF"),
        w->Control<QLineEdit>("abRatio"),      w->Control<QLineEdit>("alpha"),
        w->Control<QCheckBox>("XBEDCheckBox"), w->Control<QLineEdit>("DT"),
        w->Control<QLineEdit>("lateRepair"),   w->Control<QToolButton>("GraphBtn"),
        w->Control<QPushButton>("SaveButton"), w->Control<QPushButton>("CancelButton"),
        w->Control<QPushButton>("OKButton")};
    QWidget* at = expected[0];
    for (std::size_t i = 1; i < std::size(expected); ++i) {
        at = at->nextInFocusChain();
        while (at->focusPolicy() == Qt::NoFocus || !at->isVisible()) {
            at = at->nextInFocusChain();
        }
        EXPECT_EQ(at, expected[i]) << i;
    }
    for (QPushButton* b :
         {w->Control<QPushButton>("OKButton"), w->Control<QPushButton>("CancelButton"),
          w->Control<QPushButton>("SaveButton")}) {
        EXPECT_FALSE(b->autoDefault() || b->isDefault());
    }
    // The picture button takes the focus by Tab alone: a click leaves it where it was.
    EXPECT_EQ(w->Control<QToolButton>("GraphBtn")->focusPolicy(), Qt::TabFocus);
}

TEST_F(ToleranceWindow, EveryRowOfTheLayoutIsAControlInItsPlace) {
    ToleranceWndw* w = Shown();
    // The fields show the chosen entry's values, the two labels the estimate and the choice.
    gui::ExpectControlsOfRows(
        *w, w, ToleranceWndw::LayoutRows(),
        {"TDDpF", "abRatio", "DT", "lateRepair", "alpha", "NTCP", "Selection"});
    // What the table cannot say: the lists' columns, the sentence's wrap, the graph button's
    // icon, the arrows and symbols out of the tab chain.
    EXPECT_EQ(w->Control<QTableWidget>("ToleranceList")->columnCount(), 12);
    EXPECT_EQ(w->Control<QTableWidget>("NTCPList")->columnCount(), 7);
    EXPECT_EQ(w->Control<QTableWidget>("NTCPList")->horizontalHeaderItem(6)->text(),
              QStringLiteral("NTCP (%)"));
    auto* sentence = w->Control<QLabel>("NTCP");
    EXPECT_TRUE(sentence->wordWrap());
    EXPECT_EQ(sentence->alignment(), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_FALSE(w->Control<QToolButton>("GraphBtn")->icon().isNull());
    for (const char* name : {"TDNumFArrows", "AlphaBetaArrows", "DTArrows", "lateRepairArrows",
                             "AlphaArrows", "AlphaBetaCanvas", "DTCanvas"}) {
        ASSERT_NE(w->Control(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(w->Control(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus) << name;
    }
}

// "Graphs" over a graph window already shown on another graph: its popup names the NTCP graph
// it now draws.
TEST_F(ToleranceWindow, GraphsNamesTheNtcpGraphInAShownGraphWindow) {
    PlotWndw::InstallFactory();
    gGraph.plotType = 2;
    PlotWndw* plot = PlotWndw::Instance();
    plot->show();
    ASSERT_TRUE(gui::WaitExposed(plot));
    ASSERT_EQ(plot->Control<QComboBox>("DocumentMenu")->currentIndex(), 2);
    ToleranceWndw* w = Shown();
    gui::Click(w->Control<QToolButton>("GraphBtn"));
    EXPECT_EQ(gGraph.plotType, 9);
    EXPECT_EQ(plot->Control<QComboBox>("DocumentMenu")->currentIndex(), 9);
    EXPECT_EQ(plot->Control<QComboBox>("DocumentMenu")->currentText(),
              QStringLiteral("Normal Tissue Complication Probability"));
}

TEST_F(ToleranceWindow, BedViewAndAxisSwitchToggleOncePerClick) {
    ToleranceWndw* w = Shown();
    gui::Click(w->Control<QCheckBox>("BEDCheckBox"));
    EXPECT_TRUE(gToleranceBED);
    EXPECT_TRUE(w->Control<QCheckBox>("BEDCheckBox")->isChecked());
    EXPECT_EQ(w->Control<QLabel>("Label5_5")->text(), "5%/5yr  BED Gy(a/b)");
    // Entry 0: 4500 = 25 x 180, 45 * (1 + 1.8/3) = 72.00; entry 1 (A, a/b 2): 5000 = 27 x
    // 185.19, 50 * (1 + 1.85185/2) = 96.30.
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 5), "72.00");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 0, 5), "96.30");
    EXPECT_EQ(gToleranceIndex, 0); // the rebuild keeps the chosen entry
    gui::Click(w->Control<QCheckBox>("BEDCheckBox"));
    EXPECT_FALSE(gToleranceBED);
    EXPECT_EQ(w->Control<QLabel>("Label50_5")->text(), "50%/5yr  (cGy)");
    EXPECT_EQ(CellText(w->Control<QTableWidget>("ToleranceList"), 2, 5), "4500");

    const bool axis = gGraph.xAxisBED;
    gui::Click(w->Control<QCheckBox>("XBEDCheckBox"));
    EXPECT_EQ(gGraph.xAxisBED, !axis);
    EXPECT_FALSE(WindowRegistry::IsVisible(AppWindow::Plot));
    w->UpdateBtns(); // a refresh sets the box only
    EXPECT_EQ(gGraph.xAxisBED, !axis);
}

TEST_F(ToleranceWindow, NtcpRowsCompareAsNumbers) {
    EXPECT_EQ(ToleranceWndw::CompareCellNumbers("40", "100"), -1);
    EXPECT_EQ(ToleranceWndw::CompareCellNumbers("100.00%", "40"), 1);
    EXPECT_EQ(ToleranceWndw::CompareCellNumbers("5.0", "5"), 0);
    EXPECT_EQ(ToleranceWndw::CompareCellNumbers("", "x"), 0);
}

TEST_F(ToleranceWindow, SaveAsWritesTheTableAndReportsAFailure) {
    gui::Alerts alerts;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Mine.txt");
    QString proposed;
    ToleranceWndw::SetSaveFileChooser([&](const QString&, const QString& name) {
        proposed = name;
        return path;
    });
    gToleranceItems[2].TD50_comment[1] = "Half";
    ToleranceWndw* w = Shown();
    gui::Click(w->Control<QPushButton>("SaveButton"));
    EXPECT_EQ(proposed, "MyVelquinTolerance.txt");
    EXPECT_TRUE(gSaveOK);
    EXPECT_TRUE(w->isVisible());
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        ASSERT_FALSE(line.empty());
        ASSERT_NE(line.back(), '\r'); // line feeds, as the shipped file has
        lines.push_back(line);
    }
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0].rfind("VelquinTolerance\t", 0), 0u);
    const std::vector<ToleranceClass> back =
        ParseToleranceLines(std::vector<std::string>(lines.begin() + 1, lines.end()));
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[0].organ, "C");
    EXPECT_EQ(back[2].TD50_comment[1], "Half");

    // A file that cannot be written is reported, gSaveOK is cleared and the old file stays.
    ToleranceWndw::SetSaveFileChooser(
        [&](const QString&, const QString&) { return dir.filePath("missing/folder/x.txt"); });
    gui::Click(w->Control<QPushButton>("SaveButton"));
    EXPECT_FALSE(gSaveOK);
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_NE(alerts.messages[0].find("could not be saved"), std::string::npos);
    ToleranceWndw::SetSaveFileChooser([](const QString&, const QString&) { return QString(); });
    gui::Click(w->Control<QPushButton>("SaveButton"));
    EXPECT_TRUE(gSaveOK);
}

// A table saved here, then replaced by another program's (its file renamed over the name): the
// next save onto it asks, keeping the other file by default (no failure is reported); Replace
// writes the table, and the save after that asks nothing.
TEST_F(ToleranceWindow, SaveOverATableAnotherProgramSavedSinceAsksFirst) {
    ForgetKeptFiles();
    gui::Alerts alerts;
    gui::Dialogs dialogs;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Mine.txt");
    ToleranceWndw::SetSaveFileChooser([&](const QString&, const QString&) { return path; });
    ToleranceWndw* w = Shown();
    gui::Click(w->Control<QPushButton>("SaveButton"));
    ASSERT_TRUE(QFileInfo::exists(path));
    EXPECT_TRUE(dialogs.asked.empty());
    {
        std::ofstream(dir.filePath("theirs").toStdString(), std::ios::binary) << "theirs\n";
        std::filesystem::rename(dir.filePath("theirs").toStdString(), path.toStdString());
    }
    auto text = [&path] {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    dialogs.buttons = {DialogButton::Action, DialogButton::Alternate};
    gui::Click(w->Control<QPushButton>("SaveButton"));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].actionCaption, kKeepOtherFileCaption);
    EXPECT_EQ(text(), "theirs\n");
    EXPECT_TRUE(gSaveOK);
    gui::Click(w->Control<QPushButton>("SaveButton"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_EQ(text().rfind("VelquinTolerance\t", 0), 0u);
    gui::Click(w->Control<QPushButton>("SaveButton"));
    EXPECT_EQ(dialogs.asked.size(), 2u);
    EXPECT_TRUE(alerts.messages.empty()) << alerts.Text();
    ForgetKeptFiles();
}

TEST_F(ToleranceWindow, AVisibilityQueryCreatesNoWindow) {
    EXPECT_FALSE(WindowRegistry::IsVisible(AppWindow::Tolerance));
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Tolerance), nullptr);
    ToleranceWndw* first = ToleranceWndw::Instance();
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(ToleranceWndw::Instance(), first);
}

// Realistic values fit their columns: an alpha of four decimals, a/b, DT, repair and the doses
// in cGy and as BED, measured in the list's own font with the margins an item view leaves.
TEST_F(ToleranceWindow, NoNumberOfTheListIsCut) {
    for (ToleranceClass& e : gToleranceItems) {
        e.alpha = {0.1830, 0.0915, 0.1003, 0};
        e.abRatio = 10;
        e.DT = 20;
    }
    for (bool bed : {false, true}) {
        gToleranceBED = bed;
        ToleranceWndw* w = Shown();
        QTableWidget* list = w->Control<QTableWidget>("ToleranceList");
        const QFontMetrics metrics(list->font());
        const int margins =
            2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        ASSERT_GT(list->rowCount(), 0);
        for (int row = 0; row < list->rowCount(); ++row) {
            for (int column = 1; column <= 10; ++column) {
                const QString text = CellText(list, row, column);
                EXPECT_LE(metrics.horizontalAdvance(text) + margins, list->columnWidth(column))
                    << "column " << column << ": " << text.toStdString();
            }
        }
        w->close();
        WindowRegistry::Reset();
        ToleranceWndw::InstallFactory();
    }
}

TEST_F(ToleranceWindow, NoLabelIsClipped) {
    ToleranceWndw* w = Shown();
    for (QLabel* label : w->findChildren<QLabel*>()) {
        if (label == w->Control<QLabel>("NTCP") || label->text().isEmpty()) {
            continue;
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
    }
    for (QCheckBox* box :
         {w->Control<QCheckBox>("XBEDCheckBox"), w->Control<QCheckBox>("BEDCheckBox")}) {
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
    }
    const QByteArray out = qgetenv("VELQUIN_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        w->grab().save(QString::fromLocal8Bit(out) + "/tolerance.png");
    }
}

} // namespace
