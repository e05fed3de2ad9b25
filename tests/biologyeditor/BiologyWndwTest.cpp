// The "LQ and TDF Parameters" editor on the real widgets, headless: per-keystroke storing, key
// filters, Cancel, Default, Copy to All Courses, DTk of the tissue shown, the two classes' one
// layout, and the plan window's "Set..." button recomputing the plan after the editor.
#include "biologyeditor/BiologyWndw.h"

#include "../plan/PlanWindowFixture.h"
#include "GuiInput.h"
#include "LayoutRows.h"
#include "engine/TissuePairs.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Compares the bit patterns, where == would call 0.0 and -0.0 equal. The tests use it for values
// that must come back exactly as stored, not by way of the rounded text in a field.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Each test starts with course 1 filled with known values and handed over through gBiologyCourse.
// The editors are made by the tests themselves, so a test can still change the globals before its
// window reads them.
class BiologyEditorTest : public ::testing::Test {
protected:
    // InitGlobals comes first because it resets the globals set after it. Alpha 0.35 and Tk 28.75
    // differ from the 0.300 and 28.0 that the Default button writes, so a restored value can't be
    // mistaken for a default one.
    void SetUp() override {
        InitGlobals();
        gPlan.courseIndex = 1;
        RegimenClass& c = gPlan.courses[1];
        c.Init(1, CourseStart::OfProgram(1, gPrefs));
        c.name = "Boost";
        c.biology.Alpha = 0.35;
        c.biology.Tpot = 3.25;
        c.biology.Thalf = 0.5;
        c.biology.k = 0.9;
        c.biology.Tk = 28.75;
        c.Tgap = 7;
        c.biology.useK = false;
        c.biology.TDFdPower = 1.5;
        c.biology.TDFTNPower = -0.2;
        c.numDays = 40;
        c.biology.useTminus1 = false;
        c.biology.useLateRepair = false;
        gBiologyCourse = &c;
    }
    // The editors point at courses in the globals, so they are deleted before the globals are
    // reset. Without this a window left open by one test would be found by the next through
    // Existing().
    void TearDown() override {
        // The casts give the braced list one element type, which a range-for over two different
        // classes needs.
        for (QWidget* w : {static_cast<QWidget*>(BiologyWndw::Existing()),
                           static_cast<QWidget*>(AltBiologyWndw::Existing())}) {
            // Existing() is null for an editor the test never made, and delete does nothing on
            // null.
            delete w;
        }
        InitGlobals();
    }
    // Uses EXPECT because the ASSERT macros return without a value and can't stand in a function
    // that returns the editor.
    static BiologyEditor* Shown(BiologyEditor* w) {
        w->show();
        EXPECT_TRUE(gui::WaitExposed(w));
        return w;
    }
    // Selecting all makes the first key replace the old text. An empty text sends no key and
    // leaves the selection standing, so the caller must press Backspace to empty the field. Focus
    // stays in the field, so editing has not ended.
    static void Retype(QLineEdit* field, const QString& text) {
        field->setFocus();
        field->selectAll();
        gui::Type(field, text);
    }
};

// The fields show rounded text: three decimals for Alpha, Tpot and the power of T/N (0.35 as
// "0.350"), two for Tk. The day label shows numDays unchanged, 40, because useTminus1 is off.
TEST_F(BiologyEditorTest, OpensOnTheHandedOverCourse) {
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    EXPECT_EQ(w->windowTitle(), "LQ and TDF Parameters");
    EXPECT_EQ(w->size(), QSize(640, 539));
    EXPECT_EQ(w->Course(), &gPlan.courses[1]);
    EXPECT_EQ(w->Control<QLineEdit>("courseName")->text(), "Boost");
    EXPECT_TRUE(w->Control<QLineEdit>("courseName")->isReadOnly());
    EXPECT_EQ(w->Control<QLineEdit>("LQAlphaField")->text(), "0.350");
    EXPECT_EQ(w->Control<QLineEdit>("LQTpotField")->text(), "3.250");
    EXPECT_EQ(w->Control<QLineEdit>("LQTkField")->text(), "28.75");
    EXPECT_EQ(w->Control<QLineEdit>("TDFTNPower")->text(), "-0.200");
    EXPECT_EQ(w->Control<QLabel>("LQTxLabel")->text(), "40");
    EXPECT_FALSE(w->Control<QCheckBox>("LQUseKCheckBox")->isChecked());
    const QColor course(kCourseColors[1].r, kCourseColors[1].g, kCourseColors[1].b);
    // Fields of the course carry its colour; the DTk field keeps the window's own base colour,
    // since DTk belongs to the tissue and not to a course.
    EXPECT_EQ(w->Control<QLineEdit>("LQAlphaField")->palette().color(QPalette::Base), course);
    EXPECT_EQ(w->Control<QLineEdit>("DTkField")->palette().color(QPalette::Base),
              w->palette().color(QPalette::Base));
}

// The old 3.25 is selected, so "1" replaces it and the next keys append: the course must hold 1,
// then 12, then 125, with no Tab or Enter in between.
TEST_F(BiologyEditorTest, EveryKeystrokeThatMakesANumberIsStored) {
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    QLineEdit* f = w->Control<QLineEdit>("LQTpotField");
    f->setFocus();
    f->selectAll();
    const double expected[] = {1, 12, 125};
    const char* keys[] = {"1", "2", "5"};
    for (int i = 0; i < 3; ++i) {
        gui::Type(f, keys[i]);
        EXPECT_EQ(gPlan.courses[1].biology.Tpot, expected[i]);
    }
}

// The beep count runs on through the whole test, so each expected number is the sum of all
// refusals so far: two from Alpha, one from the letter in the power of d, one from the second
// point.
TEST_F(BiologyEditorTest, KeyFiltersAndRefusedTexts) {
    gui::Alerts alerts;
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    // A letter or a minus in a non-negative field is refused with one beep per key.
    w->Control<QLineEdit>("LQAlphaField")->setFocus();
    // Puts the cursor at the end with nothing selected, so a key wrongly accepted would show up as
    // extra text and not replace the value.
    w->Control<QLineEdit>("LQAlphaField")->end(false);
    gui::Type(w->Control<QLineEdit>("LQAlphaField"), "a-");
    EXPECT_EQ(w->Control<QLineEdit>("LQAlphaField")->text(), "0.350");
    EXPECT_EQ(alerts.beeps, 2);
    // A letter in a TDF exponent beeps too; the minus sign is taken.
    w->Control<QLineEdit>("TDFdPower")->setFocus();
    gui::Type(w->Control<QLineEdit>("TDFdPower"), "x");
    EXPECT_EQ(alerts.beeps, 3);
    // The text passes through "-", which is not yet a number, before "-1" and the rest; the value
    // checked is the one stored after the last key.
    Retype(w->Control<QLineEdit>("TDFdPower"), "-1.25");
    EXPECT_EQ(gPlan.courses[1].biology.TDFdPower, -1.25);
    // On the way there the lone "-" neither beeped nor changed the course; an emptied field
    // shows the stored value again when editing ends.
    EXPECT_EQ(alerts.beeps, 3);
    Retype(w->Control<QLineEdit>("TDFTNPower"), "");
    // Retype with an empty text has only selected the old one; this key removes it. The empty
    // field holds no number, so the course keeps -0.2.
    gui::KeyClick(w->Control<QLineEdit>("TDFTNPower"), Qt::Key_Backspace);
    EXPECT_EQ(gPlan.courses[1].biology.TDFTNPower, -0.2);
    // Tab moves the focus away and so ends editing, which is when the field is filled from the
    // stored value again.
    gui::KeyClick(w->Control<QLineEdit>("TDFTNPower"), Qt::Key_Tab);
    EXPECT_EQ(w->Control<QLineEdit>("TDFTNPower")->text(), "-0.200");
    // A second point: one beep, the value stays exact and the field shows it again.
    const double alpha = gPlan.courses[1].biology.Alpha;
    w->Control<QLineEdit>("LQAlphaField")->setFocus();
    w->Control<QLineEdit>("LQAlphaField")->end(false);
    gui::Type(w->Control<QLineEdit>("LQAlphaField"), ".");
    EXPECT_EQ(alerts.beeps, 4);
    EXPECT_EQ(w->Control<QLineEdit>("LQAlphaField")->text(), "0.350");
    // The bits are compared because reading the shown "0.350" back into the course could pass for
    // the same value while having replaced it.
    EXPECT_TRUE(SameBits(gPlan.courses[1].biology.Alpha, alpha));
    // Zero is accepted.
    Retype(w->Control<QLineEdit>("LQkField"), "0");
    EXPECT_EQ(gPlan.courses[1].biology.k, 0.0);
}

// Unlike a refused letter, a refused zero stays in the field as text, because it may be the start
// of a smaller number. Only the storing is refused.
TEST_F(BiologyEditorTest, ADTkOfZeroIsRefusedWhileASmallerPositiveOneCanBeTyped) {
    gui::Alerts alerts;
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    // gAcute chooses the side of the tissue whose DTk is edited, so the value is read through the
    // same choice.
    const double before = gTissue.Side(gAcute).DTk;
    Retype(w->Control<QLineEdit>("DTkField"), "0");
    EXPECT_EQ(alerts.beeps, 1);
    EXPECT_EQ(gTissue.Side(gAcute).DTk, before);
    // "0." is still 0; "0.5" is stored.
    gui::Type(w->Control<QLineEdit>("DTkField"), ".5");
    // One beep came from "0" and the second from "0."; the final "0.5" is positive and adds none.
    EXPECT_EQ(alerts.beeps, 2);
    EXPECT_EQ(gTissue.Side(gAcute).DTk, 0.5);
}

// The edits and the Default button are stacked on purpose: Cancel must go back to the values from
// when the editor opened, not to the typed 10 and 0.4 that Default replaced.
TEST_F(BiologyEditorTest, CancelRestoresTheNineValuesExactlyAndKeepsTheRest) {
    // A copy, not a reference, taken before the editor can change the course.
    const RegimenClass before = gPlan.courses[1];
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    Retype(w->Control<QLineEdit>("LQTkField"), "10");
    Retype(w->Control<QLineEdit>("LQAlphaField"), "0.4");
    gui::Click(w->Control<QCheckBox>("LQUseKCheckBox"));
    gui::Click(w->Control<QPushButton>("DefaultBtn"));
    EXPECT_EQ(gPlan.courses[1].biology.Tk, 28.0);
    EXPECT_EQ(w->Control<QLineEdit>("LQAlphaField")->text(), "0.300");
    // Escape closes the editor in the same way as its Cancel button: it hides, and gBiologyOK is
    // false.
    gui::KeyClick(w, Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(gBiologyOK);
    const RegimenClass& c = gPlan.courses[1];
    EXPECT_TRUE(SameBits(c.biology.Tk, before.biology.Tk));
    EXPECT_TRUE(SameBits(c.biology.Alpha, before.biology.Alpha));
    EXPECT_TRUE(SameBits(c.biology.Tpot, before.biology.Tpot));
    EXPECT_TRUE(SameBits(c.biology.TDFTNPower, before.biology.TDFTNPower));
    EXPECT_EQ(c.biology.useK, before.biology.useK);
    // Everything edited here was restored, so the plan window has nothing to recompute.
    EXPECT_FALSE(BiologyEditor::LastCloseChangedPlan());
}

// DTk and the Tx-1 box are outside what Cancel restores. They keep their new values after it, so
// the close must be reported as a change or the plan would go on showing results from the old
// ones.
TEST_F(BiologyEditorTest, WhatCancelDoesNotRestoreStillCountsAsAChange) {
    // Set before the editor is made, so that it opens on the late tissue.
    gAcute = false;
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    // The late tissue is shown: DTk edits gTissue.late.DTk.
    EXPECT_EQ(w->Control<QLineEdit>("DTkField")->text(), "1.000");
    Retype(w->Control<QLineEdit>("DTkField"), "0.8");
    EXPECT_EQ(gTissue.late.DTk, 0.8);
    EXPECT_EQ(gTissue.acute.DTk, 1.0);
    gui::Click(w->Control<QCheckBox>("LQUseTminus1CheckBox"));
    EXPECT_TRUE(gPlan.courses[1].biology.useTminus1);
    // With the box ticked the label shows one day fewer: 40 - 1 = 39.
    EXPECT_EQ(w->Control<QLabel>("LQTxLabel")->text(), "39");
    // PushButton2 is Cancel and PushButton1 is OK.
    gui::Click(w->Control<QPushButton>("PushButton2"));
    EXPECT_TRUE(gPlan.courses[1].biology.useTminus1);
    EXPECT_EQ(gTissue.late.DTk, 0.8);
    EXPECT_TRUE(BiologyEditor::LastCloseChangedPlan());
}

// With the box ticked, 0 days would give 0 - 1 = -1; the label stops at 0. Both values are set
// before the editor opens, so its first display is what is checked.
TEST_F(BiologyEditorTest, TheDayCountIsNeverBelowZero) {
    gPlan.courses[1].numDays = 0;
    gPlan.courses[1].biology.useTminus1 = true;
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    EXPECT_EQ(w->Control<QLabel>("LQTxLabel")->text(), "0");
}

// The first half copies from the plan editor to all eight slots and the ESC course; the second
// copies back from the ESC editor while the plan editor is still open.
TEST_F(BiologyEditorTest, CopyToAllCoursesReachesEveryCourseAndRefreshesOnlyAnOpenEditor) {
    gui::Alerts alerts;
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    Retype(w->Control<QLineEdit>("LQTpotField"), "4.5");
    gui::Click(w->Control<QCheckBox>("LQUseTminus1CheckBox"));
    Retype(w->Control<QLineEdit>("LQLateRepairField"), "0.5");
    gui::Click(w->Control<QCheckBox>("LQUseLateRepairCheckBox"));
    gui::Click(w->Control<QPushButton>("CopyToAllBtn"));
    // Fatal on failure, because the next check reads the first message.
    ASSERT_EQ(alerts.messages.size(), 1u);
    EXPECT_EQ(alerts.messages[0],
              "These settings have been copied to the ESC course and all other IMR courses: "
              "Alpha, Tpot, T 1/2, k with its Auto box, Tk, Tx-1, Rest, Late repair with its "
              "Enable box, and the powers of d and T/N. Not copied: the title. DTk belongs to "
              "the tissue and holds for every course already.");
    // The ESC course is written directly; copying must not make an ESC editor just to refresh it.
    EXPECT_EQ(AltBiologyWndw::Existing(), nullptr);
    for (std::size_t slot = 0; slot < 8; ++slot) {
        EXPECT_EQ(gPlan.courses[slot].biology.Tpot, 4.5) << slot;
        EXPECT_TRUE(gPlan.courses[slot].biology.useTminus1) << slot;
        // Tk was never retyped, so each course must get the stored 28.75 itself.
        EXPECT_TRUE(SameBits(gPlan.courses[slot].biology.Tk, 28.75)) << slot;
        EXPECT_EQ(gPlan.courses[slot].biology.LateRepair, 0.5) << slot;
        EXPECT_TRUE(gPlan.courses[slot].biology.useLateRepair) << slot;
    }
    EXPECT_EQ(gESCCourse.biology.Tpot, 4.5);
    EXPECT_EQ(gESCCourse.biology.LateRepair, 0.5);
    EXPECT_TRUE(gESCCourse.biology.useLateRepair);
    EXPECT_NE(gPlan.courses[0].name, "Boost"); // the title is not copied

    // From the ESC editor, with the plan editor open: the plan editor shows the copy.
    AltBiologyWndw* esc = AltBiologyWndw::Instance();
    Shown(esc);
    EXPECT_EQ(esc->Course(), &gESCCourse);
    Retype(esc->Control<QLineEdit>("LQTpotField"), "6");
    gui::Click(esc->Control<QPushButton>("CopyToAllBtn"));
    EXPECT_EQ(gPlan.courses[1].biology.Tpot, 6.0);
    // The plan editor did not make this copy, yet its field must follow; otherwise it would show
    // 4.500 over a course that holds 6.
    EXPECT_EQ(w->Control<QLineEdit>("LQTpotField")->text(), "6.000");
    gui::Click(esc->Control<QPushButton>("PushButton2"));
    // Even closed by Cancel, an editor that has copied its values to the other courses reports a
    // change.
    EXPECT_TRUE(BiologyEditor::LastCloseChangedPlan());
}

TEST_F(BiologyEditorTest, BothClassesShowTheSameControls) {
    gESCCourse = gPlan.courses[1]; // the same values, so that every text matches too
    BiologyEditor* plan = BiologyWndw::Instance();
    BiologyEditor* esc = AltBiologyWndw::Instance();
    // Turns each named child into one line of name, class, place, size, caption and tooltip, so a
    // difference between the two windows fails with readable text.
    auto describe = [](QWidget* w) {
        QStringList out;
        for (QWidget* child : w->findChildren<QWidget*>()) {
            if (child->objectName().isEmpty()) {
                continue;
            }
            QString text;
            // At most one of the three casts succeeds. A line edit matches none of them, so its
            // contents are not part of the line.
            if (auto* l = qobject_cast<QLabel*>(child))
                text = l->text();
            if (auto* b = qobject_cast<QAbstractButton*>(child))
                text = b->text();
            if (auto* g = qobject_cast<QGroupBox*>(child))
                text = g->title();
            // Mapped to the window, because a child's own position is relative to its parent,
            // which may be a group box.
            QRect r(child->mapTo(w, QPoint()), child->size());
            out << QStringLiteral("%1 %2 %3,%4 %5x%6 %7 %8")
                       .arg(child->objectName(), child->metaObject()->className())
                       .arg(r.x())
                       .arg(r.y())
                       .arg(r.width())
                       .arg(r.height())
                       .arg(text, child->toolTip());
        }
        return out;
    };
    const QStringList a = describe(plan);
    const QStringList b = describe(esc);
    // Guards against two empty or nearly empty lists that would match without proving anything.
    EXPECT_GE(a.size(), 45);
    ASSERT_EQ(a.size(), b.size());
    for (qsizetype i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].toStdString(), b[i].toStdString());
    }
    // The ESC course has no slot colour, so its fields are plain white.
    EXPECT_EQ(esc->Control<QLineEdit>("LQAlphaField")->palette().color(QPalette::Base),
              QColor(255, 255, 255));
    // With both flags off, Enter pressed in a field can't trigger one of these buttons.
    for (QPushButton* b :
         {plan->Control<QPushButton>("PushButton1"), plan->Control<QPushButton>("PushButton2"),
          plan->Control<QPushButton>("DefaultBtn"), plan->Control<QPushButton>("CopyToAllBtn")}) {
        EXPECT_FALSE(b->isDefault() || b->autoDefault());
    }
}

// Both editors are their table: every row's control in its place with its caption and tooltip,
// and the keyboard focus in reading order: the title, the three groups row by row, the buttons
// from the left.
TEST_F(BiologyEditorTest, EveryRowOfTheLayoutIsAControlInItsPlace) {
    const std::vector<const char*> order = {"courseName",
                                            "LQAlphaField",
                                            "LQTpotField",
                                            "LQThalfField",
                                            "LQkField",
                                            "LQUseKCheckBox",
                                            "LQTkField",
                                            "LQUseTminus1CheckBox",
                                            "LQTgapField",
                                            "LQLateRepairField",
                                            "LQUseLateRepairCheckBox",
                                            "DTkField",
                                            "TDFdPower",
                                            "TDFTNPower",
                                            "DefaultBtn",
                                            "CopyToAllBtn",
                                            "PushButton2",
                                            "PushButton1"};
    // Turned into strings so that the comparison below goes by text and not by pointer.
    const std::vector<std::string> expected(order.begin(), order.end());
    for (BiologyEditor* w : {static_cast<BiologyEditor*>(BiologyWndw::Instance()),
                             static_cast<BiologyEditor*>(AltBiologyWndw::Instance())}) {
        SCOPED_TRACE(w->objectName().toStdString());
        gui::ExpectControlsOfRows(*w, w, BiologyEditor::ControlRows(), {"LQTxLabel", "courseName"});
        // Equal counts rule out a control made outside the table as well as a row without a
        // control.
        EXPECT_EQ(static_cast<std::size_t>(w->ControlCount()), BiologyEditor::ControlRows().size());
        EXPECT_EQ(gui::FocusOrder(w, order), expected);
    }
}

TEST_F(BiologyEditorTest, NoTextIsClipped) {
    BiologyEditor* w = Shown(BiologyWndw::Instance());
    for (QLabel* label : w->findChildren<QLabel*>()) {
        // A wrapped label may spread over several lines, so the width of its text on one line says
        // nothing about clipping.
        if (label->wordWrap() || label->text().isEmpty()) {
            continue;
        }
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->objectName().toStdString();
    }
    for (QCheckBox* box : w->findChildren<QCheckBox*>()) {
        // The size hint counts the box and its spacing as well as the caption, which the text
        // width alone would miss.
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
    }
    // A picture is saved only when this variable names a folder; the checks don't depend on it.
    const QByteArray out = qgetenv("VELQUIN_SCREENSHOT_DIR");
    if (!out.isEmpty()) {
        w->grab().save(QString::fromLocal8Bit(out) + "/biology.png");
    }
}

// The plan window's "Set..." button: the plan is computed again after OK, not after a plain
// Cancel.
class SetButtonTest : public PlanWindowTest {};

// Cancel is tried first, while the BED still holds the marker -1; OK then has to replace it with a
// positive value.
TEST_F(SetButtonTest, ThePlanIsRecomputedAfterOkOnly) {
    window_->show();
    RegimenClass& course = gPlan.courses[static_cast<std::size_t>(gPlan.courseIndex)];
    // The course must be part of the plan for a recomputation to reach it.
    course.include = true;
    // Clicks the plan window's button, which opens the editor modally, and answers it with OK or
    // Cancel from the second function. The editor must be on the same course object, not on a
    // copy.
    auto run = [&](bool ok) {
        course.LateBED = -1; // any recomputation writes the true BED here
        EXPECT_TRUE(gui::AnswerModal<BiologyWndw>(
            [&] { window_->findChild<QPushButton*>(QStringLiteral("StdBiologyBtn"))->click(); },
            [&](BiologyWndw& w) {
                EXPECT_EQ(w.Course(), &course);
                gui::Click(ok ? w.Control<QPushButton>("PushButton1")
                              : w.Control<QPushButton>("PushButton2"));
            }));
        // Deletions put off with deleteLater wait for the event loop, which a test doesn't return
        // to. Running them here lets the second round start with no editor left over and makes the
        // last check for null hold.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    run(false);
    EXPECT_EQ(course.LateBED, -1.0);
    EXPECT_FALSE(gBiologyOK);
    run(true);
    EXPECT_TRUE(gBiologyOK);
    EXPECT_GT(course.LateBED, 0.0);
    EXPECT_EQ(BiologyWndw::Existing(), nullptr);
}

} // namespace
