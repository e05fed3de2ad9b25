#pragma once

#include "RecordingPaintDevice.h"

#include "base/UserAlerts.h"
#include "engine/Implants.h"
#include "engine/PlanEvaluation.h"
#include "plan/PlanReport.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/NoonDates.h"
#include "state/RegimenClass.h"
#include "support/Alerts.h"

#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The plan state of a report test: start-up defaults, no page setup (pages are counted on a
// 72 dpi US Letter page), a home folder of its own.
class PlanReportFixture : public ::testing::Test {
protected:
    static constexpr int kLetterWidth = 612;
    static constexpr int kLetterHeight = 792;

    void SetUp() override {
        ASSERT_TRUE(home.isValid());
        qputenv("HOME", home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        SetPrinterSetupFactory({});
        InitGlobals();
        gPrinterSetup.reset();
        gVersionText = "Version 1.9.0";
        alerts.Install();
    }

    void TearDown() override {
        alerts.Remove();
        gPrinterSetup.reset();
    }

    // An included EBRT course of 30 x 200 cGy in slot, with results as the recalculation
    // would leave them.
    static RegimenClass& Include(int slot, CourseType type = CourseType::EBRT) {
        RegimenClass& course = gPlan.courses[static_cast<std::size_t>(slot)];
        course.include = true;
        course.type = type;
        course.totalDose = 6000;
        course.numFractions = 30;
        course.RxFrac = 200;
        course.AcuteBED = 72;
        course.LateBED = 100;
        course.numDays = 40;
        return course;
    }

    // A plan of four courses treated every day, out of date order in the slots, evaluated by
    // the plan recalculation: slot 1 EBRT 9 x 200 cGy 16-24 Dec 2025, slot 2 HDR 3 x 700 cGy
    // 1-3 Feb 2026, slot 3 EBRT 3 x 300 cGy 8-10 Feb, slot 4 EBRT 30 x 200 cGy 31 Dec-29 Jan.
    // By date the gaps are 0, 2 (30-31 Jan), 4 (4-7 Feb) and 6 (25-30 Dec).
    static void FourCoursesOutOfDateOrder() {
        const auto daily = [](int slot, CourseType type, int n, double dose, DateTime start) {
            RegimenClass& c = gPlan.courses[static_cast<std::size_t>(slot)];
            c.include = true;
            c.type = type;
            c.numFractions = n;
            c.RxFrac = dose;
            c.startDate = start;
            for (int day = 0; day < 7; ++day) {
                c.SetDayEnabled(day, true, gPrefs.dayEnabled);
            }
            c.TxDaysPerWk = 7;
        };
        daily(0, CourseType::EBRT, 9, 200, MakeDate(2025, 12, 16));
        daily(1, CourseType::HDR, 3, 700, MakeDate(2026, 2, 1));
        daily(2, CourseType::EBRT, 3, 300, MakeDate(2026, 2, 8));
        daily(3, CourseType::EBRT, 30, 200, MakeDate(2025, 12, 31));
        RecalculatePlanCourses(gPlan, gTissue, UserRadionuclideOf(gPrefs));
    }

    static std::unique_ptr<RecordingPaintDevice>
    Record(int page, int pages, int width = kLetterWidth, int height = kLetterHeight) {
        auto device = std::make_unique<RecordingPaintDevice>(width, height);
        QPainter g(device.get());
        PlanReport::DrawPage(g, 0, 0, width, height, page, pages);
        return device;
    }

    QTemporaryDir home;
    gui::Alerts alerts{gui::Alerts::Later{}};
    std::vector<std::string>& messages = alerts.messages;
};
