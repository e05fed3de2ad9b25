// Every clinical quantity from every window that edits it: a value typed into that window's field
// on the real widgets reaches the same stored value and the same plan results, whichever window
// it came from. The windows are those the quantity's declaration names, so a window that starts
// editing a quantity joins the table.
#include "RecalcTestSupport.h"

#include "biologyeditor/BiologyWndw.h"
#include "engine/ClinicalQuantities.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotWndw.h"
#include "kit/UpDownArrows.h"
#include "state/ToleranceClass.h"
#include "support/ToleranceEntries.h"
#include "tolerance/ToleranceWndw.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <string>

namespace {

const char* WindowName(EditingWindow window) {
    switch (window) {
    case EditingWindow::Plan:
        return "plan window";
    case EditingWindow::PlotSettings:
        return "Plot Settings";
    case EditingWindow::Tolerance:
        return "tolerance window";
    case EditingWindow::ParameterEditor:
        return "parameter editor";
    case EditingWindow::ESC:
        return "ESC window";
    }
    return "?";
}

// Course 1: 4500 cGy in 25 fractions of 180 cGy, external beam, the active course. Course 2:
// SBRT 3 x 10 Gy. Both included; the late tissue shown, alpha/beta 3, under LQ-L with a fixed
// DT of 6 Gy and gamma/alpha by the tangent (DTk 1). The tolerance table holds one entry of the
// same tissue whose TD5/5 of one third is 4500 cGy, chosen: its tolerance course is course 1.
class QuantityRoutesTest : public RecalcWindowTest {
protected:
    void SetUp() override {
        // InitGlobals leaves the active course of an earlier test; the window opens on course 1.
        gPlan.courseIndex = 0;
        RecalcWindowTest::SetUp();
        PlotWndw::InstallFactory();
        ToleranceWndw::InstallFactory();
        ESCWndw::InstallFactory();
        gToleranceItems = {ToleranceEntry("Lung", 3, 6, {0.02, 0.03, 0.04, 0},
                                          {4500, 3000, 1750, 0}, {6500, 4000, 2450, 0})};
        gToleranceIndex = 0;
        gToleranceColumn = 5;
        gToleranceDpF = 180;
        RegimenClass& first = Course(0);
        first.numFractions = 25;
        first.RxFrac = 180;
        first.totalDose = 4500;
        RegimenClass& second = Course(1);
        second.type = CourseType::SBRT;
        second.numFractions = 3;
        second.RxFrac = 1000;
        second.totalDose = 3000;
        second.include = true;
        gAcute = false;
        gTissue.late.bedModel = 1;
        gTissue.late.autoDT = false;
        gTissue.late.DT = 6;
        gTissue.late.autoGammaAlpha = true;
        window_->show();
        Refresh();
    }
    // The fixture again, for the next row of a table.
    void Fresh() {
        TearDown();
        SetUp();
    }

    // In window, act on its field named field (and the window itself), then close the window
    // the way that keeps the edit: OK in the dialogs.
    void InWindow(EditingWindow window, const char* field,
                  const std::function<void(QLineEdit&, QWidget&)>& act) {
        gui::Dialogs dialogs;
        dialogs.buttons = {DialogButton::Action, DialogButton::Action}; // Replace
        const auto onField = [&](QWidget& root) {
            auto* edit = gui::Find<QLineEdit>(QString::fromLatin1(field), &root);
            ASSERT_NE(edit, nullptr) << field;
            act(*edit, root);
            gui::Settle();
        };
        const auto ok = [](QWidget& root, const char* name) {
            gui::Click(gui::Find<QPushButton>(QString::fromLatin1(name), &root));
        };
        switch (window) {
        case EditingWindow::Plan:
            onField(*window_);
            break;
        case EditingWindow::PlotSettings: {
            PlotWndw* plot = PlotWndw::Instance();
            plot->show();
            gui::Settle();
            EXPECT_TRUE(gui::AnswerModal<PlotSettingsWndw>(
                [&] { gui::Click(plot->Control<QPushButton>("SettingsBtn")); },
                [&](PlotSettingsWndw& d) {
                    onField(d);
                    ok(d, "OKButton");
                }));
            break;
        }
        case EditingWindow::Tolerance:
            EXPECT_TRUE(gui::AnswerModal<ToleranceWndw>(
                [&] {
                    gui::Click(gui::Find<QToolButton>(QStringLiteral("ToleranceBtn"), window_));
                },
                [&](ToleranceWndw& w) {
                    onField(w);
                    ok(w, "OKButton");
                }));
            break;
        case EditingWindow::ParameterEditor:
            EXPECT_TRUE(gui::AnswerModal<BiologyWndw>(
                [&] {
                    gui::Click(gui::Find<QPushButton>(QStringLiteral("StdBiologyBtn"), window_));
                },
                [&](BiologyWndw& e) {
                    onField(e);
                    ok(e, "PushButton1");
                }));
            break;
        case EditingWindow::ESC: {
            ESCWndw* esc = ESCWndw::Instance();
            ShowWindow(esc);
            gui::Settle();
            onField(*esc);
            break;
        }
        }
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gui::Settle();
    }

    void TypeIn(EditingWindow window, const char* field, const QString& text) {
        InWindow(window, field, [&](QLineEdit& edit, QWidget&) { gui::TypeInto(&edit, text); });
    }

    // The stored value of quantity that window edits: the late tissue's, the active course's,
    // or the equivalent single course's for its own window.
    static double Stored(Quantity quantity, EditingWindow window) {
        if (Declared(quantity).holder == QuantityHolder::Tissue) {
            return *TissueStore(gTissue, quantity, false);
        }
        return CourseValue(quantity, window == EditingWindow::ESC ? gESCCourse : gPlan.courses[0]);
    }
};

struct Typed {
    Quantity quantity;
    const char* text;
    double stored;
    // The late BED of course 1 and course 2 after the edit, Gy; the tolerance window makes
    // course 1 its tolerance course, which holds the same doses.
    double late1;
    double late2;
    // What the case needs besides the fixture, in the window it is typed in.
    std::function<void(EditingWindow)> before;
};

// The course that window edits made a temporary implant, which shows the dose rate and time
// fields. Course 1: one Ir-192 implant (RBE 1) of 3000 cGy at 50 cGy/hr for 60 hours, the dose
// per fraction locked; the equivalent single course keeps its numbers.
void MakeAnImplant(EditingWindow window) {
    if (window == EditingWindow::ESC) {
        gESCCourse.type = CourseType::LDR;
        gESCCourse.isotope = IsotopeCode::Ir192;
        return;
    }
    RegimenClass& first = gPlan.courses[0];
    first.type = CourseType::LDR;
    first.isotope = IsotopeCode::Ir192;
    first.RBE = 1;
    first.numFractions = 1;
    first.RxFrac = 3000;
    first.totalDose = 3000;
    first.doseRate = 50;
    first.time = 60;
    first.LDRLockedField = LockedField::DosePerFraction;
}

// The lock and modality under which course 1 or the equivalent single course takes quantity in
// window: the total dose free of its lock, the dose rate and time of an implant.
void OpenTheFieldOf(Quantity quantity, EditingWindow window) {
    if (quantity == Quantity::TotalDose) {
        gPlan.courses[0].EBRTLockedField = LockedField::Fractions;
    } else if (quantity == Quantity::DoseRate || quantity == Quantity::Time) {
        MakeAnImplant(window);
    }
}

// The repair factor of a continuous exposure of x = mu * T: (2/x) (1 - (1 - e^-x)/x).
double RepairOver(double x) {
    return (2 / x) * (1 - (1 - std::exp(-x)) / x);
}

// Late BED without an edit, alpha/beta 3: course 1 45 * (1 + 1.8/3) = 72; course 2 under LQ-L,
// g/a = 1 + 2 * 6/3 = 5: 3 * (6 * (1 + 6/3) + 5 * (10 - 6)) = 114.
TEST_F(QuantityRoutesTest, EachQuantityTypedInEachWindowThatEditsItGivesTheSamePlan) {
    ASSERT_NEAR(Course(0).LateBED, 72, 1e-9);
    ASSERT_NEAR(Course(1).LateBED, 114, 1e-9);
    const Typed cases[] = {
        // a/b 4: 45 * (1 + 1.8/4) = 65.25; g/a = 1 + 12/4 = 4, 3 * (6 * 2.5 + 4 * 4) = 93.
        {Quantity::AlphaBeta, "4", 4, 65.25, 93, {}},
        // DT 5: g/a = 1 + 10/3, 3 * (5 * (1 + 5/3) + (13/3) * 5) = 3 * 35 = 105.
        {Quantity::TransitionDose, "5", 5, 72, 105, {}},
        // DTk 2: g/a = 2 * 5 = 10, 3 * (18 + 10 * 4) = 174.
        {Quantity::DTk, "2", 2, 72, 174, {}},
        // A fixed g/a of 4: 3 * (18 + 4 * 4) = 102.
        {Quantity::GammaAlpha, "4", 4, 72, 102,
         [](EditingWindow) { gTissue.late.autoGammaAlpha = false; }},
        // RBE 1.1 on course 1: 45 * (1.1 + 1.8/3) = 76.5.
        {Quantity::RBE, "1.1", 1.1, 76.5, 114, {}},
        // Without repopulation these leave the BED as it was.
        {Quantity::Alpha, "0.35", 0.35, 72, 114, {}},
        {Quantity::Tpot, "6", 6, 72, 114, {}},
        {Quantity::Thalf, "2", 2, 72, 114, {}},
        {Quantity::K, "0.2", 0.2, 72, 114, {}},
        {Quantity::Tk, "21", 21, 72, 114, {}},
        {Quantity::Tgap, "7", 7, 72, 114, {}},
        {Quantity::LateRepair, "0.5", 0.5, 72, 114, {}},
        {Quantity::TDFdPower, "1.5", 1.5, 72, 114, {}},
        {Quantity::TDFTNPower, "-0.2", -0.2, 72, 114, {}},
        // With the number of fractions locked, 5400 cGy is 25 x 216: 54 * (1 + 2.16/3) = 92.88.
        {Quantity::TotalDose, "5400", 5400, 92.88, 114,
         [](EditingWindow) { gPlan.courses[0].EBRTLockedField = LockedField::Fractions; }},
        // The total dose locked: 4500 / 30 = 150 cGy, 45 * (1 + 1.5/3) = 67.5.
        {Quantity::Fractions, "30", 30, 67.5, 114, {}},
        // 4500 / 225 = 20 fractions: 45 * (1 + 2.25/3) = 78.75.
        {Quantity::DosePerFraction, "225", 225, 78.75, 114, {}},
        // The implant's 3000 cGy at 60 cGy/hr take 50 hours; mu = 0.693 / 1.5 = 0.462 per hour:
        // 30 * (1 + g(23.1) * 30/3), g(23.1) = 0.0828320.
        {Quantity::DoseRate, "60", 60, 30 * (1 + 10 * RepairOver(0.462 * 50)), 114, MakeAnImplant},
        // In 40 hours, 30 * (1 + g(18.48) * 30/3), g(18.48) = 0.1023688.
        {Quantity::Time, "40", 40, 30 * (1 + 10 * RepairOver(0.462 * 40)), 114, MakeAnImplant},
        // Prescribed at the 90 % isodose, 180 cGy is 200 cGy at 100 %: 50 * (1 + 2/3) = 83.333.
        {Quantity::RxIsodose, "90", 90, 50.0 * (1 + 2.0 / 3), 114, {}},
        // Evaluated at 110 %: 25 x 198 cGy, 49.5 * (1 + 1.98/3) = 82.17.
        {Quantity::TxIsodose, "110", 110, 82.17, 114, {}},
    };
    std::size_t covered = 0;
    for (const Typed& c : cases) {
        const QuantityDeclaration& declared = Declared(c.quantity);
        for (const QuantityView& view : declared.views) {
            SCOPED_TRACE(std::string(declared.name) + " in the " + WindowName(view.window));
            Fresh();
            if (c.before) {
                c.before(view.window);
                Refresh();
            }
            TypeIn(view.window, view.field, QString::fromLatin1(c.text));
            EXPECT_DOUBLE_EQ(Stored(c.quantity, view.window), c.stored);
            if (view.window == EditingWindow::ESC) {
                // The equivalent single course is no course of the plan.
                EXPECT_NEAR(Course(0).LateBED, 72, 1e-9);
            } else {
                EXPECT_NEAR(Course(0).LateBED, c.late1, 1e-9);
                EXPECT_NEAR(Course(1).LateBED, c.late2, 1e-9);
                EXPECT_NEAR(gPlan.totalLateBED, c.late1 + c.late2, 1e-9);
                EXPECT_EQ(TotalsCell(11), QString::number(c.late1 + c.late2, 'f', 2));
            }
        }
        ++covered;
    }
    // Every declared quantity is in the table.
    EXPECT_EQ(covered, kQuantityCount);
}

// What a quantity refuses, pasted into any window that edits it, is stored nowhere: an alpha/beta
// or DT of 0 or above 30, a DTk or alpha of 0. The plan keeps its values and results.
TEST_F(QuantityRoutesTest, WhatAQuantityRefusesNoWindowStores) {
    struct Refused {
        Quantity quantity;
        const char* text;
    } const cases[] = {
        {Quantity::AlphaBeta, "0"},
        {Quantity::AlphaBeta, "31"},
        {Quantity::TransitionDose, "0"},
        {Quantity::TransitionDose, "45"},
        {Quantity::DTk, "0"},
        {Quantity::Alpha, "0"},
    };
    for (const Refused& c : cases) {
        const QuantityDeclaration& declared = Declared(c.quantity);
        for (const QuantityView& view : declared.views) {
            SCOPED_TRACE(std::string(declared.name) + " " + c.text + " in the " +
                         WindowName(view.window));
            Fresh();
            const double before = Stored(c.quantity, view.window);
            // Pasted whole: typed key by key, "45" would pass through a DT of 4.
            InWindow(view.window, view.field, [&](QLineEdit& edit, QWidget&) {
                gui::Click(&edit);
                gui::KeyClick(&edit, Qt::Key_A, Qt::ControlModifier);
                gui::Paste(&edit, QString::fromLatin1(c.text));
            });
            EXPECT_DOUBLE_EQ(Stored(c.quantity, view.window), before);
            EXPECT_NEAR(Course(0).LateBED, 72, 1e-9);
            EXPECT_NEAR(Course(1).LateBED, 114, 1e-9);
        }
    }
}

// The prescription within each window's bounds: its typed limit taken, a paste beyond it refused
// with a beep (the field shows what it showed), a percentage of 0 refused (its field keeps the
// typed text), and a count of 0 that the equivalent single course takes although its arrows stop
// at 1. Course 1 takes each value under the lock that frees its field.
TEST_F(QuantityRoutesTest, EachWindowTypesThePrescriptionWithinItsOwnBounds) {
    using W = EditingWindow;
    struct Case {
        W window;
        Quantity quantity;
        const char* text;
        bool taken;
    } const cases[] = {
        {W::Plan, Quantity::TotalDose, "99999.9", true},
        {W::Plan, Quantity::TotalDose, "100000", false},
        {W::Plan, Quantity::Fractions, "999", true},
        {W::Plan, Quantity::Fractions, "1000", false},
        {W::Plan, Quantity::Fractions, "0", true},
        {W::ESC, Quantity::Fractions, "999", true},
        {W::ESC, Quantity::Fractions, "1000", false},
        {W::ESC, Quantity::Fractions, "0", true},
        {W::Plan, Quantity::DosePerFraction, "9999.9", true},
        {W::Plan, Quantity::DosePerFraction, "10000", false},
        {W::Plan, Quantity::DoseRate, "9999", true},
        {W::Plan, Quantity::DoseRate, "10000", false},
        {W::Plan, Quantity::Time, "999", true},
        {W::Plan, Quantity::Time, "1000", false},
        {W::ESC, Quantity::Time, "9999", true},
        {W::ESC, Quantity::Time, "10000", false},
        {W::Plan, Quantity::RxIsodose, "999.9", true},
        {W::Plan, Quantity::RxIsodose, "1000", false},
        {W::Plan, Quantity::RxIsodose, "0", false},
        {W::ESC, Quantity::RxIsodose, "9999", true},
        {W::ESC, Quantity::RxIsodose, "10000", false},
        {W::ESC, Quantity::RxIsodose, "0", false},
        {W::Plan, Quantity::TxIsodose, "999.9", true},
        {W::Plan, Quantity::TxIsodose, "1000", false},
        {W::ESC, Quantity::TxIsodose, "0", false},
    };
    for (const Case& c : cases) {
        const QuantityView& view = *Declared(c.quantity).ViewIn(c.window);
        SCOPED_TRACE(std::string(view.field) + " <- " + c.text);
        Fresh();
        OpenTheFieldOf(c.quantity, c.window);
        Refresh();
        const double before = Stored(c.quantity, c.window);
        const int beeps = beeps_;
        QString shown;
        InWindow(c.window, view.field, [&](QLineEdit& edit, QWidget&) {
            shown = edit.text();
            gui::Click(&edit);
            gui::KeyClick(&edit, Qt::Key_A, Qt::ControlModifier);
            gui::Paste(&edit, QString::fromLatin1(c.text));
            gui::Settle();
            const bool zero = QByteArray(c.text) == "0";
            EXPECT_EQ(edit.text(), c.taken || zero ? QString::fromLatin1(c.text) : shown);
        });
        const double typed = QString::fromLatin1(c.text).toDouble();
        EXPECT_DOUBLE_EQ(Stored(c.quantity, c.window), c.taken ? typed : before);
        EXPECT_EQ(beeps_, beeps + (c.taken ? 0 : 1));
    }
}

// The prescription's arrows in each window step the course's own value and store the step as
// the field shows it (a dose per fraction of 180.04 + 1 is held as the 181.0 shown), and stop at
// that window's ends: the plan window's count of fractions goes down to 0, the equivalent single
// course's to 1; the plan window's time up to 999 hours, the equivalent course's to 9999.
TEST_F(QuantityRoutesTest, EachWindowsArrowsStepThePrescriptionWithinItsOwnEnds) {
    using W = EditingWindow;
    struct Case {
        W window;
        Quantity quantity;
        const char* arrows;
        double from;
        bool up;
        bool control;
        double expected;
    } const cases[] = {
        {W::Plan, Quantity::TotalDose, "CourseTDArrows", 10, false, false, 0},
        {W::Plan, Quantity::TotalDose, "CourseTDArrows", 99990, true, true, 99999.9},
        {W::Plan, Quantity::TotalDose, "CourseTDArrows", 4500.04, true, false, 4520},
        {W::Plan, Quantity::Fractions, "CourseNumFArrows", 3, false, true, 0},
        {W::Plan, Quantity::Fractions, "CourseNumFArrows", 997, true, true, 999},
        {W::ESC, Quantity::Fractions, "AltNumFracArrows", 3, false, true, 1},
        {W::ESC, Quantity::Fractions, "AltNumFracArrows", 997, true, true, 999},
        {W::Plan, Quantity::DosePerFraction, "CourseRxFArrows", 180.04, true, false, 181},
        {W::Plan, Quantity::DosePerFraction, "CourseRxFArrows", 9998, true, true, 9999.9},
        {W::Plan, Quantity::DoseRate, "CourseDRArrows", 2, false, true, 0},
        {W::Plan, Quantity::DoseRate, "CourseDRArrows", 9998, true, true, 9999},
        {W::Plan, Quantity::Time, "CourseTimeArrows", 998, true, true, 999},
        {W::Plan, Quantity::Time, "CourseTimeArrows", 0.4, false, false, 0},
        {W::ESC, Quantity::Time, "AltTimeArrows", 998, true, true, 1003},
        {W::ESC, Quantity::Time, "AltTimeArrows", 9998, true, true, 9999},
        {W::ESC, Quantity::Time, "AltTimeArrows", 2.004, true, false, 3},
        {W::Plan, Quantity::RxIsodose, "CourseDoseRxPctArrows", 3, false, true, 1},
        {W::Plan, Quantity::RxIsodose, "CourseDoseRxPctArrows", 198, true, true, 200},
        {W::ESC, Quantity::RxIsodose, "AltDoseRxPctArrows", 3, false, true, 1},
        {W::ESC, Quantity::RxIsodose, "AltDoseRxPctArrows", 90.04, true, false, 91},
        {W::Plan, Quantity::TxIsodose, "CourseDoseTxPctArrows", 250, false, false, 249},
        {W::Plan, Quantity::TxIsodose, "CourseDoseTxPctArrows", 198, true, true, 200},
        {W::ESC, Quantity::TxIsodose, "AltDoseTxPctArrows", 198, true, true, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.arrows) + (c.up ? " up from " : " down from ") +
                     std::to_string(c.from) + (c.control ? " with Control" : ""));
        Fresh();
        RegimenClass& course = c.window == W::ESC ? gESCCourse : Course(0);
        OpenTheFieldOf(c.quantity, c.window);
        Refresh();
        // The course's value, which its field shows rounded (or, for a total dose, not at all
        // until the course is shown again).
        if (c.quantity == Quantity::Fractions) {
            course.numFractions = static_cast<int32_t>(c.from);
        } else {
            *CourseStore(course, c.quantity) = c.from;
        }
        const int beeps = beeps_;
        InWindow(c.window, Declared(c.quantity).ViewIn(c.window)->field,
                 [&](QLineEdit&, QWidget& root) {
                     auto* arrows = gui::Find<UpDownArrows>(QString::fromLatin1(c.arrows), &root);
                     ASSERT_NE(arrows, nullptr);
                     QWidget* button = c.up ? arrows->UpButton() : arrows->DownButton();
                     ASSERT_TRUE(button->isEnabled());
                     gui::ClickHolding(button, c.control ? Qt::ControlModifier : Qt::NoModifier);
                 });
        EXPECT_NEAR(Stored(c.quantity, c.window), c.expected, 1e-9);
        EXPECT_EQ(beeps_, beeps);
    }
}

// One click on each window's Up arrow of the late alpha/beta: the window's own step from 3, as
// its field shows it. The plan window steps 0.1, Plot Settings and the tolerance entry 0.01.
TEST_F(QuantityRoutesTest, TheArrowsOfEachWindowStepTheSameQuantity) {
    const QuantityDeclaration& declared = Declared(Quantity::AlphaBeta);
    for (const QuantityView& view : declared.views) {
        SCOPED_TRACE(WindowName(view.window));
        Fresh();
        InWindow(view.window, view.field, [](QLineEdit&, QWidget& root) {
            auto* arrows = gui::Find<UpDownArrows>(QStringLiteral("AlphaBetaArrows"), &root);
            ASSERT_NE(arrows, nullptr);
            // Without Control: the small step.
            gui::ClickHolding(arrows->UpButton(), Qt::NoModifier);
        });
        EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3 + view.step);
        // Course 1 at a/b 3 + step: 45 * (1 + 1.8 / (3 + step)).
        EXPECT_NEAR(Course(0).LateBED, 45 * (1 + 1.8 / (3 + view.step)), 1e-9);
    }
}

// The tolerance window installs the chosen entry's tissue into the plan's late tissue on OK
// through the same rules. An entry whose alpha/beta the plan refuses (a tolerance file may hold
// any) makes no tolerance course: a message names it and the plan keeps every value.
TEST_F(QuantityRoutesTest, TheToleranceWindowInstallsOnlyATissueThePlanTakes) {
    gToleranceItems[0].DTk = 2;
    InWindow(EditingWindow::Tolerance, "abRatio", [](QLineEdit&, QWidget&) {});
    EXPECT_DOUBLE_EQ(gTissue.late.DTk, 2);
    EXPECT_NEAR(Course(1).LateBED, 174, 1e-9);

    Fresh();
    gToleranceItems[0].abRatio = 0;
    const RegimenClass before = Course(0);
    EXPECT_TRUE(gui::AnswerModal<ToleranceWndw>(
        [&] { gui::Click(gui::Find<QToolButton>(QStringLiteral("ToleranceBtn"), window_)); },
        [&](ToleranceWndw& w) {
            gui::Click(w.Control<QPushButton>("OKButton"));
            // Still open after the refusal; Cancel closes it.
            EXPECT_TRUE(w.isVisible());
            gui::Click(w.Control<QPushButton>("CancelButton"));
        }));
    ASSERT_EQ(alerts_.messages.size(), 1u);
    EXPECT_EQ(alerts_.messages[0],
              "No tolerance course was made: the plan's late tissue cannot take the alpha/beta "
              "of 0.00 Gy of Lung.");
    EXPECT_EQ(gTissue.late.abRatio, 3);
    EXPECT_EQ(Course(0).name, before.name);
    EXPECT_NEAR(Course(0).LateBED, 72, 1e-9);
}

} // namespace
