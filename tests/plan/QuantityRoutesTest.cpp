// Every clinical quantity from every window that edits it: a value typed into that window's field
// on the real widgets reaches the same stored value and the same plan results, whichever window
// it came from. The windows are those the quantity's declaration names, so a window that starts
// editing a quantity joins the table.
#include "RecalcTestSupport.h"

#include "biology/BiologyWndw.h"
#include "engine/ClinicalQuantities.h"
#include "engine/EquivalentCourse.h"
#include "esc/ESCWndw.h"
#include "graphs/PlotSettingsWndw.h"
#include "graphs/PlotWndw.h"
#include "kit/UpDownArrows.h"
#include "state/DerivedCourses.h"
#include "state/ToleranceClass.h"
#include "support/ToleranceEntries.h"
#include "tolerance/ToleranceWndw.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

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
        gCourseIndex = 0;
        RecalcWindowTest::SetUp();
        PlotWndw::InstallFactory();
        ToleranceWndw::InstallFactory();
        ESCWndw::InstallFactory();
        InstallEquivalentCourseSolver();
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
    void TearDown() override {
        SetEquivalentCourseSolver({});
        RecalcWindowTest::TearDown();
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
            return *TissueStore(quantity, false);
        }
        return CourseValue(quantity, window == EditingWindow::ESC ? gESCCourse : gCourses[0]);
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
    std::function<void()> before; // what the case needs besides the fixture
};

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
        {Quantity::GammaAlpha, "4", 4, 72, 102, [] { gTissue.late.autoGammaAlpha = false; }},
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
    };
    std::size_t covered = 0;
    for (const Typed& c : cases) {
        const QuantityDeclaration& declared = Declared(c.quantity);
        for (const QuantityView& view : declared.views) {
            SCOPED_TRACE(std::string(declared.name) + " in the " + WindowName(view.window));
            Fresh();
            if (c.before) {
                c.before();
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
                EXPECT_NEAR(gTotalLateBED, c.late1 + c.late2, 1e-9);
                EXPECT_EQ(TotalsCell(11), QString::number(c.late1 + c.late2, 'f', 2));
            }
        }
        ++covered;
    }
    // Every declared quantity is in the table.
    EXPECT_EQ(covered, kQuantityCount);
}

// What a quantity refuses, pasted into any window that edits it, is stored nowhere: an alpha/beta or DT of 0 or above 30, a DTk or
// alpha of 0. The plan keeps its values and results.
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
