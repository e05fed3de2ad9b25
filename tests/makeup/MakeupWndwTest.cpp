// The makeup window on the real widgets, headless: opening on the plan, typing and stepping the
// fractions, the reactions, the popups, the date, the threshold, Accept, Cancel and Escape.
#include "makeup/MakeupWndw.h"

#include "../app/AlertRecorder.h"
#include "GuiInput.h"
#include "biologyeditor/BiologyWndw.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"
#include "makeup/CalendarWindow.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/HolidayClass.h"
#include "state/MyDateClass.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "support/TestLocale.h"

#include <QAccessible>
#include <QCheckBox>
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
#include <functional>
#include <tuple>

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
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
            c.include = false;
            c.startDate = MakeDate(2025, 3, 3);
            c.endDate = MakeDate(2025, 3, 3);
        }
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.includeRepopulation = false;
        RegimenClass& intended = gPlan.courses[0];
        intended.numFractions = 30;
        intended.RxFrac = 200;
        intended.name = "Intended";
        RegimenClass& delivered = gPlan.courses[1];
        delivered.include = true;
        delivered.numFractions = 10;
        delivered.RxFrac = 200;
        delivered.endDate = MakeDate(2025, 3, 14); // a Friday
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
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
        EXPECT_TRUE(gui::WaitExposed(w));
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
              testlocale::ByLanguage("Mar 17, 2025", "17. März 2025", "17 mars 2025"));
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
            gui::DesktopClick(arrow, Qt::ControlModifier);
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
    EXPECT_FALSE(gPlan.courses[2].include); // Cancel installs nothing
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
    gPlan.courses[0].AcuteIntended = true;
    MakeupWndw* w = Shown();
    EXPECT_TRUE(w->AcuteBtn()->isChecked());
    EXPECT_FALSE(w->IntendedCourseMenu()->isEnabled());
    gui::Click(w->OKBtn());
    gui::Settle();
    const RegimenClass& S = gPlan.courses[2];
    EXPECT_TRUE(S.include);
    EXPECT_EQ(S.numFractions, 20);
    EXPECT_DOUBLE_EQ(S.RxFrac, 200);
    EXPECT_EQ(S.name, "Makeup for Intended");
    EXPECT_EQ(gPlan.courseIndex, 2);
    // The plan was recomputed: the makeup restores the intended 72 Gy.
    EXPECT_NEAR(gPlan.totalAcuteBED, 72, 1e-6);
    EXPECT_FALSE(gAcute);
}

TEST_F(MakeupWindow, NothingToMakeUpDisablesAccept) {
    gPlan.courses[1].numFractions = 31;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    MakeupWndw* w = Shown();
    EXPECT_EQ(w->MakeupBEDText()->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(w->OKBtn()->isEnabled());
    EXPECT_EQ(w->MakeupCourseInfo()->text(), QStringLiteral("Course #3: 1 x 0.0 cGy, Gap=0"));
    w->reject();
}

TEST_F(MakeupWindow, NoFreeSlotSaysWhy) {
    for (int slot = 1; slot < 8; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].include = true;
    }
    gPlan.courses[1].numFractions = 5;
    for (int slot = 2; slot < 8; ++slot) {
        gPlan.courses[static_cast<std::size_t>(slot)].numFractions = 1;
        gPlan.courses[static_cast<std::size_t>(slot)].RxFrac = 10;
    }
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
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
              testlocale::ByLanguage("Mar 19, 2025", "19. März 2025", "19 mars 2025"));
    EXPECT_NE(w->MakeupCourseInfo()->text().indexOf(QStringLiteral("Gap=4")), -1);
    // A start on the last delivered day: light red.
    answer = MakeDate(2025, 3, 14).SecondsFrom1970();
    gui::Click(w->ChooseDateButton());
    gui::Settle();
    EXPECT_EQ(Fill(w->SelectedDateRectangle()), kMakeupDateBeforeColor);
    w->reject();
}

// A reader hears each figure with the caption beside it (and is told the caption labels it),
// and the fraction arrows by the field they step.
TEST_F(MakeupWindow, AReaderHearsEachFigureByItsCaptionAndTheArrowsByTheirField) {
    MakeupWndw* w = Shown();
    const auto name = [](QWidget* control) {
        return QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name);
    };
    const auto labelledBy = [](QWidget* figure) {
        QStringList captions;
        for (const auto& [label, relation] :
             QAccessible::queryAccessibleInterface(figure)->relations(QAccessible::Label)) {
            captions << label->text(QAccessible::Name);
        }
        return captions;
    };
    struct Figure {
        QLabel* figure;
        const char* acute;
        const char* late;
    };
    const Figure figures[] = {
        {w->IntendedBEDText(), "Acute intended BED: 72.00", "Late intended BED:"},
        {w->DeliveredBEDText(), "Acute BED already delivered: 24.00",
         "Late BED already delivered:"},
        {w->MakeupBEDText(), "Acute BED to makeup: 48.00", "Late BED to makeup:"},
    };
    for (const Figure& f : figures) {
        EXPECT_EQ(name(f.figure), QString::fromUtf8(f.acute));
        EXPECT_TRUE(labelledBy(f.figure).contains(QString::fromUtf8(f.acute).section(' ', 0, -2)))
            << f.acute << ": " << labelledBy(f.figure).join(", ").toStdString();
    }
    EXPECT_EQ(name(w->NumFracArrows()->UpButton()),
              QStringLiteral("Step up 5. Fractions in makeup regimen"));
    EXPECT_EQ(name(w->NumFracArrows()->DownButton()),
              QStringLiteral("Step down 5. Fractions in makeup regimen"));
    // The names follow the figures: late reactions, and a step of the fractions.
    gui::Click(w->LateBtn());
    gui::Settle();
    for (const Figure& f : figures) {
        EXPECT_EQ(name(f.figure), QString::fromUtf8(f.late) + QLatin1Char(' ') + f.figure->text());
    }
    w->reject();
}

// The date picker the makeup window opens says of each day whether the intended course is
// treated on it: the clinic's closed day by its name, the weekend.
TEST_F(MakeupWindow, TheDatePickerSaysWhichDaysTheIntendedCourseTreatsOn) {
    MyDateClass closed;
    closed.month = 3;
    closed.day = 19;
    closed.schedule = MyDateClass::kFixedDate;
    closed.enabled = MyDateClass::kClosed;
    closed.name = "Founders Day";
    gHolidays.dateList.push_back(closed);
    MakeupWndw* w = Shown();
    QStringList names;
    EXPECT_TRUE(gui::AnswerModal<CalendarWindow>(
        [&] { gui::Click(w->ChooseDateButton()); },
        [&](CalendarWindow& picker) {
            // 1 March 2025 is a Saturday (button 6): the 17th is button 22.
            for (const int button : {22, 24, 27}) {
                names << QAccessible::queryAccessibleInterface(picker.DateButton(button))
                             ->text(QAccessible::Name);
            }
            gui::Click(picker.CancelButton());
        }));
    EXPECT_EQ(names, QStringList({"Monday 17 March 2025",
                                  "Wednesday 19 March 2025, holiday Founders Day, not a treatment "
                                  "day",
                                  "Saturday 22 March 2025, not a treatment day"}));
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
    gPlan.courses[0].numFractions = 25;
    RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));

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

// The makeup course is evaluated with the intended course's time and tissue parameters, on trial
// and once Accept has installed it, whatever the receiving slot held before.
//
// The plan: slot 1 (index 0) the intended 30 x 200 cGy, Monday to Friday from Monday 6 January
// 2025, left out; slot 2 the delivered part from the same day, included; slot 3 receives the
// makeup and keeps the slot defaults (k 0.1 Gy/day, Tk 28 days, Alpha 0.3, Tpot 5 days) until
// then. Acute alpha/beta 10, late 3, repopulation included, days counted T - 1.
class MakeupBiology : public MakeupWindow {
protected:
    void SetUp() override {
        MakeupWindow::SetUp();
        gTissue.includeRepopulation = true;
        gTissue.useK = true;
        for (int slot = 0; slot < 8; ++slot) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
            c.Init(slot, CourseStart::OfProgram(slot, gPrefs));
            c.autoStart = false;
            c.EBRTLockedField = LockedField::Fractions;
            c.startDate = MakeDate(2025, 1, 6);
        }
        gPlan.courses[0].name = "Intended";
    }
    static RegimenClass& C(int slot) { return gPlan.courses[static_cast<std::size_t>(slot)]; }
    // The head and neck biology on the intended course and on the delivered one.
    static void HeadAndNeck(RegimenClass& c) {
        c.biology.k = 0.9;
        c.biology.Tk = 21;
    }
    static void Planned(int slot, int fractions, DateTime start, bool include) {
        RegimenClass& c = C(slot);
        c.numFractions = fractions;
        c.RxFrac = 200;
        c.startDate = start;
        c.include = include;
    }
    // Opens the window on the plan, with the makeup starting on `start`.
    MakeupWndw* ShownFrom(DateTime start) {
        RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        MakeupWndw::SetDateChooser([start](double, QWidget*) { return start.SecondsFrom1970(); });
        MakeupWndw* w = Shown();
        gui::Click(w->ChooseDateButton());
        gui::Settle();
        return w;
    }
};

// The two cases of a head and neck course with k 0.9 Gy/day after Tk 21 days on the intended and
// the delivered course. Intended: 30 fractions, 6 January to 14 February, 40 days, T - 1 = 39:
// 30 x 2 x 1.2 - 0.9 x (39 - 21) = 72 - 16.2 = 55.80 Gy.
//
// 20 given (6-31 January, T = 25: 48 - 0.9 x 4 = 44.40), a week lost, the last 10 from Monday
// 10 February to 21 February (T = 11). Gap: 10 February - 1 February = 9 days. The makeup's share
// of the repopulation is the 21 days from 31 January to 21 February at 0.9: 18.90. So
// 10 d (1 + d/10) = 55.80 - 44.40 + 18.90 = 30.30: d^2 + 10 d - 30.3 = 0,
// d = (-10 + sqrt(221.2)) / 2 = 2.43640 Gy. (At the slot's own 0.1 after Tk 28 the share was
// 18 x 0.1 = 1.8 and the dose 118.06 cGy.)
//
// 5 given (6-10 January, T = 4: 12.00, before the kick-off), the other 25 from Monday 13 January
// to 14 February (T = 32), nothing missed. Gap: 13 - 11 January = 2 days. Share: 27 January to
// 14 February, 18 days at 0.9 = 16.20. So 25 d (1 + d/10) = 55.80 - 12 + 16.2 = 60: 2.4 a
// fraction, d = 2 Gy, the intended 200 cGy. (At the slot's own rate 155.44 cGy.)
TEST_F(MakeupBiology, TheMakeupTakesTheIntendedCoursesBiology) {
    struct Case {
        int delivered;
        DateTime start;
        const char* deliveredBED;
        const char* toMakeUp;
        const char* proposal;
        double dose; // cGy
    };
    const Case cases[] = {
        {20, MakeDate(2025, 2, 10), "44.40", "11.40",
         "Course #3: 10 x 243.6 cGy, Gap=9, Repop.=18.90 Gy(10.0)", 243.640},
        {5, MakeDate(2025, 1, 13), "12.00", "43.80",
         "Course #3: 25 x 200.0 cGy, Gap=2, Repop.=16.20 Gy(10.0)", 200.000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delivered);
        SetUp();
        HeadAndNeck(C(0));
        HeadAndNeck(C(1));
        Planned(0, 30, MakeDate(2025, 1, 6), false);
        Planned(1, c.delivered, MakeDate(2025, 1, 6), true);
        MakeupWndw* w = ShownFrom(c.start);
        EXPECT_EQ(w->IntendedBEDText()->text(), QStringLiteral("55.80"));
        EXPECT_EQ(w->DeliveredBEDText()->text(), QString::fromLatin1(c.deliveredBED));
        EXPECT_EQ(w->MakeupBEDText()->text(), QString::fromLatin1(c.toMakeUp));
        EXPECT_EQ(w->MakeupCourseInfo()->text(), QString::fromLatin1(c.proposal));
        EXPECT_NEAR(w->Result().course.RxFrac, c.dose, 0.005);
        // The window says what the makeup is evaluated with.
        EXPECT_EQ(w->MakeupBiologyInfo()->text(),
                  QStringLiteral("Repopulation k=0.90 Gy/day after Tk=21.0 days, time T - 1\n"
                                 "Late repair off, RBE=1.00"));
        if (const QString folder = qEnvironmentVariable("VELQUIN_SCREENSHOT_DIR");
            !folder.isEmpty()) {
            EXPECT_TRUE(w->grab().save(folder + QStringLiteral("/makeup-biology-") +
                                       QString::number(c.delivered) + QStringLiteral(".png")));
        }
        gui::Click(w->OKBtn());
        gui::Settle();
        const RegimenClass& S = C(2);
        EXPECT_TRUE(S.include);
        EXPECT_DOUBLE_EQ(S.biology.k, 0.9);
        EXPECT_DOUBLE_EQ(S.biology.Tk, 21);
        EXPECT_NEAR(S.RxFrac, c.dose, 0.005);
        // The plan's own evaluation gives back the intended 55.80.
        EXPECT_NEAR(gPlan.totalAcuteBED, 72 - 0.9 * 18, 1e-6);
        TearDown();
    }
}

// The round trip through Accept holds, at the dose the intended biology needs, whatever the
// receiving slot's parameters were. Dates of the first case above: 20 given 6-31 January, the
// makeup of 10 from 10 to 21 February (gap 9). Late rows: late repair 1 a year on the intended
// and the delivered course; late alpha/beta 3, intended 30 x 2 x (1 + 2/3) = 100.00 Gy.
TEST_F(MakeupBiology, RoundTripWhenTheReceivingSlotDiffers) {
    struct Case {
        const char* name;
        bool acute;
        bool useK;
        std::function<void(RegimenClass&)> intended; // also the delivered course's
        std::function<void(RegimenClass&)> receiving;
        bool laterCourse; // an included 1 x 200 cGy in slot 8 on Monday 24 March
        double total;     // the intended BED, Gy
        double dose;      // the makeup's dose per fraction, cGy
    };
    const auto none = [](RegimenClass&) {};
    const auto lateRepair = [](RegimenClass& c) {
        c.biology.useLateRepair = true;
        c.biology.LateRepair = 1;
    };
    const Case cases[] = {
        // 243.64 cGy as worked out above; the slot's defaults differ in k and Tk.
        {"k and Tk", true, true, HeadAndNeck, none, false, 55.80, 243.640},
        // A faster rate, an earlier kick-off and whole days on the slot change nothing.
        {"k, Tk and T - 1", true, true, HeadAndNeck,
         [](RegimenClass& c) {
             c.biology.k = 1.5;
             c.biology.Tk = 7;
             c.biology.useTminus1 = false;
         },
         false, 55.80, 243.640},
        // Rate from Alpha and Tpot: 0.693 / (0.3 x 2.31) = 1 Gy/day after Tk 21. Intended
        // 72 - 18 = 54.00; given 48 - 4 = 44.00; the makeup's share 21 x 1 = 21:
        // 10 d (1 + d/10) = 54 - 44 + 21 = 31, d = (-10 + sqrt(224)) / 2 = 2.48331 Gy. The slot's
        // Tpot 5 (0.462 Gy/day) after Tk 28 is not used.
        {"Alpha and Tpot", true, false,
         [](RegimenClass& c) {
             c.biology.Tpot = 2.31;
             c.biology.Tk = 21;
         },
         none, false, 54.00, 248.331},
        // Late, the makeup last: before it the given 20 x 2 x 5/3 = 66.667 Gy, which recovers
        // 9 / 365.25 = 0.024641 over the gap once the makeup follows: 65.024. The makeup gives
        // 100 - 65.024 = 34.976: d^2 + 3 d - 10.4928 = 0, d = 2.06970 Gy.
        {"late repair, makeup last", false, true, lateRepair, none, false, 100.00, 206.970},
        // Late with a course after the makeup, 30 days after its end (22 February to 24 March):
        // the makeup keeps 1 - 30 / 365.25 = 0.917864 of its late BED by the intended course's
        // repair, not all of it by the slot's (off). 100 - 65.024 - 3.333 (the later course) =
        // 31.643 = 0.917864 L: L = 34.474 = 10 d (1 + d/3), d = 2.04856 Gy.
        {"late repair, a course after", false, true, lateRepair,
         [](RegimenClass& c) { c.biology.useLateRepair = false; }, true, 100.00, 204.856},
        // A particle course at RBE 1.1, BED = n d (RBE + d / (a/b)), the slot at RBE 1:
        // intended 60 x 1.3 - 16.2 = 61.80; given 40 x 1.3 - 3.6 = 48.40; the makeup's share of
        // the repopulation 18.90 as above, so 10 d (1.1 + d/10) = 61.80 - 48.40 + 18.90 = 32.30:
        // d^2 + 11 d - 32.3 = 0, d = (-11 + sqrt(250.2)) / 2 = 2.40886 Gy.
        {"RBE", true, true,
         [](RegimenClass& c) {
             HeadAndNeck(c);
             c.RBE = 1.1;
         },
         [](RegimenClass& c) { c.RBE = 1; }, false, 61.80, 240.886},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        gTissue.useK = c.useK;
        gAcute = c.acute;
        c.intended(C(0));
        c.intended(C(1));
        c.receiving(C(2));
        Planned(0, 30, MakeDate(2025, 1, 6), false);
        Planned(1, 20, MakeDate(2025, 1, 6), true);
        if (c.laterCourse) {
            Planned(7, 1, MakeDate(2025, 3, 24), true);
        }
        MakeupWndw* w = ShownFrom(MakeDate(2025, 2, 10));
        EXPECT_EQ(w->Choices().makeupAcute, c.acute);
        ASSERT_EQ(w->Choices().makeupCourseNum, 2);
        if (w->NumFractions()->text() != QStringLiteral("10")) {
            gui::TypeInto(w->NumFractions(), QStringLiteral("10"));
            gui::Settle();
        }
        EXPECT_NEAR(w->Result().course.RxFrac, c.dose, 0.005);
        gui::Click(w->OKBtn());
        gui::Settle();
        const RegimenClass& S = C(2);
        const RegimenClass& I = C(0);
        EXPECT_NEAR(S.RxFrac, c.dose, 0.005);
        for (const auto& [field, got, want] :
             {std::tuple{"k", S.biology.k, I.biology.k},
              std::tuple{"Tk", S.biology.Tk, I.biology.Tk},
              std::tuple{"Alpha", S.biology.Alpha, I.biology.Alpha},
              std::tuple{"Tpot", S.biology.Tpot, I.biology.Tpot},
              std::tuple{"LateRepair", S.biology.LateRepair, I.biology.LateRepair},
              std::tuple{"RBE", S.RBE, I.RBE}}) {
            EXPECT_DOUBLE_EQ(got, want) << field;
        }
        EXPECT_EQ(S.biology.useTminus1, I.biology.useTminus1);
        EXPECT_EQ(S.biology.useLateRepair, I.biology.useLateRepair);
        EXPECT_NEAR(c.acute ? gPlan.totalAcuteBED : gPlan.totalLateBED, c.total, 0.0005);
        EXPECT_NEAR(c.acute ? gPlan.totalAcuteBED : gPlan.totalLateBED,
                    c.acute ? I.AcuteBED : I.LateBED, 1e-6);
        TearDown();
    }
}

// An LDR course of three implants of 20 h, 7 days apart, at 50 cGy/h (10 Gy an implant), repair
// half-time 1.5 h, k 0.9 Gy/day from the first day (Tk 0), T - 1; one implant given on Monday 6
// January, the makeup of the other two from Monday 10 February into a slot that held no days
// between implants. An implant of D Gy in 20 h: mu = 0.693 / 1.5 = 0.462 /h, mu T = 9.24,
// g = 1 - (1 - e^-9.24) / 9.24 = 0.891785, BED = D (1 + 2 (D / 20) / (mu a/b) g)
// = D + 0.0193027 D^2; 10 Gy: 11.93027 Gy.
// Intended: 3 x 20 / 24 + 2 x 7 = 16.5, 17 days, T - 1 = 16: 3 x 11.93027 - 0.9 x 16 = 21.39081.
// Given: one day, T - 1 = 0: 11.93027. The makeup: 2 x 20 / 24 + 7 = 8.67, 9 days, T - 1 = 8,
// after a gap of 10 February - 7 January = 34 days, the repopulation under way: 0.9 x (8 + 34 + 1)
// = 38.70. So 2 (D + 0.0193027 D^2) = 21.39081 - 11.93027 + 38.70 = 48.16054:
// D = (-1 + sqrt(1 + 4 x 0.0193027 x 24.08027)) / (2 x 0.0193027) = 17.8973 Gy. With the slot's
// days between implants the makeup would count 2 days, not 9.
TEST_F(MakeupBiology, AnLDRMakeupTakesTheIntendedDaysBetweenImplants) {
    const auto implants = [](RegimenClass& c, int count) {
        c.type = CourseType::LDR;
        c.isotope = IsotopeCode::Ir192;
        c.numFractions = count;
        c.time = 20;
        c.RxFrac = 1000;
        c.doseRate = 50;
        c.Tgap = 7;
        c.biology.Thalf = 1.5;
        c.biology.k = 0.9;
        c.biology.Tk = 0;
        c.biology.useTminus1 = true;
    };
    implants(C(0), 3);
    implants(C(1), 1);
    C(1).include = true;
    C(2).Tgap = 0;
    MakeupWndw* w = ShownFrom(MakeDate(2025, 2, 10));
    ASSERT_EQ(w->Choices().makeupCourseNum, 2);
    EXPECT_EQ(w->IntendedBEDText()->text(), QStringLiteral("21.39"));
    EXPECT_EQ(w->DeliveredBEDText()->text(), QStringLiteral("11.93"));
    EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("2"));
    EXPECT_NEAR(w->Result().course.RxFrac, 1789.73, 0.01);

    gui::Click(w->OKBtn());
    gui::Settle();
    const RegimenClass& S = C(2);
    EXPECT_TRUE(S.include);
    EXPECT_EQ(S.Tgap, 7);
    EXPECT_EQ(S.numDays, 9);
    EXPECT_NEAR(S.RxFrac, 1789.73, 0.01);
    EXPECT_NEAR(gPlan.totalAcuteBED, 21.39081, 1e-5);
}

// The late makeup's figures add up on the window: late repair 1 a year; intended 30 x 200 cGy
// from Monday 4 January 2027 (late 100.00 Gy at alpha/beta 3); given 10 x 200 cGy, 4-15 January
// (33.33 Gy); the makeup from Tuesday 16 February: gap 16 February - 16 January = 31 days. To
// make up 66.67; once the makeup follows, the given course recovers 33.333 x 31 / 365.25 = 2.83,
// so 20 fractions give 66.67 + 2.83 = 69.50: d^2 + 3 d - 10.4244 = 0, d = 2.06011 Gy, 206.0 cGy
// (20 x 2.06 x (1 + 2.06/3) = 69.50). The line shows that 2.83 beside the gap.
TEST_F(MakeupBiology, LateMakeupShowsTheRecoveryItMakesUp) {
    gAcute = false;
    for (int slot : {0, 1, 2}) {
        C(slot).biology.useLateRepair = true;
        C(slot).biology.LateRepair = 1;
    }
    Planned(0, 30, MakeDate(2027, 1, 4), false);
    Planned(1, 10, MakeDate(2027, 1, 4), true);
    MakeupWndw* w = ShownFrom(MakeDate(2027, 2, 16));
    EXPECT_TRUE(w->LateBtn()->isChecked());
    EXPECT_EQ(w->IntendedBEDText()->text(), QStringLiteral("100.00"));
    EXPECT_EQ(w->DeliveredBEDText()->text(), QStringLiteral("33.33"));
    EXPECT_EQ(w->MakeupBEDLabel()->text(), QStringLiteral("Late BED to makeup:"));
    EXPECT_EQ(w->MakeupBEDText()->text(), QStringLiteral("66.67"));
    EXPECT_EQ(w->MakeupCourseInfo()->text(),
              QStringLiteral("Course #3: 20 x 206.0 cGy, Gap=31, Repair=2.83 Gy(3.0)"));
    EXPECT_NEAR(w->Result().recoveredBED, 100.0 / 3 * 31 / 365.25, 1e-6);
    gui::Click(w->OKBtn());
    gui::Settle();
    EXPECT_NEAR(gPlan.totalLateBED, 100, 1e-6);
}

// Late repair set on the intended course alone and spread with "Copy to All Courses" reaches
// the given course too, so the late makeup of the case above shows the same 2.83 Gy recovered
// (once Repair=0.00, the given course recovering nothing) and the message says it was copied.
TEST_F(MakeupBiology, LateRepairCopiedToAllCoursesReachesTheLateMakeup) {
    gui::Alerts alerts;
    gAcute = false;
    Planned(0, 30, MakeDate(2027, 1, 4), false);
    Planned(1, 10, MakeDate(2027, 1, 4), true);
    gPlan.courseIndex = 0;
    gBiologyCourse = &C(0);
    BiologyWndw* editor = BiologyWndw::Instance();
    editor->show();
    ASSERT_TRUE(gui::WaitExposed(editor));
    QLineEdit* repair = editor->Control<QLineEdit>("LQLateRepairField");
    repair->setFocus();
    repair->selectAll();
    gui::Type(repair, QStringLiteral("1"));
    gui::Click(editor->Control<QCheckBox>("LQUseLateRepairCheckBox"));
    gui::Click(editor->Control<QPushButton>("CopyToAllBtn"));
    gui::Click(editor->Control<QPushButton>("PushButton1"));
    gui::Settle();
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_NE(alerts.messages[0].find("Late repair with its Enable box"), std::string::npos)
        << alerts.messages[0];
    for (int slot : {1, 2}) {
        EXPECT_TRUE(C(slot).biology.useLateRepair) << slot;
        EXPECT_EQ(C(slot).biology.LateRepair, 1) << slot;
    }
    MakeupWndw* w = ShownFrom(MakeDate(2027, 2, 16));
    EXPECT_EQ(w->MakeupCourseInfo()->text(),
              QStringLiteral("Course #3: 20 x 206.0 cGy, Gap=31, Repair=2.83 Gy(3.0)"));
}

// The proposed start is the first day the makeup's own week treats: the makeup is laid on the
// intended course's weekdays and days per week, so its start is found on them too, under the
// clinic's holidays and the plan's skip days, while the receiving slot (course 3) keeps its
// Monday to Friday defaults. Delivered: 8 x 200 cGy Monday to Thursday from Mon 4 January 2027,
// 4-7 and 11-14 January, ending Thu 14 January; Fri 15 January is the receiving slot's next day.
TEST_F(MakeupBiology, TheProposedStartIsTheFirstDayOfTheMakeupsOwnWeek) {
    struct Case {
        const char* what;
        std::function<void(RegimenClass&)> week; // of the intended course
        std::function<void()> calendar;
        DateTime start;
        const char* c; // the start as the window writes it, in English, German and French
        const char* de;
        const char* fr;
    };
    const auto mondayToThursday = [](RegimenClass& c) {
        c.SetDayEnabled(5, false, gPrefs.dayEnabled);
    };
    const auto nothing = [] {};
    const Case cases[] = {
        // Friday unticked: Mon 18 January, not Fri 15.
        {"Monday to Thursday", mondayToThursday, nothing, MakeDate(2027, 1, 18), "Jan 18, 2027",
         "18. Jan. 2027", "18 janv. 2027"},
        // A skip day on Mon 18 January: Tue 19.
        {"Monday to Thursday, a skip day", mondayToThursday,
         [] { SetUserHoliday(2027, 1, 18, true); }, MakeDate(2027, 1, 19), "Jan 19, 2027",
         "19. Jan. 2027", "19 janv. 2027"},
        // The clinic closed on the third Monday of January, 18 January 2027: Tue 19.
        {"Monday to Thursday, a holiday", mondayToThursday,
         [] {
             MyDateClass closed;
             closed.month = 1;
             closed.day = 3;
             closed.schedule = 2; // Monday
             closed.enabled = MyDateClass::kClosed;
             closed.name = "closed";
             gHolidays.dateList.push_back(closed);
         },
         MakeDate(2027, 1, 19), "Jan 19, 2027", "19. Jan. 2027", "19 janv. 2027"},
        // Monday to Friday, 3 days a week: from a Thursday the pattern jumps 4 days, to Mon 18.
        {"3 days a week", [](RegimenClass& c) { c.TxDaysPerWk = 3; }, nothing,
         MakeDate(2027, 1, 18), "Jan 18, 2027", "18. Jan. 2027", "18 janv. 2027"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        ClearPlanHolidays();
        gHolidays.Init();
        HeadAndNeck(C(0));
        HeadAndNeck(C(1));
        Planned(0, 24, MakeDate(2027, 1, 4), false);
        Planned(1, 8, MakeDate(2027, 1, 4), true);
        c.week(C(0));
        mondayToThursday(C(1));
        c.calendar();
        RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
        ASSERT_EQ(C(1).endDate.SecondsFrom1970(), MakeDate(2027, 1, 14).SecondsFrom1970());
        ASSERT_TRUE(C(2).dayEnabled[5]) << "the receiving slot keeps its Friday";
        MakeupWndw* w = Shown();
        EXPECT_EQ(w->Choices().selectedDate, c.start.SecondsFrom1970());
        EXPECT_EQ(w->SelectedDateLabel()->text(), testlocale::ByLanguage(c.c, c.de, c.fr));
        EXPECT_EQ(w->NumFractions()->text(), QStringLiteral("16"));
        w->reject();
        TearDown();
    }
}

// The Monday to Thursday case through Accept. Intended 24 fractions Monday to Thursday from
// Mon 4 January 2027 end Thu 11 February: 39 days, T - 1 = 38, 24 x 2 x 1.2 - 0.9 x (38 - 21) =
// 57.60 - 15.30 = 42.30 Gy. Given 8 (4-14 January, T - 1 = 10, before the kick-off): 19.20.
// The makeup of 16 from the proposed Mon 18 January, Monday to Thursday (18-21, 25-28 January,
// 1-4, 8-11 February), ends on the intended course's last day, Thu 11 February; its gap is
// 18 - 15 January = 3 days and its share of the repopulation the 17 days from the kick-off,
// 4 + 21 = 25 January, to 11 February: 15.30. So 16 d (1 + d/10) = 42.30 - 19.20 + 15.30 =
// 38.40: 2.4 a fraction, d = 2 Gy, 200 cGy.
TEST_F(MakeupBiology, AMondayToThursdayMakeupFromItsProposedStartRestoresTheIntendedBED) {
    HeadAndNeck(C(0));
    HeadAndNeck(C(1));
    Planned(0, 24, MakeDate(2027, 1, 4), false);
    Planned(1, 8, MakeDate(2027, 1, 4), true);
    C(0).SetDayEnabled(5, false, gPrefs.dayEnabled);
    C(1).SetDayEnabled(5, false, gPrefs.dayEnabled);
    RecalculatePlan(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    MakeupWndw* w = Shown();
    EXPECT_EQ(w->IntendedBEDText()->text(), QStringLiteral("42.30"));
    EXPECT_EQ(w->DeliveredBEDText()->text(), QStringLiteral("19.20"));
    EXPECT_EQ(w->MakeupCourseInfo()->text(),
              QStringLiteral("Course #3: 16 x 200.0 cGy, Gap=3, Repop.=15.30 Gy(10.0)"));
    gui::Click(w->OKBtn());
    gui::Settle();
    const RegimenClass& S = C(2);
    EXPECT_EQ(S.startDate.SecondsFrom1970(), MakeDate(2027, 1, 18).SecondsFrom1970());
    EXPECT_FALSE(S.dayEnabled[5]);
    EXPECT_EQ(S.fractionDate[16], MakeDate(2027, 2, 11).SecondsFrom1970());
    EXPECT_NEAR(S.RxFrac, 200, 0.005);
    EXPECT_NEAR(gPlan.totalAcuteBED, 57.6 - 0.9 * 17, 1e-6);
}

} // namespace
