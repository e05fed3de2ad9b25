/*
 * Checks the global state that start-up leaves behind: the plan and its courses, tissue and graph
 * settings, lists, colours and lookup tables. Tests that read defaults straight away rely on the
 * StateTest fixture having put the globals into their start-up state. Others dirty a global first
 * and call InitGlobals again, which must bring back the default whatever stood there before. The
 * colour and curve style resets are separate calls with a narrower reach, so they are run on their
 * own and checked for what they leave alone.
 */
#include "StateTestSupport.h"

#include "base/Palette.h"
#include "engine/Implants.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/RVPrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/DefaultColors.h"
#include "state/FontSizes.h"
#include "state/HolidayClass.h"
#include "state/IsoEffectClass.h"
#include "state/NoonDates.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using InitGlobalsTest = StateTest;

TEST_F(InitGlobalsTest, CoursesAreDistinctRecordsWithTheirSlotDefaults) {
    std::set<const RegimenClass*> records;
    for (size_t i = 0; i < 8; ++i) {
        const RegimenClass& course = gPlan.courses[i];
        // Numbers count from 0 but names from 1: slot 0 is "Course #1" and slot 7 is "Course #8".
        EXPECT_EQ(course.courseNum, static_cast<int32_t>(i));
        EXPECT_EQ(course.name, "Course #" + std::to_string(i + 1));
        EXPECT_EQ(course.bColor, kCourseColors[i]);
        // The set holds addresses, not contents, so eight entries mean eight separate records even
        // if two courses were equal in value.
        records.insert(&gPlan.courses[i]);
    }
    EXPECT_EQ(records.size(), 8u);
    // Slot 8 holds no course: a record never initialised.
    EXPECT_EQ(gPlan.courses[8].name, "");
}

TEST_F(InitGlobalsTest, SingleCoursesHaveCourseOneDefaultsAndTheirNames) {
    // A locally initialised first course supplies the expected dose and fraction count, so the
    // test follows gPrefs instead of repeating its numbers.
    RegimenClass courseOne;
    courseOne.Init(0, CourseStart::OfProgram(0, gPrefs));
    EXPECT_EQ(gESCCourse.name, "Equivalent regimen");
    EXPECT_EQ(gESCCourse.bColor, (Color{255, 255, 255}));
    // The clipboard record carries an ordinary course name although the flag says it is not full,
    // so the name cannot tell whether something was copied.
    EXPECT_EQ(gCourseClipboard.name, "Course #1");
    EXPECT_FALSE(gCourseClipboardFull);
    for (const RegimenClass* course : {&gESCCourse, &gCourseClipboard}) {
        EXPECT_EQ(course->totalDose, courseOne.totalDose);
        EXPECT_EQ(course->numFractions, courseOne.numFractions);
        EXPECT_EQ(course->courseNum, 0);
    }
}

TEST_F(InitGlobalsTest, ObjectsAndListsExistEmptyWithTheirCounts) {
    EXPECT_EQ(gIsoCurves.size(), 16u);
    // Only curve 0 starts enabled, and gIsoCurveIndex selects that same curve.
    EXPECT_TRUE(gIsoCurves[0].enable);
    for (size_t i = 1; i < gIsoCurves.size(); ++i) {
        EXPECT_FALSE(gIsoCurves[i].enable) << i;
    }
    EXPECT_EQ(gIsoCurveIndex, 0);
    EXPECT_TRUE(gPresets.empty());
    EXPECT_TRUE(gAcuteTissues.empty());
    EXPECT_TRUE(gLateTissues.empty());
    EXPECT_TRUE(gToleranceItems.empty());
    EXPECT_EQ(gPresets.size(), 0u);
    EXPECT_EQ(gAcuteTissues.size(), 0u);
    EXPECT_EQ(gLateTissues.size(), 0u);
    EXPECT_EQ(gHelp, nullptr);
    EXPECT_EQ(gGraph.bkgPicture, nullptr);
    EXPECT_TRUE(gGraph.bkgPictureFile.empty());
    EXPECT_EQ(gPatient.gender, "M");
    EXPECT_TRUE(gPatient.emailOK);
    EXPECT_EQ(gPatient.name, "");
    // Month names are indexed by calendar month, 1 for January to 12 for December, not from 0.
    EXPECT_EQ(gHolidays.monthName[1], "January");
    EXPECT_EQ(gPlanHolidays.monthName[12], "December");
    EXPECT_EQ(gPrefs.TxDaysPerWk, 5);
    EXPECT_EQ(gPrefs.version, 190);
    EXPECT_EQ(gRVPrefs.version, 190);
}

TEST_F(InitGlobalsTest, TreatmentStartAndEndAreTodayAtNoonAndSeparate) {
    // GetToday already returns noon, which is why the start equals it and also reports hour 12.
    const DateTime today = GetToday();
    EXPECT_EQ(gPlan.treatmentStart, today);
    EXPECT_EQ(gPlan.treatmentEnd, today);
    EXPECT_EQ(gPlan.treatmentStart.Hour(), 12);
    EXPECT_DOUBLE_EQ(gOutlookStart, today.SecondsFrom1970());
    // Moving the end on by 86400 seconds must leave the start where it was; if both shared one
    // value, the next check would fail.
    gPlan.treatmentEnd = DateTime(today.SecondsFrom1970() + kSecondsPerDay);
    EXPECT_EQ(gPlan.treatmentStart, today);
    EXPECT_EQ(kMidnightToNoon.hours, 12);
    EXPECT_EQ(kMidnightToNoon.days, 0);
    EXPECT_EQ(kMidnightToNoon.minutes, 0);
}

TEST_F(InitGlobalsTest, ScalarsHoldTheirStartUpValues) {
    // The tolerance list is empty at start-up, so the index begins at -1, a position no element
    // can have.
    EXPECT_EQ(gToleranceIndex, -1);
    EXPECT_EQ(gToleranceColumn, 5);
    EXPECT_DOUBLE_EQ(gToleranceDpF, 180);
    EXPECT_FALSE(gToleranceLoaded);
    EXPECT_FALSE(gBiologyLoaded);
    EXPECT_DOUBLE_EQ(kSecondsPerDay, 86400);
    // Unset names hold the word "none", not empty text, so a test for an unset name has to compare
    // with that word.
    EXPECT_EQ(gHolidaySet, "USA");
    EXPECT_EQ(gDocSpareText, "none");
    EXPECT_EQ(gAcuteTissueName, "none");
    EXPECT_EQ(gLateTissueName, "none");
    EXPECT_TRUE(gAcute);
    EXPECT_TRUE(gTissue.useK);
    EXPECT_FALSE(gTissue.includeRepopulation);
    EXPECT_DOUBLE_EQ(gTissue.acute.abRatio, 10);
    EXPECT_DOUBLE_EQ(gTissue.late.abRatio, 3);
    EXPECT_DOUBLE_EQ(gTissue.acute.DT, 20);
    EXPECT_DOUBLE_EQ(gTissue.late.DT, 6);
    EXPECT_DOUBLE_EQ(gTissue.acute.gammaAlpha, 5);
    EXPECT_TRUE(gTissue.acute.autoDT && gTissue.late.autoDT && gTissue.acute.autoGammaAlpha &&
                gTissue.late.autoGammaAlpha);
    EXPECT_EQ(gGraph.plotWidth, 500);
    EXPECT_EQ(gGraph.plotHeight, 500);
    EXPECT_EQ(gGraph.plotFontName, "System");
    EXPECT_EQ(gCalendarFontName, "System");
    EXPECT_DOUBLE_EQ(gGraph.hiBED, 200);
    EXPECT_EQ(gGraph.numF, 50);
    EXPECT_EQ(gGraph.plotDivisions, 10);
    EXPECT_EQ(gGraph.xMajorIncr, 5);
    EXPECT_TRUE(gGraph.plotLQLX);
    EXPECT_FALSE(gGraph.plotN);
    EXPECT_FALSE(gGraph.xRangeAuto);
    EXPECT_TRUE(gGraph.xAxisBED);
    EXPECT_EQ(gGraph.numXLogs, 2);
    EXPECT_EQ(gGraph.numYLogs, 12);
    EXPECT_DOUBLE_EQ(gGraph.isoXMax, 100);
    EXPECT_EQ(gGraph.picture.srcWidth, 500);
    EXPECT_DOUBLE_EQ(gGraph.picture.destHeight, 1);
    EXPECT_TRUE(gOutlookAuto);
    EXPECT_EQ(gPreviewSource, 0);
    EXPECT_FALSE(gPrefsFound);
    EXPECT_FALSE(gSaveOK);
    EXPECT_EQ(gKeyLineStart, 0);
    EXPECT_EQ(gKeyLineEnd, 0);
}

// Start-up runs again for every fresh plan: the active course of the previous plan must not
// carry over into it.
TEST_F(InitGlobalsTest, TheActiveCourseIsTheFirstAfterAnyEarlierPlan) {
    // Slot 7 is the last course and 0 is the case where nothing has to change. Each pass sets the
    // index again before the call, so one reset cannot hide a failure of the next.
    for (int32_t previous : {0, 3, 6, 7}) {
        gPlan.courseIndex = previous;
        InitGlobals();
        EXPECT_EQ(gPlan.courseIndex, 0) << "after a plan whose active course was " << previous;
    }
}

TEST_F(InitGlobalsTest, SurvivalDataPointsPairUp) {
    // These must stop the test on failure, because index 8 below is only valid with nine entries.
    ASSERT_EQ(gGraph.dataDoses.size(), 9u);
    ASSERT_EQ(gGraph.dataSF.size(), 9u);
    // The lists run in parallel: dose 0 belongs to survival 1, and dose 1144.8 to 0.0005. Adding a
    // point to one list means adding it to the other at the same position.
    EXPECT_DOUBLE_EQ(gGraph.dataDoses[0], 0);
    EXPECT_DOUBLE_EQ(gGraph.dataSF[0], 1);
    EXPECT_DOUBLE_EQ(gGraph.dataDoses[8], 1144.8);
    EXPECT_DOUBLE_EQ(gGraph.dataSF[8], 0.0005);
}

TEST_F(InitGlobalsTest, NameAndCodeTables) {
    // One index serves both size tables: 7 gives a label size of 16 and a title size of 18. Slot 0
    // is 0 in both.
    EXPECT_EQ(kLabelSizes[7], 16);
    EXPECT_EQ(kTitleSizes[7], 18);
    EXPECT_EQ(kLabelSizes[11], 30);
    EXPECT_EQ(kTitleSizes[11], 36);
    EXPECT_EQ(kLabelSizes[0], 0);
    EXPECT_EQ(kTitleSizes[0], 0);

    EXPECT_EQ(kBEDModelNames, (std::array<std::string_view, 3>{"LQ", "LQ-L", "?"}));
    EXPECT_EQ(kMonthNames[0], "?");
    EXPECT_EQ(kIsotopeCodes[0], 60);
    EXPECT_EQ(kIsotopeCodes[3], 125);
    EXPECT_EQ(kIsotopeCodes[10], 999);
    // The codes end at row 10; the remaining rows hold 0.
    for (size_t row = 11; row < 15; ++row) {
        EXPECT_EQ(kIsotopeCodes[row], 0);
    }
}

TEST_F(InitGlobalsTest, PaletteCourseAndWeekdayColours) {
    EXPECT_EQ(kCourseColors[0], (Color{255, 255, 224}));
    EXPECT_EQ(kCourseColors[4], (Color{229, 191, 146}));
    EXPECT_EQ(kCourseColors[7], (Color{240, 200, 240}));
    // Courses use entries 0 to 7. Entry 8 is the same white that the equivalent regimen gets as
    // its background.
    EXPECT_EQ(kCourseColors[8], (Color{255, 255, 255}));
    EXPECT_EQ(kCourseColors[9], (Color{0, 0, 0}));
    EXPECT_EQ(palette::kTeal, (Color{156, 226, 209}));
    EXPECT_EQ(palette::kNearBlack, (Color{4, 4, 4}));
    EXPECT_EQ(palette::kLightSteelBlue, (Color{157, 178, 226}));
}

TEST_F(InitGlobalsTest, DefaultColorsResetOnlyTheGraphColours) {
    // Navy acts as a marker: a field that is still navy after the reset was not touched by it.
    gGraph.acute.colour = gGraph.late.colour = gGraph.gridColour = gGraph.minorGridColour =
        palette::kNavy;
    for (CurveStyle& style : gGraph.bed) {
        style.colour = palette::kNavy;
    }
    // Style flags are set as well, to show that resetting colours leaves line styles alone.
    gGraph.bed[3].heavy = true;
    gGraph.bed[15].dashed = true;
    gGraph.acute.heavy = true;

    // The second call must change nothing, so the reset can be repeated at will.
    InitDefaultColors();
    InitDefaultColors();

    EXPECT_EQ(gGraph.acute.colour, (Color{255, 64, 64}));
    EXPECT_EQ(gGraph.acute2.colour, (Color{255, 128, 128}));
    EXPECT_EQ(gGraph.late.colour, (Color{64, 64, 255}));
    EXPECT_EQ(gGraph.late2.colour, (Color{156, 226, 209}));
    EXPECT_EQ(gGraph.gridColour, (Color{224, 224, 224}));
    EXPECT_EQ(gGraph.minorGridColour, (Color{244, 244, 244}));
    EXPECT_EQ(gGraph.bed[1].colour, (Color{128, 16, 16}));
    EXPECT_EQ(gGraph.bed[10].colour, (Color{255, 175, 32}));
    // Slots 11 to 15 turn black, while slot 16 lies beyond the reset and keeps its navy marker.
    for (size_t i = 11; i <= 15; ++i) {
        EXPECT_EQ(gGraph.bed[i].colour, (Color{0, 0, 0})) << i;
    }
    EXPECT_EQ(gGraph.bed[16].colour, palette::kNavy);
    EXPECT_TRUE(gGraph.bed[3].heavy);
    EXPECT_TRUE(gGraph.bed[15].dashed);
    EXPECT_TRUE(gGraph.acute.heavy);

    // Slot 16 is made heavy first because InitBEDHeavy must clear slot 3 yet stop short of 16, the
    // same upper limit as the colour reset.
    gGraph.bed[16].heavy = true;
    InitBEDHeavy();
    InitBEDDashed();
    EXPECT_FALSE(gGraph.bed[3].heavy);
    EXPECT_FALSE(gGraph.bed[15].dashed);
    EXPECT_TRUE(gGraph.bed[16].heavy);
}

TEST_F(InitGlobalsTest, WindowStatesAreAllZeroUntilTheirInit) {
    // Non-zero values stand for a window layout left from earlier use; InitGlobals has to wipe
    // them.
    gWindowsState.VelquinWndwTop = 40;
    gWindowsState.mainScreenWidth = 1920;
    InitGlobals();
    EXPECT_EQ(gWindowsState.VelquinWndwTop, 0);
    EXPECT_EQ(gWindowsState.mainScreenWidth, 0);
    EXPECT_EQ(gWindowsState.PlotWndwHeight, 0);
}

TEST_F(InitGlobalsTest, StaffListsAreCreatedEmpty) {
    // Only gDoctors is filled beforehand, so it alone proves that old entries are dropped.
    gDoctors.persons.resize(2);
    InitGlobals();
    EXPECT_TRUE(gDoctors.persons.empty());
    EXPECT_TRUE(gResidents.persons.empty());
    EXPECT_TRUE(gPlanners.persons.empty());
}

} // namespace
