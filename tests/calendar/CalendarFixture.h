#pragma once

// A shown course calendar over a plan of two included courses of 5 fractions from Monday 3 and
// Monday 10 June 2024 (six more courses left out), on Wednesday 12 June 2024 at 09:30, with the
// plan window's factory installed but no plan window made.
#include "GuiInput.h"
#include "TemporaryHome.h"

#include "base/Clock.h"
#include "calendar/CalendarWndw.h"
#include "hub/WindowRegistry.h"
#include "plan/VelquinWndw.h"
#include "schedule/PlanHolidays.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class CalendarOverTwoCourses : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(UseTemporaryHome(home_));
        SetClock([] { return DateTime::FromLocal(2024, 6, 12, 9, 30).SecondsFrom1970(); });
        InitGlobals();
        ClearPlanHolidays();
        WindowRegistry::Reset();
        // The plan window could be made; the calendar must not need it.
        VelquinWndw::InstallFactory();
        CalendarWndw::InstallFactory();
        gPlan.courseIndex = 0;
        for (int i = 0; i < 8; ++i) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(i)];
            c.Init(i, CourseStart::OfProgram(i, gPrefs));
            c.InitTxDays(gPrefs);
            c.EBRTLockedField = LockedField::DosePerFraction;
            c.include = i < 2;
            c.numFractions = 5;
            c.startDate = MakeDate(2024, 6 + i / 4, 3 + 7 * (i % 4));
        }
        calendar_ = CalendarWndw::Instance();
        calendar_->show();
        gui::Settle();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        SetClock({});
        InitGlobals();
    }

    std::unique_ptr<QTemporaryDir> home_;
    CalendarWndw* calendar_ = nullptr;
};
