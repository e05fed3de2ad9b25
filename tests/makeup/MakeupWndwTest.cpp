// The makeup window on the real widgets, headless: opening on the plan, typing and stepping the
// fractions, the reactions, the popups, the date, the threshold, Accept, Cancel and Escape.
#include "makeup/MakeupWndw.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "app/WindowRegistry.h"
#include "engine/PlanEvaluation.h"
#include "engine/RegimenClass.h"
#include "plan/UpDownArrows.h"
#include "schedule/NoonDates.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace {

class MakeupWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);
        tzset();
        InitGlobals();
        WindowRegistry::Reset();
        MakeupWndw::InstallFactory();
        // Intended: slot 0, 30 x 200 cGy, left out (acute BED 30 x 2 x 1.2 = 72 Gy at a/b 10).
        // Delivered: slot 1, 10 x 200 cGy, included (24 Gy).
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gCourses[static_cast<std::size_t>(slot)];
            c.include = false;
            c.startDate = MakeDate(2025, 3, 3);
            c.endDate = MakeDate(2025, 3, 3);
        }
        gAcuteABRatio = 10;
        gLateABRatio = 3;
        gIncludeRepopulation = false;
        RegimenClass& intended = gCourses[0];
        intended.numFractions = 30;
        intended.RxFrac = 200;
        intended.name = "Intended";
        RegimenClass& delivered = gCourses[1];
        delivered.include = true;
        delivered.numFractions = 10;
        delivered.RxFrac = 200;
        delivered.endDate = MakeDate(2025, 3, 14); // a Friday
        RecalculatePlanCourses();
        gAcute = true;
        gPrefs.makeupThreshold = 15;
    }
    void TearDown() override {
        MakeupWndw::SetDateChooser({});
        WindowRegistry::Reset();
        InitGlobals();
    }

    MakeupWndw* Shown() {
        auto* w = qobject_cast<MakeupWndw*>(WindowRegistry::Get(AppWindow::Makeup));
        EXPECT_NE(w, nullptr);
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        return w;
    }
    static QStringList Rows(const QComboBox* menu) {
        QStringList rows;
        for (int i = 0; i < menu->count(); ++i) {
            rows << menu->itemText(i);
        }
        return rows;
    }
    static uint32_t Fill(const QWidget* w, QPalette::ColorRole role = QPalette::Window) {
        return w->palette().color(role).rgb() & 0xFFFFFF;
    }

    AlertRecorder alerts;
};

TEST_F(MakeupWindow, OpensOnThePlan) {
    MakeupWndw* w = Shown();
    EXPECT_EQ(w->size(), QSize(758, 469));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Makeup"));
    EXPECT_TRUE(w->AcuteBtn()->isChecked());
    EXPECT_EQ(Rows(w->IntendedCourseMenu()), QStringList({"1", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(w->IntendedCourseMenu()->currentText(), QStringLiteral("1"));
    EXPECT_TRUE(w->IntendedCourseMenu()->isEnabled()); // no course is marked
    // Never the intended course nor an included one.
    EXPECT_EQ(Rows(w->MakeupCourseMenu()), QStringList({"3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(w->MakeupCourseMenu()->currentText(), QStringLiteral("3"));
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("20"));
    EXPECT_EQ(w->IntendedCourseInfo()->text(), QStringLiteral("30 x 200.0 cGy"));
    EXPECT_EQ(w->IntendedBEDText()->text(), QStringLiteral("72.00"));
    EXPECT_EQ(w->DeliveredBEDText()->text(), QStringLiteral("24.00"));
    EXPECT_EQ(w->MakeupBEDText()->text(), QStringLiteral("48.00"));
    EXPECT_EQ(w->makeupThresholdField()->text(), QStringLiteral("15.0"));
    // 48 Gy in 20 fractions: 2.4 Gy BED each = 2 Gy x 1.2, so 200 cGy. The delivered course
    // ends on Friday 14 March; the makeup starts on Monday 17 March: gap 2.
    EXPECT_EQ(w->MakeupCourseInfo()->text(), QStringLiteral("Course #3: 20 x 200.0 cGy, Gap=2"));
    EXPECT_EQ(w->SelectedDateLabel()->text(),
              MakeupDateText(MakeDate(2025, 3, 17).SecondsFrom1970()));
    EXPECT_EQ(Fill(w->SelectedDateRectangle()), kMakeupDateAfterColor);
    EXPECT_EQ(Fill(w->MakeupRectangle()), kMakeupOkColor);
    EXPECT_EQ(Fill(w->NumFractions(), QPalette::Base), kMakeupOkColor);
    EXPECT_TRUE(w->OKBtn()->isEnabled());
    EXPECT_FALSE(w->OKBtn()->isDefault());
    EXPECT_FALSE(w->OKBtn()->autoDefault());
    EXPECT_EQ(QApplication::focusWidget(), w->NumFractions());
    w->reject();
}

// Typed fractions: 10 fractions of 4.8 Gy BED: d^2/10 + d = 4.8 -> d = (-10 + sqrt(292)) / 2
// = 3.5440 Gy, 354.4 cGy, more than 15 % above 200: pink.
TEST_F(MakeupWindow, TypedFractions) {
    MakeupWndw* w = Shown();
    gui::TypeInto(w->NumFractions(), QStringLiteral("10"));
    gui::Settle();
    EXPECT_EQ(w->Choices().makeupFractions, 10);
    EXPECT_EQ(w->MakeupCourseInfo()->text(), QStringLiteral("Course #3: 10 x 354.4 cGy, Gap=2"));
    EXPECT_EQ(Fill(w->MakeupRectangle()), kMakeupHighColor);
    EXPECT_EQ(Fill(w->NumFractions(), QPalette::Base), kMakeupHighColor);

    // 0 uses one fraction; the field shows what is used once editing ends.
    gui::TypeInto(w->NumFractions(), QStringLiteral("0"));
    gui::Settle();
    EXPECT_EQ(w->Choices().makeupFractions, 1);
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("0"));
    gui::KeyClick(w->NumFractions(), Qt::Key_Return);
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("1"));

    // An emptied field beeps once and shows the count again.
    const int beeps = alerts.beeps;
    gui::KeyClick(w->NumFractions(), Qt::Key_End);
    gui::KeyClick(w->NumFractions(), Qt::Key_Backspace);
    gui::Settle();
    EXPECT_EQ(alerts.beeps, beeps + 1);
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("1"));
    // A letter never reaches the field.
    gui::Type(w->NumFractions(), QStringLiteral("x"));
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("1"));
    // Above 999 is used as 999.
    gui::TypeInto(w->NumFractions(), QStringLiteral("1500"));
    gui::Settle();
    EXPECT_EQ(w->Choices().makeupFractions, 999);
    w->reject();
}

TEST_F(MakeupWindow, ArrowsStepWithinBounds) {
    MakeupWndw* w = Shown();
    struct Case {
        QString start;
        bool up;
        bool control;
        int expected;
    };
    for (const Case& c : {Case{"997", true, false, 998}, Case{"997", true, true, 999},
                          Case{"999", true, false, 999}, Case{"1", false, false, 1},
                          Case{"3", false, true, 1}, Case{"20", false, false, 19}}) {
        gui::TypeInto(w->NumFractions(), c.start);
        gui::Settle();
        QToolButton* arrow =
            c.up ? w->NumFracArrows()->UpButton() : w->NumFracArrows()->DownButton();
        if (c.control) {
            QTest::mouseClick(arrow, Qt::LeftButton, Qt::ControlModifier);
        } else {
            gui::Click(arrow);
        }
        gui::Settle();
        EXPECT_EQ(w->Choices().makeupFractions, c.expected) << c.start.toStdString();
        EXPECT_EQ(w->NumFractions()->text(), QString::number(c.expected));
        EXPECT_NE(w->MakeupCourseInfo()->text().indexOf(QString::number(c.expected) + " x "), -1);
    }
    w->reject();
}

// Late reactions re-derive the intended course only; the plan's tissue stays, on Cancel too.
TEST_F(MakeupWindow, LateReactionsLeaveThePlansTissue) {
    MakeupWndw* w = Shown();
    gui::TypeInto(w->NumFractions(), QStringLiteral("7"));
    gui::Settle();
    gui::Click(w->LateBtn());
    gui::Settle();
    EXPECT_FALSE(w->Choices().makeupAcute);
    EXPECT_TRUE(w->LateBtn()->isChecked());
    EXPECT_EQ(w->IntendedBEDLabel()->text(), QStringLiteral("Late intended BED:"));
    EXPECT_EQ(w->DeliveredBEDLabel()->text(), QStringLiteral("Late BED already delivered:"));
    EXPECT_EQ(w->MakeupBEDLabel()->text(), QStringLiteral("Late BED to makeup:"));
    EXPECT_EQ(w->Choices().makeupFractions, 7);
    EXPECT_EQ(w->Choices().makeupCourseNum, 2);
    EXPECT_TRUE(gAcute);
    QPointer<MakeupWndw> alive(w);
    gui::KeyClick(w, Qt::Key_Escape);
    gui::Settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closed, the window is hidden and kept for the next showing.
    EXPECT_FALSE(alive.isNull());
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(gAcute);
    EXPECT_FALSE(gCourses[2].include); // Cancel installs nothing
}

// A program write into a popup or a radio button is not a choice.
TEST_F(MakeupWindow, ProgramWritesChangeNothing) {
    MakeupWndw* w = Shown();
    w->MakeupCourseMenu()->setCurrentIndex(2);
    w->LateBtn()->setChecked(true);
    gui::Settle();
    EXPECT_EQ(w->Choices().makeupCourseNum, 2);
    EXPECT_TRUE(w->Choices().makeupAcute);
    // The user's choice is.
    gui::ChoosePopupRow(w->MakeupCourseMenu(), 2);
    gui::Settle();
    EXPECT_EQ(w->Choices().makeupCourseNum, 4);
    EXPECT_EQ(w->MakeupCourseInfo()->text().left(11), QStringLiteral("Course #5: "));
    // Another intended course: the receiving popup rebuilds without it.
    gui::ChoosePopupRow(w->IntendedCourseMenu(), 1); // course 3
    gui::Settle();
    EXPECT_EQ(w->Choices().intendedCourseNum, 2);
    EXPECT_FALSE(Rows(w->MakeupCourseMenu()).contains(QStringLiteral("3")));
    w->reject();
}

TEST_F(MakeupWindow, AcceptInstallsAndRecomputes) {
    gAcute = false; // the plan shows the late tissue; the marks choose acute
    gCourses[0].AcuteIntended = true;
    MakeupWndw* w = Shown();
    EXPECT_TRUE(w->AcuteBtn()->isChecked());
    EXPECT_FALSE(w->IntendedCourseMenu()->isEnabled());
    gui::Click(w->OKBtn());
    gui::Settle();
    const RegimenClass& S = gCourses[2];
    EXPECT_TRUE(S.include);
    EXPECT_EQ(S.numFractions, 20);
    EXPECT_DOUBLE_EQ(S.RxFrac, 200);
    EXPECT_EQ(S.name, "Makeup for Intended");
    EXPECT_EQ(gCourseIndex, 2);
    // The plan was recomputed: the makeup restores the intended 72 Gy.
    EXPECT_NEAR(gTotalAcuteBED, 72, 1e-6);
    EXPECT_FALSE(gAcute);
}

TEST_F(MakeupWindow, NothingToMakeUpDisablesAccept) {
    gCourses[1].numFractions = 31;
    RecalculatePlanCourses();
    MakeupWndw* w = Shown();
    EXPECT_EQ(w->MakeupBEDText()->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(w->OKBtn()->isEnabled());
    EXPECT_EQ(w->MakeupCourseInfo()->text(), QStringLiteral("Course #3: 1 x 0.0 cGy, Gap=0"));
    w->reject();
}

TEST_F(MakeupWindow, NoFreeSlotSaysWhy) {
    for (int slot = 1; slot < 8; ++slot) {
        gCourses[static_cast<std::size_t>(slot)].include = true;
    }
    gCourses[1].numFractions = 5;
    for (int slot = 2; slot < 8; ++slot) {
        gCourses[static_cast<std::size_t>(slot)].numFractions = 1;
        gCourses[static_cast<std::size_t>(slot)].RxFrac = 10;
    }
    RecalculatePlanCourses();
    MakeupWndw* w = Shown();
    EXPECT_EQ(w->MakeupCourseMenu()->count(), 0);
    EXPECT_FALSE(w->OKBtn()->isEnabled());
    EXPECT_TRUE(w->MakeupCourseInfo()->text().startsWith(QStringLiteral("No free course")));
    w->reject();
}

TEST_F(MakeupWindow, ChosenDateAndCancelledDate) {
    double shown = 0;
    double answer = MakeDate(2025, 3, 19).SecondsFrom1970() - 3 * 3600; // 09:00 that day
    MakeupWndw::SetDateChooser([&](double date, QWidget*) {
        shown = date;
        return answer;
    });
    MakeupWndw* w = Shown();
    gui::Click(w->ChooseDateButton());
    gui::Settle();
    EXPECT_EQ(shown, MakeDate(2025, 3, 17).SecondsFrom1970());
    EXPECT_EQ(w->Choices().selectedDate, MakeDate(2025, 3, 19).SecondsFrom1970());
    EXPECT_EQ(w->SelectedDateLabel()->text(),
              MakeupDateText(MakeDate(2025, 3, 19).SecondsFrom1970()));
    EXPECT_NE(w->MakeupCourseInfo()->text().indexOf(QStringLiteral("Gap=4")), -1);
    // A start on the last delivered day: light red.
    answer = MakeDate(2025, 3, 14).SecondsFrom1970();
    gui::Click(w->ChooseDateButton());
    gui::Settle();
    EXPECT_EQ(Fill(w->SelectedDateRectangle()), kMakeupDateBeforeColor);
    w->reject();
}

TEST_F(MakeupWindow, ThresholdIsHeldAndDefaultRestoresIt) {
    MakeupWndw* w = Shown();
    gui::TypeInto(w->NumFractions(), QStringLiteral("10")); // 354.4 cGy: pink at 15 %
    gui::TypeInto(w->makeupThresholdField(), QStringLiteral("250"));
    gui::Settle();
    EXPECT_DOUBLE_EQ(w->Choices().makeupThreshold, 200);
    EXPECT_EQ(w->makeupThresholdField()->text(), QStringLiteral("250"));
    EXPECT_EQ(Fill(w->MakeupRectangle()), kMakeupOkColor);
    gui::KeyClick(w->makeupThresholdField(), Qt::Key_Return);
    EXPECT_EQ(w->makeupThresholdField()->text(), QStringLiteral("200.0"));
    gui::TypeInto(w->makeupThresholdField(), QStringLiteral("0.5"));
    gui::Settle();
    EXPECT_DOUBLE_EQ(w->Choices().makeupThreshold, 1);
    gui::Click(w->DefaultBtn());
    gui::Settle();
    EXPECT_EQ(w->makeupThresholdField()->text(), QStringLiteral("15.0"));
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("20"));
    w->reject();
}

TEST_F(MakeupWindow, EveryShowingStartsAfresh) {
    MakeupWndw* first = Shown();
    gui::TypeInto(first->NumFractions(), QStringLiteral("9"));
    gui::Settle();
    first->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MakeupWndw* second = Shown();
    EXPECT_EQ(second->NumFractions()->text(), QStringLiteral("20"));
    second->reject();
}

// Closing hides the window; the next showing reuses it, opened afresh on the plan as it is then
// (the intended course edited in between), and Cancel restores the tissue again.
TEST_F(MakeupWindow, ClosedWindowIsReusedAndOpensOnThePlanAgain) {
    MakeupWndw* first = Shown();
    QPointer<MakeupWndw> alive(first);
    gui::TypeInto(first->NumFractions(), QStringLiteral("9"));
    gui::Settle();
    gui::Click(first->LateBtn());
    gui::Settle();
    first->reject();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Makeup), first);
    EXPECT_TRUE(gAcute);
    gCourses[0].numFractions = 25;
    RecalculatePlanCourses();

    MakeupWndw* second = Shown();
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->IntendedCourseInfo()->text(), QStringLiteral("25 x 200.0 cGy"));
    // 25 x 2 Gy x (1 + 2/10) = 60 Gy intended.
    EXPECT_EQ(second->IntendedBEDText()->text(), QStringLiteral("60.00"));
    EXPECT_TRUE(second->Choices().makeupAcute);
    EXPECT_TRUE(second->AcuteBtn()->isChecked());
    // The fractions left of the intended 25 after the 10 delivered, not the 9 typed before.
    EXPECT_EQ(second->NumFractions()->text(), QStringLiteral("15"));
    second->reject();
    EXPECT_TRUE(gAcute);
}

} // namespace
