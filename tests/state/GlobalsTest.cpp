/*
 * Checks that InitGlobals gives the program's global state its start values and brings them back
 * after changes. The globals are shared by the tests of one process, so each test calls
 * InitGlobals first and relies on nothing left by another. Some tests then alter lists, courses or
 * preferences and call it a second time to see the changes gone.
 */
#include "state/Globals.h"
#include "base/Palette.h"
#include "engine/TissuePairs.h"
#include "settings/PrefsClass.h"
#include "state/DefaultColors.h"
#include "state/FontSizes.h"
#include "state/HolidayClass.h"
#include "state/IsoEffectClass.h"
#include "state/NoonDates.h"

#include <gtest/gtest.h>

namespace {

TEST(GlobalsTest, StartUpValues) {
    InitGlobals();
    EXPECT_EQ(gTissue.bioModel, 0);
    EXPECT_FALSE(gTissue.includeRepopulation);
    EXPECT_TRUE(gTissue.useK);
    // Of the tissue values checked here, only abRatio and DT differ between acute and late, so
    // these are the lines that would show the two being swapped.
    EXPECT_EQ(gTissue.acute.abRatio, 10);
    EXPECT_EQ(gTissue.late.abRatio, 3);
    EXPECT_EQ(gTissue.acute.DT, 20);
    EXPECT_EQ(gTissue.late.DT, 6);
    EXPECT_TRUE(gTissue.acute.autoDT);
    EXPECT_TRUE(gTissue.late.autoDT);
    EXPECT_EQ(gTissue.acute.DTk, 1);
    EXPECT_EQ(gTissue.late.DTk, 1);
    EXPECT_EQ(gTissue.acute.gammaAlpha, 5);
    EXPECT_EQ(gTissue.late.gammaAlpha, 5);
    EXPECT_TRUE(gTissue.acute.autoGammaAlpha);
    EXPECT_TRUE(gTissue.late.autoGammaAlpha);
    EXPECT_EQ(gTissue.acute.bedModel, 0);
    EXPECT_EQ(gTissue.late.bedModel, 0);
    EXPECT_EQ(kBEDModelNames, (std::array<std::string_view, 3>{"LQ", "LQ-L", "?"}));
    EXPECT_EQ(gPlan.totalAcuteBED, 0);
    EXPECT_EQ(gPlan.totalLateBED, 0);
    EXPECT_EQ(gPlan.totalAcutePC, 0);
    EXPECT_EQ(gPlan.totalLateRC, 0);
    EXPECT_EQ(gPlan.treatmentStart, GetToday());
    EXPECT_EQ(gAcuteTissueName, "none");
    EXPECT_EQ(gLateTissueName, "none");
    EXPECT_EQ(gToleranceColumn, 5);
    EXPECT_EQ(kSecondsPerDay, 86400);
    EXPECT_EQ(kMidnightToNoon.hours, 12);
    // One sum stands for the six remaining fields: the step is 12 hours and nothing else.
    EXPECT_EQ(kMidnightToNoon.years + kMidnightToNoon.months + kMidnightToNoon.days + kMidnightToNoon.minutes +
                  kMidnightToNoon.seconds + kMidnightToNoon.nanoseconds,
              0);
    // Index 0 is a filler, so a month number from 1 to 12 can be used as the index without
    // subtracting 1.
    EXPECT_EQ(kMonthNames[0], "?");
    EXPECT_EQ(kMonthNames[1], "January");
    EXPECT_EQ(kMonthNames[12], "December");
    EXPECT_EQ(gHolidaySet, "USA");
    EXPECT_EQ(kLabelSizes, (std::array<int64_t, 12>{0, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 30}));
    EXPECT_EQ(gCalendarFontName, "System");
    EXPECT_EQ(gCalendarFontSize, 0);
    EXPECT_EQ(palette::kBlack, (Color{0, 0, 0}));
    EXPECT_EQ(palette::kDarkRed, (Color{128, 0, 0}));
    EXPECT_EQ(palette::kRed, (Color{255, 64, 64}));
    // No course is chosen at the start, so code running right after InitGlobals must expect a null
    // pointer here.
    EXPECT_EQ(gBiologyCourse, nullptr);
    EXPECT_EQ(gHolidays.monthName[1], "January");
    EXPECT_EQ(gPlanHolidays.monthName[12], "December");
}

TEST(GlobalsTest, CoursesOfThePlanAndTheSpecialCourses) {
    InitGlobals();
    const Color white{255, 255, 255};
    const std::array<Color, 8> slotColors = {
        Color{255, 255, 224}, Color{216, 255, 216}, Color{192, 224, 255}, Color{255, 224, 224},
        Color{229, 191, 146}, Color{200, 224, 192}, Color{212, 255, 255}, Color{240, 200, 240}};
    // courseNum counts from 0 but the name counts from 1: slot 2 has the number 2 and is called
    // "Course #3".
    for (int32_t i = 0; i < 8; ++i) {
        const size_t slot = static_cast<size_t>(i);
        EXPECT_EQ(kCourseColors[slot], slotColors[slot]);
        for (const RegimenClass* course : {&gPlan.courses[slot]}) {
            EXPECT_EQ(course->courseNum, i);
            EXPECT_EQ(course->name, "Course #" + std::to_string(i + 1));
            EXPECT_EQ(course->bColor, slotColors[slot]);
            EXPECT_EQ(course->numEnabledDays, 5);
        }
    }
    EXPECT_EQ(kCourseColors[8], white);
    // Slot 8 holds no course: never initialised.
    EXPECT_EQ(gPlan.courses[8].name, "");
    // Code that walks the whole array meets this unnamed entry without fractions after the eight
    // real courses, so loops over courses have to stop at 8.
    EXPECT_EQ(gPlan.courses[8].numFractions, 0);

    EXPECT_EQ(gESCCourse.name, "Equivalent regimen");
    EXPECT_EQ(gESCCourse.bColor, white);
    // The first course of the plan has the number 0 as well, so courseNum alone does not tell the
    // two apart.
    EXPECT_EQ(gESCCourse.courseNum, 0);
    EXPECT_EQ(gESCCourse.totalDose, 6000);
    // The clipboard starts out with the name and colour of the plan's first course, not empty.
    EXPECT_EQ(gCourseClipboard.name, "Course #1");
    EXPECT_EQ(gCourseClipboard.bColor, slotColors[0]);
}

TEST(GlobalsTest, ReferenceListsAndIsoCurves) {
    InitGlobals();
    // Two lists, the index and a curve are changed so that the second InitGlobals has something to
    // undo; on untouched globals the checks would prove little.
    gAcuteTissues.emplace_back();
    gPresets.emplace_back();
    gIsoCurveIndex = 4;
    gIsoCurves[3].enable = true;

    InitGlobals();
    EXPECT_TRUE(gAcuteTissues.empty());
    EXPECT_TRUE(gLateTissues.empty());
    EXPECT_TRUE(gPresets.empty());
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_EQ(gAcuteTissues.size(), 0u);
    EXPECT_EQ(gLateTissues.size(), 0u);
    EXPECT_EQ(gPresets.size(), 0u);
    ASSERT_EQ(gIsoCurves.size(), 16u);
    EXPECT_EQ(gIsoCurveIndex, 0);
    for (size_t i = 0; i < gIsoCurves.size(); ++i) {
        // Just the first curve is on, in step with the index of 0; curve 3, switched on above, has
        // to be off again.
        EXPECT_EQ(gIsoCurves[i].enable, i == 0) << "curve " << i;
    }
}

TEST(GlobalsTest, InitGlobalsResetsAChangedState) {
    InitGlobals();
    gTissue.bioModel = 1;
    gTissue.acute.abRatio = 2;
    gTissue.acute.autoDT = false;
    gPlan.courses[2].name = "Boost";
    gPlan.courses[2].include = true;
    gPrefs.TxDaysPerWk = 7;

    InitGlobals();
    EXPECT_EQ(gTissue.bioModel, 0);
    EXPECT_EQ(gTissue.acute.abRatio, 10);
    EXPECT_EQ(gTissue.acute.DTInEffect(), 20);
    EXPECT_EQ(gPlan.courses[2].name, "Course #3");
    EXPECT_FALSE(gPlan.courses[2].include);
    EXPECT_EQ(gPrefs.TxDaysPerWk, 5);
    // The course is checked besides the preferences: one set up from them before they were reset
    // would still hold 7.
    EXPECT_EQ(gPlan.courses[2].TxDaysPerWk, 5);
}

} // namespace
