// The plan window paints what a keystroke changed once, when the event loop next runs, not
// inside the handler: every handler marks the window for painting, and however many refreshes
// one keystroke brings, the window paints in one pass. A hidden window paints nothing.
#include "PlanWindowFixture.h"

#include "GuiInput.h"
#include "PaintedTexts.h"
#include "ScreenPixels.h"
#include "engine/TissuePairs.h"
#include "kit/ModelValues.h"
#include "kit/PlanCanvas.h"
#include "kit/PlanListBox.h"
#include "kit/UpDownArrows.h"
#include "state/Globals.h"
#include "state/RegimenClass.h"

#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

class PlanWindowPaints : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        for (int slot = 0; slot < 8; ++slot) {
            gPlan.courses[static_cast<std::size_t>(slot)].include = true;
        }
        gPlan.courses[0].numFractions = 25;
        window_->SetActiveCourse(0);
        window_->InitCourseList();
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
    }

    void ShowAndSettle() {
        window_->show();
        ASSERT_TRUE(gui::WaitExposed(window_));
        gui::Settle();
    }

    QRect RowRect(PlanListBox* list, int row) const {
        return QRect(0, list->rowViewportPosition(row), list->viewport()->width(),
                     list->rowHeight(row));
    }

    // The last digit of the fraction count typed over.
    void TypeLastDigit(const QString& digit) {
        QLineEdit* field = window_->Control<QLineEdit>("CourseNumF");
        field->setFocus();
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
        gui::Type(field, digit);
    }
};

TEST_F(PlanWindowPaints, AKeystrokePaintsOnceTheEventLoopRuns) {
    window_->show();
    ASSERT_TRUE(gui::WaitExposed(window_));
    gui::Settle();
    gui::PaintCounter counter(window_);
    TypeLastDigit(QStringLiteral("7"));
    EXPECT_EQ(window_->Control<QLineEdit>("CourseNumF")->text(), QStringLiteral("27"));
    EXPECT_EQ(gPlan.courses[0].numFractions, 27);
    // Nothing painted inside the handler...
    EXPECT_EQ(counter.paints, 0);
    gui::Settle();
    // ...and what changed is painted when the event loop runs, all in that turn.
    EXPECT_GT(counter.paints, 0);
    const int afterOneTurn = counter.paints;
    gui::Settle();
    EXPECT_EQ(counter.paints, afterOneTurn);
}

TEST_F(PlanWindowPaints, AHiddenWindowPaintsNothing) {
    window_->hide();
    gui::PaintCounter counter(window_);
    TypeLastDigit(QStringLiteral("8"));
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 28);
    EXPECT_EQ(counter.paints, 0);
}

// The course list repaints the cells whose text changed and the rows whose look changed, and
// what the screen then shows is what a full repaint would show.
TEST_F(PlanWindowPaints, AKeystrokeRepaintsOnlyTheEditedCoursesRowOfTheCourseList) {
    ShowAndSettle();
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    gui::PaintedRegion painted(list->viewport());
    TypeLastDigit(QStringLiteral("7"));
    gui::Settle();
    EXPECT_EQ(list->item(0, 5)->text(), QStringLiteral("27"));
    EXPECT_GT(painted.paints, 0);
    EXPECT_TRUE(RowRect(list, 0).contains(painted.region.boundingRect()))
        << "painted " << painted.region.boundingRect().y() << " to "
        << painted.region.boundingRect().bottom();
    EXPECT_EQ(gui::Shown(list->viewport()), gui::Fresh(list->viewport()));
}

TEST_F(PlanWindowPaints, TheActiveCoursesBoldRowMovesWithItsButton) {
    ShowAndSettle();
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    const QImage before = gui::Shown(list->viewport());
    gui::PaintedRegion painted(list->viewport());
    gui::Click(Find<QPushButton>("BevelButton3"));
    gui::Settle();
    ASSERT_EQ(gPlan.courseIndex, 3);
    // Row 1 (bold) and row 4 (now bold) change; the rows between keep their pixels.
    EXPECT_TRUE(painted.region.intersects(RowRect(list, 0)));
    EXPECT_TRUE(painted.region.intersects(RowRect(list, 3)));
    EXPECT_FALSE(painted.region.intersects(RowRect(list, 1)));
    EXPECT_FALSE(painted.region.intersects(RowRect(list, 6)));
    const QImage after = gui::Shown(list->viewport());
    EXPECT_NE(after.copy(RowRect(list, 3)), before.copy(RowRect(list, 3)));
    EXPECT_EQ(after, gui::Fresh(list->viewport()));
}

// A course's look changed while the window was hidden shows when the window is shown again.
TEST_F(PlanWindowPaints, ARowChangedBehindTheHiddenWindowShowsWhenItReturns) {
    ShowAndSettle();
    window_->hide();
    gPlan.courses[5].include = false;
    window_->HandleTRChanged();
    gui::Settle();
    ShowAndSettle();
    PlanListBox* list = window_->Control<PlanListBox>("CourseListBox");
    EXPECT_EQ(gui::Shown(list->viewport()), gui::Fresh(list->viewport()));
    // And back, with the window shown: the row repaints in its colour again.
    gPlan.courses[5].include = true;
    window_->HandleTRChanged();
    gui::Settle();
    EXPECT_EQ(gui::Shown(list->viewport()), gui::Fresh(list->viewport()));
}

// The fields a lock holds keep their state through a keystroke: nothing in the course panel is
// disabled and enabled again (each such change repaints the control and its arrows), and the
// states end as the lock has them.
TEST_F(PlanWindowPaints, AKeystrokeLeavesTheLockedFieldsStateAlone) {
    for (const int lock : {LockedField::TotalDose, LockedField::DosePerFraction}) {
        SCOPED_TRACE(lock);
        gPlan.courses[0].EBRTLockedField = lock;
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
        ShowAndSettle();
        QLineEdit* total = window_->Control<QLineEdit>("CourseTD");
        QLineEdit* perFraction = window_->Control<QLineEdit>("CourseRxF");
        const bool totalLocked = lock == LockedField::TotalDose;
        ASSERT_EQ(total->isEnabled(), !totalLocked);
        ASSERT_EQ(perFraction->isEnabled(), totalLocked);
        // The focus in the fraction field first, so that no field repaints for losing it.
        window_->Control<QLineEdit>("CourseNumF")->setFocus();
        gui::Settle();

        struct StateChanges : QObject {
            int changes = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                changes += event->type() == QEvent::EnabledChange ||
                           event->type() == QEvent::ReadOnlyChange;
                return false;
            }
        } watcher;
        for (QWidget* control : window_->findChildren<QWidget*>()) {
            control->installEventFilter(&watcher);
        }
        TypeLastDigit(totalLocked ? QStringLiteral("4") : QStringLiteral("6"));
        gui::Settle();
        EXPECT_EQ(gPlan.courses[0].numFractions, totalLocked ? 24 : 26);
        EXPECT_EQ(watcher.changes, 0);
        EXPECT_EQ(total->isEnabled(), !totalLocked);
        EXPECT_EQ(total->isReadOnly(), totalLocked);
        EXPECT_EQ(perFraction->isEnabled(), totalLocked);
        EXPECT_EQ(perFraction->isReadOnly(), !totalLocked);
        EXPECT_EQ(gui::Shown(window_->Content()), gui::Fresh(window_->Content()));
        for (QWidget* control : window_->findChildren<QWidget*>()) {
            control->removeEventFilter(&watcher);
        }
    }
}

// The BED display paints its numbers over a backdrop that hides the group box behind it, and the
// formula line under it paints only when its text changes, which a keystroke in the fraction
// count does not: what the screen shows is still what a full repaint shows.
TEST_F(PlanWindowPaints, AKeystrokePaintsTheBEDDisplayAloneNotTheFormulaOrTheBoxBehind) {
    ShowAndSettle();
    auto* bed = window_->Control<PlanCanvas>("BEDCanvas");
    auto* formula = window_->Control<PlanCanvas>("StdFormula");
    auto* box = window_->Control<QGroupBox>("GroupBox6");
    gui::PaintedRegion bedPainted(bed);
    gui::PaintedRegion formulaPainted(formula);
    gui::PaintedRegion boxPainted(box);
    const QImage bedBefore = gui::Shown(bed);
    TypeLastDigit(QStringLiteral("3"));
    gui::Settle();
    ASSERT_EQ(gPlan.courses[0].numFractions, 23);
    EXPECT_GT(bedPainted.paints, 0);
    EXPECT_NE(gui::Shown(bed), bedBefore);
    EXPECT_EQ(formulaPainted.paints, 0);
    EXPECT_EQ(boxPainted.paints, 0);
    EXPECT_EQ(gui::Shown(box), gui::Fresh(box));
    EXPECT_EQ(gui::Shown(window_->Content()), gui::Fresh(window_->Content()));
}

// The backdrop covers the whole display, so that leaving the box behind it unpainted changes
// no pixel.
TEST_F(PlanWindowPaints, TheBEDDisplayLooksTheSameWithTheBoxBehindItPainted) {
    ShowAndSettle();
    auto* bed = window_->Control<PlanCanvas>("BEDCanvas");
    ASSERT_TRUE(bed->testAttribute(Qt::WA_OpaquePaintEvent));
    const QImage opaque = gui::Fresh(bed);
    bed->setAttribute(Qt::WA_OpaquePaintEvent, false);
    EXPECT_EQ(gui::Fresh(bed), opaque);
    // Without a backdrop the canvas shows what lies behind it.
    bed->SetBackdrop(nullptr);
    EXPECT_FALSE(bed->testAttribute(Qt::WA_OpaquePaintEvent));
}

// A change that does change the formula repaints the line.
TEST_F(PlanWindowPaints, TheFormulaLineRepaintsWhenTheModelChangesIt) {
    ShowAndSettle();
    auto* formula = window_->Control<PlanCanvas>("StdFormula");
    const QImage before = gui::Shown(formula);
    gui::PaintedRegion painted(formula);
    gTissue.bioModel = BioModel::TDF;
    window_->HandleTRChanged();
    gui::Settle();
    EXPECT_GT(painted.paints, 0);
    EXPECT_NE(gui::Shown(formula), before);
    EXPECT_EQ(gui::Shown(formula), gui::Fresh(formula));
}

// What the window keeps of a painted text between paints follows the text: after each keystroke,
// and after a change made while the window was hidden, the course list, the totals and the BED
// display paint the figures of the plan as it is now.
TEST_F(PlanWindowPaints, TheFiguresPaintedFollowEveryKeystrokeAndAChangeBehindTheHiddenWindow) {
    ShowAndSettle();
    QWidget* list = window_->Control<PlanListBox>("CourseListBox")->viewport();
    QWidget* totals = window_->Control<PlanListBox>("TotalsListBox")->viewport();
    QWidget* bed = window_->Control<PlanCanvas>("BEDCanvas");
    const auto expectPlanShown = [&](const char* step) {
        const std::vector<gui::PaintedText> texts = gui::PaintedTextsOf(window_);
        const auto painted = [&](const QWidget* widget, const QString& text) {
            return std::any_of(texts.begin(), texts.end(), [&](const gui::PaintedText& t) {
                return t.widget == widget && t.text == text;
            });
        };
        const QString fractions = QString::number(gPlan.courses[0].numFractions);
        const QString acute = Fmt(gPlan.totalAcuteBED, "####.00");
        EXPECT_TRUE(painted(list, fractions)) << step;
        EXPECT_TRUE(painted(list, Fmt(gPlan.courses[0].AcuteBED, "-####.00") +
                                      QStringLiteral("  ") +
                                      QString::fromStdString(GetBEDModelName(
                                          gTissue.acute, gPlan.courses[0].type))))
            << step;
        EXPECT_TRUE(painted(totals, acute)) << step;
        EXPECT_TRUE(painted(bed, QStringLiteral("Acute BED = ") + Fmt(gPlan.totalAcuteBED, "-####.00") +
                                     QStringLiteral(" Gy")))
            << step;
    };
    ASSERT_TRUE(gAcute);
    expectPlanShown("at first");
    TypeLastDigit(QStringLiteral("7"));
    gui::Settle();
    ASSERT_EQ(gPlan.courses[0].numFractions, 27);
    expectPlanShown("after 7");
    TypeLastDigit(QStringLiteral("4"));
    gui::Settle();
    ASSERT_EQ(gPlan.courses[0].numFractions, 24);
    expectPlanShown("after 4");

    window_->hide();
    gPlan.courses[0].numFractions = 31;
    window_->UpdateAllTreatment();
    window_->HandleTRChanged();
    gui::Settle();
    ShowAndSettle();
    expectPlanShown("shown again");
}

// A keystroke that changes no figure of the BED display (the course typed in is not included)
// leaves it as painted; the next one that does repaints it.
TEST_F(PlanWindowPaints, TheBEDDisplayRepaintsOnlyWhenItsFiguresChange) {
    gPlan.courses[0].include = false;
    window_->HandleTRChanged();
    ShowAndSettle();
    auto* bed = window_->Control<PlanCanvas>("BEDCanvas");
    {
        gui::PaintedRegion painted(bed);
        TypeLastDigit(QStringLiteral("7"));
        gui::Settle();
        ASSERT_EQ(gPlan.courses[0].numFractions, 27);
        EXPECT_EQ(painted.paints, 0);
        EXPECT_EQ(gui::Shown(bed), gui::Fresh(bed));
    }
    gPlan.courses[0].include = true;
    window_->HandleTRChanged();
    gui::Settle();
    gui::PaintedRegion painted(bed);
    const QImage before = gui::Shown(bed);
    TypeLastDigit(QStringLiteral("3"));
    gui::Settle();
    EXPECT_GT(painted.paints, 0);
    EXPECT_NE(gui::Shown(bed), before);
    EXPECT_EQ(gui::Shown(bed), gui::Fresh(bed));
}

} // namespace

namespace {

// The paints of every widget of the application, by name.
struct AllPaints : QObject {
    QStringList names;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            names << watched->objectName();
        }
        return false;
    }
};

// A digit's press paints what it changed; its release, soon after, shows nothing new and paints
// nothing: not the field, not its group box (FieldInputReleaseTest has the releases that reach
// the field).
TEST_F(PlanWindowPaints, AKeysReleasePaintsNothing) {
    ShowAndSettle();
    QLineEdit* field = window_->Control<QLineEdit>("CourseNumF");
    field->setFocus();
    gui::Settle();
    for (const int digit : {7, 6}) {
        SCOPED_TRACE(digit);
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
        gui::Settle();
        AllPaints paints;
        qApp->installEventFilter(&paints);
        const QString text = QString::number(digit);
        gui::KeyPress(field, Qt::Key_0 + digit, {}, text);
        gui::Settle();
        EXPECT_TRUE(paints.names.contains(QStringLiteral("CourseNumF")));
        paints.names.clear();
        gui::KeyRelease(field, Qt::Key_0 + digit, {}, text);
        gui::Settle();
        qApp->removeEventFilter(&paints);
        EXPECT_TRUE(paints.names.isEmpty()) << paints.names.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(gPlan.courses[0].numFractions, 20 + digit);
        EXPECT_FALSE(window_->InputArmed());
    }
}

} // namespace
