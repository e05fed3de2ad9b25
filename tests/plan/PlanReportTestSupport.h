#pragma once

#include "RecordingPaintDevice.h"

#include "plan/PlanReport.h"
#include "settings/PrefsClass.h"
#include "state/Globals.h"
#include "state/UserAlerts.h"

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
        SetUserAlertHandlers(
            {[this](const std::string& text) { messages.push_back(text); }, [] {}});
    }

    void TearDown() override {
        SetUserAlertHandlers({});
        gPrinterSetup.reset();
    }

    // An included EBRT course of 30 x 200 cGy in slot, with results as the recalculation
    // would leave them.
    static RegimenClass& Include(int slot, int type = 0) {
        RegimenClass& course = gCourses[static_cast<std::size_t>(slot)];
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

    static std::unique_ptr<RecordingPaintDevice>
    Record(int page, int pages, int width = kLetterWidth, int height = kLetterHeight) {
        auto device = std::make_unique<RecordingPaintDevice>(width, height);
        QPainter g(device.get());
        PlanReport::DrawPage(g, 0, 0, width, height, page, pages);
        return device;
    }

    QTemporaryDir home;
    std::vector<std::string> messages;
};
