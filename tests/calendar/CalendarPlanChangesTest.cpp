// The course calendar's edits end in the plan-change service: the plan is recalculated in the
// model and every existing view follows, and no plan window is created for it.
#include "CalendarFixture.h"
#include "GuiInput.h"

#include "base/Clock.h"
#include "calendar/CalendarWndw.h"
#include "hub/AppWindow.h"
#include "hub/WindowRegistry.h"
#include "kit/UpDownArrows.h"
#include "plan/VelquinWndw.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QCheckBox>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

using CalendarWithoutPlanWindow = CalendarOverTwoCourses;

TEST_F(CalendarWithoutPlanWindow, ItsEditsRecalculateThePlanWithoutOpeningThePlanWindow) {
    ASSERT_EQ(WindowRegistry::Existing(AppWindow::Plan), nullptr);
    const double bothCourses = gPlan.totalAcuteBED;
    EXPECT_GT(bothCourses, 0);
    // Course 1 out of the plan: the total is course 2's alone, half of what it was (the two are
    // alike, 5 x 200 cGy each, and no repopulation is counted by default).
    gui::Click(calendar_->findChild<QCheckBox*>(QStringLiteral("CourseIncludeCheckBox")));
    gui::Settle();
    EXPECT_FALSE(gPlan.courses[0].include);
    EXPECT_NEAR(gPlan.totalAcuteBED, bothCourses / 2, 1e-9);
    EXPECT_EQ(calendar_->CourseNameText(), "1. not included");

    // The fraction arrows: the count goes to the course under its rules, and the plan follows.
    gui::Click(calendar_->findChild<UpDownArrows*>(QStringLiteral("CourseNumFArrows"))->UpButton());
    gui::Settle();
    EXPECT_EQ(gPlan.courses[0].numFractions, 6);
    EXPECT_EQ(gPlan.courses[0].numDays, 8) << "Mon 3 to Mon 10 June, five days a week";
    EXPECT_EQ(calendar_->findChild<QLabel*>(QStringLiteral("CourseNumF"))->text(), "6");
    EXPECT_EQ(WindowRegistry::Existing(AppWindow::Plan), nullptr);
}

} // namespace
