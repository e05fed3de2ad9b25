// The plan window's Makeup button end to end: the makeup window opens modal within the plan
// window, Accept installs the proposal and the plan window selects and recomputes it; and the
// "Compare Courses" document counts its own pages.
#include "PlanWindowFixture.h"

#include "engine/PlanEvaluation.h"
#include "makeup/MakeupWndw.h"
#include "preview/PrintDriver.h"
#include "schedule/NoonDates.h"
#include "state/WindowCodes.h"

#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

namespace {

class MakeupButton : public PlanWindowTest {
protected:
    void SetUp() override {
        PlanWindowTest::SetUp();
        MakeupWndw::InstallFactory();
        // Intended 30 x 200 cGy in course 1, left out; 10 x 200 cGy delivered in course 2.
        for (RegimenClass& c : gCourses) {
            c.include = false;
        }
        gCourses[0].numFractions = 30;
        gCourses[0].RxFrac = 200;
        gCourses[0].startDate = MakeDate(2025, 3, 3);
        gCourses[1].include = true;
        gCourses[1].numFractions = 10;
        gCourses[1].RxFrac = 200;
        gCourses[1].startDate = MakeDate(2025, 3, 3);
        window_->HandleTRChanged();
    }
};

TEST_F(MakeupButton, AcceptInstallsIntoThePlan) {
    const double intended = gCourses[0].AcuteBED;
    const bool acute = gAcute;
    bool sawWindow = false;
    QTimer::singleShot(0, [&] {
        auto* makeup = qobject_cast<MakeupWndw*>(WindowRegistry::Existing(AppWindow::Makeup));
        ASSERT_NE(makeup, nullptr);
        sawWindow = makeup->isVisible() && makeup->parentWidget() == window_;
        gui::Click(makeup->OKBtn());
    });
    gui::Click(window_->MakeupBtn());
    gui::Settle();
    EXPECT_TRUE(sawWindow);
    const int slot = gCourseIndex;
    EXPECT_GE(slot, 2);
    EXPECT_TRUE(gCourses[static_cast<std::size_t>(slot)].include);
    // The plan's total acute BED is the intended one, within the rounding to 0.1 cGy.
    EXPECT_NEAR(gTotalAcuteBED, intended, 0.05);
    EXPECT_EQ(gAcute, acute);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closed, the window is hidden and kept for the next showing.
    ASSERT_NE(WindowRegistry::Existing(AppWindow::Makeup), nullptr);
    EXPECT_FALSE(WindowRegistry::Existing(AppWindow::Makeup)->isVisible());
}

TEST_F(MakeupButton, CancelChangesNothing) {
    QTimer::singleShot(0, [&] {
        auto* makeup = qobject_cast<MakeupWndw*>(WindowRegistry::Existing(AppWindow::Makeup));
        ASSERT_NE(makeup, nullptr);
        gui::Click(makeup->LateBtn());
        gui::Click(makeup->CancelBtn());
    });
    const bool acute = gAcute;
    gui::Click(window_->MakeupBtn());
    gui::Settle();
    EXPECT_EQ(gAcute, acute);
    for (int slot = 2; slot < 8; ++slot) {
        EXPECT_FALSE(gCourses[static_cast<std::size_t>(slot)].include) << slot;
    }
}

// Six included courses: two pages of four, whatever the plan report's own count.
TEST_F(MakeupButton, CompareCoursesCountsGroupsOfFour) {
    for (int slot = 0; slot < 6; ++slot) {
        gCourses[static_cast<std::size_t>(slot)].include = true;
    }
    window_->HandleTRChanged();
    EXPECT_EQ(CountDocumentPages(kDocumentCompareCourses), 2);
    for (int slot = 2; slot < 6; ++slot) {
        gCourses[static_cast<std::size_t>(slot)].include = false;
    }
    EXPECT_EQ(CountDocumentPages(kDocumentCompareCourses), 1);
}

} // namespace
