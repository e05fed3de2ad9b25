// The plan window's "Normal Tissue Tolerance..." button with the real tolerance window: OK makes
// the active course the tolerance course and the plan recomputes with the entry's late tissue.
#include "../plan/PlanWindowFixture.h"

#include "state/ToleranceClass.h"
#include "support/ToleranceEntries.h"
#include "tolerance/ToleranceWndw.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class TolerancePlanTest : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        ToleranceWndw::InstallFactory();
        gToleranceItems = {ToleranceEntry("Lung", 4, 8, {0.02, 0.03, 0.04, 0},
                                          {4500, 3000, 1750, 0}, {6500, 4000, 2450, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        window_->show();
    }
};

TEST_F(TolerancePlanTest, OkOnTheToleranceWindowRecomputesThePlan) {
    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Action}; // Replace
    gPlan.courses[0].include = true;
    ASSERT_TRUE(gui::AnswerModal<ToleranceWndw>(
        [&] { window_->findChild<QToolButton*>(QStringLiteral("ToleranceBtn"))->click(); },
        [&](ToleranceWndw& w) {
            EXPECT_EQ(w.parentWidget(), window_);
            gui::Click(w.Control<QPushButton>("OKButton"));
        }));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // 4500 cGy = 25 x 180 cGy; late BED at the entry's a/b 4: 45 * (1 + 1.8 / 4) = 65.25 Gy.
    const RegimenClass& c = gPlan.courses[0];
    EXPECT_EQ(c.name, "TD 5%/5yr to 1/3 of Lung");
    EXPECT_EQ(c.numFractions, 25);
    EXPECT_EQ(window_->Control<QLineEdit>("CourseTitle")->text(), "TD 5%/5yr to 1/3 of Lung");
    EXPECT_EQ(gTissue.late.abRatio, 4.0);
    EXPECT_NEAR(c.LateBED, 65.25, 1e-9);
}

// A delivered course of 7 x 200 cGy is active; the user chooses an entry and types its alpha/beta
// 2.5, then OK. The question names the course and the plan's alpha/beta; Cancel there leaves the
// plan's every BED as it was: 14 * (1 + 2/3) = 23.33 Gy at the plan's a/b 3.
TEST_F(TolerancePlanTest, OkAsksBeforeItReplacesADeliveredCourseAndThePlansAlphaBeta) {
    gui::Dialogs dialogs;
    dialogs.buttons = {DialogButton::Cancel};
    RegimenClass& c = gPlan.courses[0];
    c.include = true;
    c.name = "Delivered";
    c.numFractions = 7;
    c.RxFrac = 200;
    c.totalDose = 1400;
    window_->InitCourseList();
    window_->UpdateAllTreatment();
    window_->HandleTRChanged();
    ASSERT_NEAR(c.LateBED, 14 * (1 + 2.0 / 3), 1e-9);
    ASSERT_TRUE(gui::AnswerModal<ToleranceWndw>(
        [&] { window_->findChild<QToolButton*>(QStringLiteral("ToleranceBtn"))->click(); },
        [&](ToleranceWndw& w) {
            QHeaderView* header = w.Control<QTableWidget>("ToleranceList")
                                      ->horizontalHeader(); // TD50/5 whole: 2450 cGy
            gui::Click(header->viewport(),
                       QPoint(header->sectionViewportPosition(10) + header->sectionSize(10) / 2,
                              header->height() / 2));
            EXPECT_EQ(gToleranceColumn, 10);
            w.Control<QLineEdit>("abRatio")->setFocus();
            w.Control<QLineEdit>("abRatio")->selectAll();
            gui::Type(w.Control<QLineEdit>("abRatio"), QStringLiteral("2.5"));
            gui::Click(w.Control<QPushButton>("OKButton"));
            EXPECT_TRUE(w.isVisible());
            gui::Click(w.Control<QPushButton>("CancelButton"));
        }));
    ASSERT_EQ(dialogs.asked.size(), 1u);
    // 2450 / 180 = 13.6: 13 fractions.
    EXPECT_EQ(dialogs.asked[0].message, "Make the tolerance course \"TD 50%/5yr to Whole Lung\"?");
    EXPECT_EQ(dialogs.asked[0].explanation,
              "Course 1, \"Delivered\" (1400 cGy in 7 fractions), becomes \"TD 50%/5yr to Whole "
              "Lung\" (2450 cGy in 13 fractions).\n"
              "The plan's late alpha/beta changes from 3.00 Gy to 2.50 Gy.\n"
              "The plan's late DT changes from 6.00 Gy to 8.00 Gy.\n"
              "Every course's late BED is computed again with the new alpha/beta.");
    EXPECT_EQ(c.name, "Delivered");
    EXPECT_EQ(c.numFractions, 7);
    EXPECT_EQ(gTissue.late.abRatio, 3.0);
    EXPECT_NEAR(c.LateBED, 14 * (1 + 2.0 / 3), 1e-9);
    // Cancel of the window put the typed alpha/beta back.
    EXPECT_EQ(gToleranceItems[0].abRatio, 4.0);
}

} // namespace
