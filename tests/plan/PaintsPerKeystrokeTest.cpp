// The plan window paints what a keystroke changed once, when the event loop next runs, not
// inside the handler: every handler marks the window for painting, and however many refreshes
// one keystroke brings, the window paints in one pass. A hidden window paints nothing.
#include "PlanWindowFixture.h"

#include "GuiInput.h"
#include "engine/RegimenClass.h"
#include "state/Globals.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QTest>

namespace {

class PlanWindowPaints : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        for (int slot = 0; slot < 8; ++slot) {
            gCourses[static_cast<std::size_t>(slot)].include = true;
        }
        gCourses[0].numFractions = 25;
        window_->SetActiveCourse(0);
        window_->InitCourseList();
        window_->UpdateAllTreatment();
        window_->HandleTRChanged();
    }

    // The last digit of the fraction count typed over.
    void TypeLastDigit(const QString& digit) {
        QLineEdit* field = window_->CourseNumF();
        field->setFocus();
        field->setSelection(static_cast<int>(field->text().size()) - 1, 1);
        gui::Type(field, digit);
    }
};

TEST_F(PlanWindowPaints, AKeystrokePaintsOnceTheEventLoopRuns) {
    window_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    gui::Settle();
    gui::PaintCounter counter(window_);
    TypeLastDigit(QStringLiteral("7"));
    EXPECT_EQ(window_->CourseNumF()->text(), QStringLiteral("27"));
    EXPECT_EQ(gCourses[0].numFractions, 27);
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
    EXPECT_EQ(gCourses[0].numFractions, 28);
    EXPECT_EQ(counter.paints, 0);
}

} // namespace
