// A course chosen in the tolerance window replaces the active course of the open plan window:
// once OK has made it, every field of the plan window that shows the course or the late tissue
// shows the tolerance course, none the course it replaced.
#include "../plan/RecalcTestSupport.h"

#include "state/ToleranceClass.h"
#include "state/VelquinClass.h"
#include "support/ToleranceEntries.h"
#include "tolerance/ToleranceWndw.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The plan window on the late side, course 1 a particle course of 30 x 200 cGy at RBE 1.1 with
// its dose per fraction locked, the late tissue the library's spinal cord (alpha/beta 2, so DT
// 4 Gy). The tolerance table holds the lung: alpha/beta 4, DT 8, TD5/5 of one third 4500 cGy.
class ToleranceCourseShownTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        RecalcWindowTest::SetUp();
        ToleranceWndw::InstallFactory();
        gToleranceItems = {ToleranceEntry("Lung", 4, 8, {0.02, 0.03, 0.04, 0},
                                          {4500, 3000, 1750, 0}, {6500, 4000, 2450, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        VelquinClass cord;
        cord.name = "Spinal cord";
        cord.abRatio = 2;
        cord.abRatioMin = 1.5;
        cord.abRatioMax = 2.5;
        cord.DT = 4;
        cord.gaRatio = 2.5;
        cord.biology.Alpha = 0.35;
        cord.biology.Tpot = 3;
        cord.biology.k = 0.7;
        cord.biology.Tk = 25;
        cord.biology.useK = true;
        cord.biology.TDFdPower = 1.5;
        cord.biology.TDFTNPower = -0.2;
        gLateTissues = {cord};
        gBiologyLoaded = true;
        RegimenClass& c = Course(0);
        c.name = "Particle boost";
        c.numFractions = 30;
        c.RxFrac = 200;
        c.totalDose = 6000;
        c.RBE = 1.1;
        c.EBRTLockedField = LockedField::DosePerFraction;
        window_->show();
        Refresh();
        gui::Click(window_->Control<QRadioButton>("LateBtn"));
        Settle();
        QComboBox* menu = window_->Control<QComboBox>("ABMenu");
        gui::Click(menu);
        menu->setCurrentIndex(1);
        emit menu->activated(1);
        menu->hidePopup();
        Settle();
    }

    QString Text(const char* field) const { return window_->Control<QLineEdit>(field)->text(); }
    bool Locked(const char* lock) const {
        return window_->Control<QRadioButton>(lock)->isChecked();
    }
};

TEST_F(ToleranceCourseShownTest, EveryFieldOfThePlanWindowShowsTheToleranceCourse) {
    // What the window shows before: the particle course and the spinal cord.
    ASSERT_FALSE(gAcute);
    ASSERT_EQ(gLateTissueName, "Spinal cord");
    ASSERT_EQ(Text("CourseTitle"), "Particle boost");
    ASSERT_EQ(Text("CourseTD"), "6000.0");
    ASSERT_EQ(Text("CourseNumF"), "30");
    ASSERT_EQ(Text("CourseRxF"), "200.0");
    ASSERT_EQ(Text("CourseRBE"), "1.10");
    ASSERT_EQ(Text("AlphaBetaField"), "2.00");
    ASSERT_EQ(Text("DTField"), "4.00");
    ASSERT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "Spinal cord");
    ASSERT_TRUE(Locked("CourseRxFLock"));

    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Action}; // Replace
    ASSERT_TRUE(gui::AnswerModal<ToleranceWndw>(
        [&] { window_->findChild<QToolButton*>(QStringLiteral("ToleranceBtn"))->click(); },
        [&](ToleranceWndw& w) { gui::Click(w.Control<QPushButton>("OKButton")); }));
    Settle();
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // TD 5%/5yr of one third of the lung, 4500 cGy at the table's 180 cGy a fraction: 25
    // fractions, external beam at RBE 1, its total dose locked; the late tissue is the entry's,
    // alpha/beta 4 and DT 8 Gy, no set of the library.
    EXPECT_EQ(Text("CourseTitle"), "TD 5%/5yr to 1/3 of Lung");
    EXPECT_EQ(Text("CourseTD"), "4500.0");
    EXPECT_EQ(Text("CourseNumF"), "25");
    EXPECT_EQ(Text("CourseRxF"), "180.0");
    EXPECT_EQ(Text("CourseRBE"), "1.00");
    EXPECT_EQ(Text("AlphaBetaField"), "4.00");
    EXPECT_EQ(Text("DTField"), "8.00");
    EXPECT_EQ(window_->Control<QComboBox>("ABMenu")->currentText(), "none");
    EXPECT_TRUE(Locked("CourseTDLock"));
    EXPECT_FALSE(Locked("CourseNumFLock"));
    EXPECT_FALSE(Locked("CourseRxFLock"));
    // The locked total takes no typing; the dose per fraction, unlocked, does.
    EXPECT_TRUE(window_->Control<QLineEdit>("CourseTD")->isReadOnly());
    EXPECT_FALSE(window_->Control<QLineEdit>("CourseRxF")->isReadOnly());
    // 25 x 1.8 Gy at alpha/beta 4: 45 x (1 + 1.8 / 4) = 65.25 Gy, the plan's late total.
    EXPECT_EQ(CourseCell(0, 11).left(5), "65.25");
    EXPECT_EQ(TotalsCell(11), "65.25");
}

} // namespace
