// The change hub's named changes on the real windows: what one window changes, the other open
// windows that show it are asked to show again, by the hub alone. A window is counted as shown
// anew when its canvas gets a paint event after the change: on the offscreen platform nothing
// paints unless it was asked to.
#include "EveryWindow.h"
#include "GuiInput.h"
#include "PaintedTexts.h"
#include "TemporaryHome.h"

#include "app/AppComponents.h"
#include "engine/EquivalentCourse.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "graphs/PlotSettingsWndw.h"
#include "hub/WindowRegistry.h"
#include "kit/ModelValues.h"
#include "preview/FakePrintDialogs.h"
#include "preview/PreviewWndw.h"
#include "preview/PrintDialogs.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "state/WindowCodes.h"
#include "storage/PlanFiles.h"
#include "support/ToleranceEntries.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStringList>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
public:
    void Watch(QWidget* widget) {
        ASSERT_NE(widget, nullptr);
        widget->installEventFilter(this);
        counts_[widget] = 0;
    }
    int Of(QWidget* widget) const { return counts_.value(widget); }
    void Reset() {
        for (auto it = counts_.begin(); it != counts_.end(); ++it) {
            it.value() = 0;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && counts_.contains(watched)) {
            ++counts_[watched];
        }
        return false;
    }

private:
    QHash<QObject*, int> counts_;
};

// The texts painted in widget, in the order painted.
QStringList TextsOf(QWidget* window, const QWidget* widget) {
    QStringList texts;
    for (const gui::PaintedText& painted : gui::PaintedTextsOf(window)) {
        if (painted.widget == widget) {
            texts << painted.text;
        }
    }
    return texts;
}

bool Shows(QWidget* window, const QString& text) {
    for (const gui::PaintedText& painted : gui::PaintedTextsOf(window)) {
        if (painted.text.contains(text)) {
            return true;
        }
    }
    return false;
}

void SetUpPlan(const char* name) {
    for (std::size_t slot = 0; slot < 8; ++slot) {
        gPlan.courses[slot].include = false;
    }
    RegimenClass& main = gPlan.courses[0];
    main.include = true;
    main.name = name;
    main.numFractions = 25;
    main.RxFrac = 200;
    main.startDate = MakeDate(2027, 1, 4);
    gPlan.courseIndex = 0;
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
}

class NamedChanges : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        InitGlobals();
        SetUpPlan("Whole pelvis");
        WindowRegistry::Reset();
        InstallAppComponents();
        PrintDialogs::SetForTests(std::make_unique<FakePrintDialogs>(&answers_));
    }
    void TearDown() override {
        everywindow::CloseEveryWindow();
        InitGlobals();
    }

    static QWidget* Show(AppWindow kind) { return everywindow::ShowWindow(kind); }
    // The calendar and the graphs open, the calendar on the equivalent course when esc is set,
    // and the preview on document unless it is kNoPreview; their canvases watched.
    static constexpr int32_t kNoPreview = -1;
    void ShowViews(bool esc, int32_t document) {
        calendar_ = Show(AppWindow::Calendar);
        if (esc) {
            ASSERT_TRUE(gui::Click(QStringLiteral("ERButton"), calendar_));
        }
        plot_ = Show(AppWindow::Plot);
        paints_.Watch(gui::Find<QWidget>(QStringLiteral("CourseNameCanvas"), calendar_));
        paints_.Watch(gui::Find<QWidget>(QStringLiteral("Canvas1"), plot_));
        if (document != kNoPreview) {
            PreviewWndw::ShowDocument(document);
            preview_ = WindowRegistry::Existing(AppWindow::Preview);
            ASSERT_NE(preview_, nullptr);
            ASSERT_TRUE(gui::WaitExposed(preview_));
            paints_.Watch(gui::Find<QWidget>(QStringLiteral("Canvas1"), preview_));
        }
        gui::Settle();
        paints_.Reset();
    }
    int CalendarPaints() const {
        return paints_.Of(gui::Find<QWidget>(QStringLiteral("CourseNameCanvas"), calendar_));
    }
    int GraphPaints() const {
        return paints_.Of(gui::Find<QWidget>(QStringLiteral("Canvas1"), plot_));
    }
    int PreviewPaints() const {
        return paints_.Of(gui::Find<QWidget>(QStringLiteral("Canvas1"), preview_));
    }

    std::unique_ptr<QTemporaryDir> home_;
    FakePrintDialogs::Answers answers_;
    PaintCounter paints_;
    QWidget* calendar_ = nullptr;
    QWidget* plot_ = nullptr;
    QWidget* preview_ = nullptr;
};

// EquivalentCourseChangedIn: a title typed in the equivalent course window is shown by the
// calendar's course strip; the preview of the course and the graphs are drawn anew.
TEST_F(NamedChanges, TheEquivalentCourseEditedInItsWindowReachesTheCalendarPreviewAndGraphs) {
    QWidget* esc = Show(AppWindow::ESC);
    ShowViews(true, kDocumentEquivalentCourse);
    ASSERT_FALSE(Shows(calendar_, QStringLiteral("Pelvic boost")));

    gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("AltTitle"), esc),
                  QStringLiteral("Pelvic boost"));
    gui::Settle();

    EXPECT_EQ(gESCCourse.name, "Pelvic boost");
    EXPECT_GT(CalendarPaints(), 0) << "the calendar's course strip was not asked to show it";
    EXPECT_TRUE(Shows(calendar_, QStringLiteral("Pelvic boost")));
    EXPECT_GT(PreviewPaints(), 0) << "the preview of the course was not drawn anew";
    EXPECT_GT(GraphPaints(), 0);
}

// EquivalentCourseChanged: the calendar, on the equivalent course, changes its treatment days;
// the hub solves the course, its window shows the new days, and the other views follow.
TEST_F(NamedChanges, TheEquivalentCourseChangedInTheCalendarIsShownByItsWindow) {
    // With repopulation the days of the week make a difference to the dose solved.
    gTissue.includeRepopulation = true;
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    QWidget* esc = Show(AppWindow::ESC);
    ShowViews(true, kDocumentEquivalentCourse);
    auto* days = gui::Find<QComboBox>(QStringLiteral("AltTxDaysPerWkMenu"), esc);
    ASSERT_EQ(days->currentIndex(), gESCCourse.TxDaysPerWk - 1);
    const int fewer = gESCCourse.TxDaysPerWk - 1;
    ASSERT_GE(fewer, 1);
    RegimenClass earlier = gESCCourse;
    CalcAltRegimen(earlier, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    const double daysBefore = earlier.totalDose;

    gui::ChoosePopupRow(gui::Find<QComboBox>(QStringLiteral("CourseTxDaysPerWkMenu"), calendar_),
                        fewer - 1);
    gui::Settle();

    EXPECT_EQ(gESCCourse.TxDaysPerWk, fewer);
    EXPECT_EQ(days->currentIndex(), fewer - 1) << "the equivalent course window shows old days";
    // Its result line shows the course as solved for the new days: the total dose of a copy
    // solved here, which differs from the one solved for the days before.
    auto* dose = gui::Find<QLabel>(QStringLiteral("AltTotalDose"), esc);
    RegimenClass solved = gESCCourse;
    CalcAltRegimen(solved, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    ASSERT_NE(Fmt(solved.totalDose, "-#####"), Fmt(daysBefore, "-#####"))
        << "the days make no difference to the dose here";
    EXPECT_EQ(gESCCourse.totalDose, solved.totalDose);
    EXPECT_EQ(dose->text(), Fmt(solved.totalDose, "-#####") + QStringLiteral(" cGy"));
    EXPECT_GT(CalendarPaints(), 0);
    EXPECT_GT(PreviewPaints(), 0);
    EXPECT_GT(GraphPaints(), 0);
}

// PlanRestoredIn: the plan of the previous run, read when the plan window opens, is shown by the
// windows already open: the equivalent course window solved for it, the calendar and the graphs.
// (The preview opens the plan window itself.)
TEST_F(NamedChanges, ARestoredPlanIsShownByEveryOpenWindow) {
    // The previous run: its plan window read no image, and the plan it ended with is kept.
    WindowRegistry::Get(AppWindow::Plan);
    SetUpPlan("Restored prostate");
    ASSERT_TRUE(SaveRestore());
    WindowRegistry::Reset();
    InitGlobals();
    InstallAppComponents();
    SetUpPlan("Whole pelvis");
    gPlan.courses[0].numFractions = 5;
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));

    QWidget* esc = Show(AppWindow::ESC);
    auto* dose = gui::Find<QLabel>(QStringLiteral("AltTotalDose"), esc);
    const QString before = dose->text();
    ShowViews(false, kNoPreview);
    ASSERT_EQ(WindowRegistry::Existing(AppWindow::Plan), nullptr) << "a view opened the plan";
    ASSERT_FALSE(Shows(calendar_, QStringLiteral("Restored prostate")));

    QWidget* plan = Show(AppWindow::Plan);
    gui::Settle();

    ASSERT_EQ(gPlan.courses[0].name, "Restored prostate");
    ASSERT_EQ(gPlan.courses[0].numFractions, 25);
    EXPECT_NE(dose->text(), before) << "the equivalent course is still the one of 5 fractions";
    // Solved for the restored plan: as a copy solved here.
    RegimenClass solved = gESCCourse;
    CalcAltRegimen(solved, gTissue, UserRadionuclideOf(gPrefs), gPlan, gAcute);
    EXPECT_EQ(dose->text(), Fmt(solved.totalDose, "-#####") + QStringLiteral(" cGy"));
    EXPECT_GT(CalendarPaints(), 0);
    EXPECT_TRUE(Shows(calendar_, QStringLiteral("Restored prostate")));
    EXPECT_GT(GraphPaints(), 0);
    EXPECT_TRUE(Shows(plan, QStringLiteral("Restored prostate")));
}

// PlanTextChangedIn: a course's title and the patient's name typed in the plan window are shown
// by the open calendar, its course strip and its patient line, without a recalculation.
TEST_F(NamedChanges, TextsTypedInThePlanWindowReachTheCalendar) {
    QWidget* plan = Show(AppWindow::Plan);
    ShowViews(false, kNoPreview);
    ASSERT_FALSE(Shows(calendar_, QStringLiteral("Prostate bed")));
    ASSERT_TRUE(gui::Find<QTableWidget>(QStringLiteral("CourseListBox"), calendar_)
                    ->findItems(QStringLiteral("Whole pelvis"), Qt::MatchExactly)
                    .size() == 1);
    auto* patientLine = gui::Find<QLabel>(QStringLiteral("PatientNameText"), calendar_);
    ASSERT_FALSE(patientLine->text().contains(QStringLiteral("Doe")));

    gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("CourseTitle"), plan),
                  QStringLiteral("Prostate bed"));
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].name, "Prostate bed");
    EXPECT_GT(CalendarPaints(), 0) << "the calendar's course strip was not asked to show it";
    EXPECT_TRUE(Shows(calendar_, QStringLiteral("Prostate bed")));
    auto* courses = gui::Find<QTableWidget>(QStringLiteral("CourseListBox"), calendar_);
    EXPECT_FALSE(courses->findItems(QStringLiteral("Prostate bed"), Qt::MatchExactly).isEmpty())
        << "the calendar's course list still names the old title";

    gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("PatientName"), plan), QStringLiteral("Doe"));
    gui::Settle();
    EXPECT_EQ(gPatient.name, "Doe");
    EXPECT_TRUE(patientLine->text().startsWith(QStringLiteral("Patient name: Doe, ID: ")))
        << patientLine->text().toStdString();
}

// The NTCP graph of one tolerance (the parotid's TD5/5 of the whole organ, 3200 cGy at a/b 3),
// drawn against BED, beside the open tolerance window.
class NamedChangesOfTheGraphs : public NamedChanges {
protected:
    void SetUp() override {
        NamedChanges::SetUp();
        gToleranceItems = {ToleranceEntry("Parotid", 3, 6, {0.05, 0.06, 0.0653, 0}, {0, 0, 3200, 0},
                                          {0, 0, 4600, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 7;
        gToleranceDpF = 200;
        gGraph.xAxisBED = true;
        gGraph.xRangeAuto = true;
        gGraph.plotType = kPlotNTCP;
    }
    QWidget* Canvas() const { return gui::Find<QWidget>(QStringLiteral("Canvas1"), plot_); }
    bool GraphShows(const QString& text) const {
        return TextsOf(plot_, Canvas()).filter(text).size() > 0;
    }
};

// GraphSettingsChanged and GraphDrawingChanged: what the plot settings dialog changes is drawn
// by the graph window under it, the BED axis (named in the menu's row) and the range alike.
TEST_F(NamedChangesOfTheGraphs, ThePlotSettingsReachTheGraphWindow) {
    ShowViews(false, kNoPreview);
    ASSERT_TRUE(GraphShows(QStringLiteral("BED Gy")));
    PlotSettingsWndw dialog(plot_);
    dialog.show();
    ASSERT_TRUE(gui::WaitExposed(&dialog));
    gui::Settle();
    paints_.Reset();

    gui::Click(dialog.Control<QCheckBox>("XBEDCheckBox"));
    gui::Settle();
    ASSERT_FALSE(gGraph.xAxisBED);
    EXPECT_GT(GraphPaints(), 0);
    EXPECT_TRUE(GraphShows(QStringLiteral("Total dose (Gy) delivered in")));
    EXPECT_FALSE(GraphShows(QStringLiteral("BED Gy")));

    const QStringList automatic = TextsOf(plot_, Canvas());
    paints_.Reset();
    gui::Click(dialog.Control<QRadioButton>("XRangeManual"));
    gui::Settle();
    ASSERT_FALSE(gGraph.xRangeAuto);
    EXPECT_GT(GraphPaints(), 0) << "the graph was not drawn again for its range";
    EXPECT_NE(TextsOf(plot_, Canvas()), automatic);
    dialog.reject();
}

// GraphDrawingChanged, GraphTypeChosen and ToleranceEstimateChanged: the tolerance window's BED
// axis, its graph button and a tissue value of its tolerance are drawn by the graph window.
TEST_F(NamedChangesOfTheGraphs, TheToleranceWindowsChangesReachTheGraphWindow) {
    gGraph.plotType = 0;
    QWidget* tolerance = Show(AppWindow::Tolerance);
    ShowViews(false, kNoPreview);
    auto* menu = gui::Find<QComboBox>(QStringLiteral("DocumentMenu"), plot_);
    ASSERT_EQ(menu->currentIndex(), 0);
    ASSERT_FALSE(GraphShows(QStringLiteral("5 Yr Tolerance for Whole Parotid")));

    gui::Click(gui::Find<QToolButton>(QStringLiteral("GraphBtn"), tolerance));
    gui::Settle();
    ASSERT_EQ(gGraph.plotType, kPlotNTCP);
    EXPECT_EQ(menu->currentIndex(), kPlotNTCP) << "the graph window names the old graph";
    EXPECT_GT(GraphPaints(), 0);
    EXPECT_TRUE(GraphShows(QStringLiteral("5 Yr Tolerance for Whole Parotid, a/b=3.00 Gy")));

    paints_.Reset();
    gui::Click(gui::Find<QCheckBox>(QStringLiteral("XBEDCheckBox"), tolerance));
    gui::Settle();
    ASSERT_FALSE(gGraph.xAxisBED);
    EXPECT_GT(GraphPaints(), 0);
    EXPECT_TRUE(GraphShows(QStringLiteral("Total dose (Gy) delivered in")));

    paints_.Reset();
    gui::TypeInto(gui::Find<QLineEdit>(QStringLiteral("abRatio"), tolerance), QStringLiteral("4"));
    gui::Settle();
    ASSERT_EQ(gToleranceItems[0].abRatio, 4);
    EXPECT_GT(GraphPaints(), 0) << "the NTCP graph was not drawn for the new estimate";
    EXPECT_TRUE(GraphShows(QStringLiteral("5 Yr Tolerance for Whole Parotid, a/b=4.00 Gy")));
}

} // namespace
