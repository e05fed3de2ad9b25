#pragma once

#include "RecordingSurface.h"

#include "base/UserAlerts.h"
#include "hub/WindowRegistry.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "support/Alerts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Every graph test starts from the start-up state with one course of 60 Gy in 30 fractions
// whose plan totals are worked out by hand: acute a/b 10 gives 72 Gy, late a/b 3 gives 100 Gy.
class GraphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WindowRegistry::Reset();
        InitGlobals();
        gTissue.bioModel = 0;
        gTissue.includeRepopulation = false;
        gTissue.acute.abRatio = 10;
        gTissue.late.abRatio = 3;
        gTissue.acute.bedModel = 0;
        gTissue.late.bedModel = 0;
        gPlan.courseIndex = 0;
        gPlan.courses[0].Init(0, CourseStart::OfProgram(0, gPrefs));
        gPlan.courses[0].include = true;
        gPlan.totalAcuteBED = 72;
        gPlan.totalLateBED = 100;
        messages.clear();
        alerts.Install();
    }
    void TearDown() override {
        WindowRegistry::Reset();
        alerts.Remove();
        InitGlobals();
    }
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
};
