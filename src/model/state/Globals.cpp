/*
 * Defines the program-wide variables and brings them to their start-up state. The definitions give
 * only plain first values; InitGlobals then sets the working ones in one pass, from the
 * preferences through the dates and holiday lists to the course records, which read the
 * preferences. The printing layer takes part through a factory kept here, which has to be
 * installed before InitGlobals runs if gPrinterSetup is to be made. No lock guards these
 * variables, so InitGlobals must not run while another thread uses them.
 */
#include "state/Globals.h"

#include "base/Palette.h"
#include "settings/PersonsListClass.h"
#include "settings/PrefsClass.h"
#include "settings/RVPrefsClass.h"
#include "settings/WindowsStateClass.h"
#include "state/DefaultColors.h"
#include "state/HolidayClass.h"
#include "state/HolidayRules.h"
#include "state/IsoEffectClass.h"
#include "state/NoonDates.h"
#include "state/PlanChangeMark.h"
#include "state/ProgramDefaults.h"
#include "state/ToleranceClass.h"
#include "state/WindowCodes.h"

#include <utility>

// The initialisers here use constants only. C++ does not fix the order in which globals of
// different source files are constructed, so values that depend on gPrefs, which is defined
// elsewhere, wait for InitGlobals.
Plan gPlan;
RegimenClass gESCCourse;
RegimenClass gCourseClipboard;
RegimenClass* gBiologyCourse = nullptr;

Tissue gTissue;

std::string gAcuteTissueName;
std::string gLateTissueName;
std::vector<VelquinClass> gAcuteTissues;
std::vector<VelquinClass> gLateTissues;
std::vector<PresetClass> gPresets;
std::vector<ToleranceClass> gToleranceItems;
int32_t gToleranceColumn = 0;

HolidayClass gHolidays;
HolidayClass gPlanHolidays;
std::string gHolidaySet;

std::string gCalendarFontName;
int64_t gCalendarFontSize = 0;

std::vector<IsoEffectClass> gIsoCurves;
int32_t gIsoCurveIndex = 0;

bool gPrefsFound = false;
int32_t gPrefsPage = 0;
PatientClass gPatient;
std::shared_ptr<HelpClass> gHelp;

bool gCourseClipboardFull = false;
bool gCourseClipboardCut = false;
bool gBiologyOK = false;
std::string gDocumentPath;
std::string gDocSpareText;
std::string gDoctorName;
std::string gPlannerName;
std::string gResidentName;
bool gSaveOK = false;

bool gAcute = false;

bool gBiologyLoaded = false;
bool gToleranceLoaded = false;
int32_t gToleranceIndex = 0;
double gToleranceDpF = 0;
bool gToleranceBED = false;
int64_t gKeyLineStart = 0;
int64_t gKeyLineEnd = 0;

bool gLocalConnected = false;
bool gRemoteConnected = false;
std::string gRemoteConnectionID;
std::string gRemoteAddress;
std::string gRemoteUsername;
bool gScheduledEmailSent = false;

bool gCalendarCoursesChanged = false;
double gOutlookStart = 0;
bool gOutlookAuto = false;

int32_t gPreviewSource = 0;
std::shared_ptr<PrinterSetup> gPrinterSetup;
bool gLandscape = false;
std::string gVersionText;

GraphSettings gGraph;

namespace {

// Returns a reference, so the same function serves to store the factory and to call it. The static
// is built on first use, which lets a factory be installed even before main.
std::function<std::shared_ptr<PrinterSetup>()>& PrinterSetupFactory() {
    static std::function<std::shared_ptr<PrinterSetup>()> factory;
    return factory;
}

} // namespace

// Takes effect at the next InitGlobals; a gPrinterSetup already made stays as it is. An empty
// function removes the factory.
void SetPrinterSetupFactory(std::function<std::shared_ptr<PrinterSetup>()> factory) {
    PrinterSetupFactory() = std::move(factory);
}

namespace {

// The record-and-verify preferences and the window states.
void InitSettingsObjects() {
    // A fresh object is assigned before Init, here and for the other settings objects, so that a
    // field Init might leave alone does not carry a value over from an earlier run.
    gRVPrefs = RVPrefsClass();
    gRVPrefs.Init();
    // Every field 0; start-up lays the windows out later.
    gWindowsState = WindowsStateClass();
}

// The doctor, resident and planner lists.
void InitStaffLists() {
    gDoctors = PersonsListClass();
    gDoctors.Init();
    gResidents = PersonsListClass();
    gResidents.Init();
    gPlanners = PersonsListClass();
    gPlanners.Init();
}

} // namespace

// Can be run again to reset the state. The course records keep their addresses because they are
// assigned in place, but the vectors are cleared, so pointers and references to their elements do
// not survive a call.
void InitGlobals() {
    // The preferences come first: every course takes its treatment week from them.
    gPrefs = PrefsClass();
    gPrefs.Init();

    gPrefsFound = false;
    gPrefsPage = 0;
    gGraph.numYLogs = 12;
    gGraph.numXLogs = 2;
    gGraph.isoYMax = 100;
    gGraph.isoXMax = 100;
    gGraph.bkgPictureFile.clear();
    gGraph.bkgPicture.reset();
    // The whole source picture onto the whole plot rectangle.
    gGraph.picture = PictureSettings{};

    InitSettingsObjects();

    gRemoteConnectionID.clear();
    gRemoteAddress.clear();
    gRemoteUsername.clear();
    gRemoteConnected = false;
    gLocalConnected = false;
    gScheduledEmailSent = false;

    gDocumentPath.clear();
    gPlan.fractions = 0;
    gToleranceDpF = 180;
    // No row is selected, which fits the tolerance list being emptied further down.
    gToleranceIndex = -1;
    gToleranceColumn = 5;
    gPlan.acutePC = 0;
    gPlan.lateRC = 0;
    gHolidaySet = "USA";
    gLandscape = false;

    gPlan.calendarChanged = false;
    gCalendarCoursesChanged = false;
    gBiologyOK = false;
    gBiologyLoaded = false;
    gPlan.totalAcuteBED = 0;
    gPlan.totalLateBED = 0;
    gPlan.totalAcutePC = 0;
    gPlan.totalLateRC = 0;
    gPlan.targetAcuteBED = 0;

    ResetTissueDefaults();
    ResetModelDefaults();
    gDocSpareText = "none";

    gGraph.plotType = kPlotEquivalentSingleCourses;
    gGraph.plotWidth = 500;
    gGraph.plotHeight = 500;
    gGraph.xMajorIncr = 5;
    gGraph.yMajor = true;
    gGraph.yMinor = true;
    gGraph.xMajor = true;
    gGraph.xMinor = true;
    gGraph.plotDpF = false;
    gGraph.plotAlpha = true;
    gGraph.plotBeta = true;
    gGraph.plotLQ = true;
    gGraph.plotLQL = true;
    gGraph.plotLQLX = true;
    gGraph.plotN = false;
    gGraph.plotLegend = true;
    // The NTCP graph's x range starts fixed; New makes it automatic.
    ResetGraphRanges(false);
    gGraph.plotData = false;
    gGraph.acute.heavy = false;
    gGraph.late.heavy = false;
    gGraph.acute2.heavy = false;
    gGraph.late2.heavy = false;
    gGraph.showPicture = false;
    gGraph.plotDRF = false;
    gToleranceBED = false;
    gGraph.acute.dashed = false;
    gGraph.late.dashed = false;
    gGraph.acute2.dashed = false;
    gGraph.late2.dashed = false;

    gPreviewSource = kDocumentPlanReport;
    gOutlookAuto = true;

    // The reference data lists are empty until their readers run.
    gAcuteTissues.clear();
    gLateTissues.clear();
    gToleranceItems.clear();

    gPatient = PatientClass();
    gPatient.Init();
    gDoctorName.clear();
    gPlannerName.clear();

    // Two calls, so that the start and the end are separate values from the outset.
    gPlan.treatmentStart = GetToday();
    gPlan.treatmentEnd = GetToday();
    // Derived from the treatment start, so it has to follow that assignment; both then stand for
    // the same moment.
    gOutlookStart = gPlan.treatmentStart.SecondsFrom1970();

    gCalendarFontName = "System";
    gCalendarFontSize = 0;

    // The two lists pair up by index and must stay equally long, nine values each: 94.2 goes with
    // 0.8, and 1144.8 with 0.0005.
    gGraph.dataDoses = {0, 94.2, 184.3, 325.6, 506.8, 665.8, 829, 991.3, 1144.8};
    gGraph.dataSF = {1, 0.8, 0.6, 0.28, 0.088, 0.019, 0.0059, 0.0018, 0.0005};

    // The holiday lists take the month names of kMonthNames.
    gHolidays = HolidayClass();
    // The clinic's list and the plan's are both replaced in this stretch, so no
    // ClinicHolidaysIndex or PlanClosedDatesIndex may be alive during the call: they rely on lists
    // that do not change.
    gHolidays.Init();
    ForgetHolidayRules();
    ForgetPlanMark();
    gPlanHolidays = HolidayClass();
    gPlanHolidays.Init();

    InitStaffLists();

    gSaveOK = false;

    ResetGraphAppearance();
    // The acute and late curves had both style flags cleared above; these two calls do the same
    // for the sixteen BED curves.
    InitBEDHeavy();
    InitBEDDashed();

    // Course records are initialised in place and take their colours from kCourseColors;
    // slot 8 holds no course.
    for (int32_t i = 0; i < 8; ++i) {
        gPlan.courses[static_cast<size_t>(i)] = RegimenClass();
        gPlan.courses[static_cast<size_t>(i)].Init(i, CourseStart::OfProgram(i, gPrefs));
    }
    gPlan.courses[8] = RegimenClass();
    // A fresh plan's active course is its first, whatever course the previous plan had active.
    gPlan.courseIndex = 0;

    gIsoCurves.clear();
    for (int i = 0; i < IsoEffectClass::kCurveCount; ++i) {
        gIsoCurves.emplace_back();
    }
    gIsoCurveIndex = 0;
    // Needs kCurveCount to be at least 1. The curve switched on is the one gIsoCurveIndex selects.
    gIsoCurves[0].enable = true;

    gCourseClipboard = RegimenClass();
    // The clipboard gets an initialised record although it counts as empty: the flags below say
    // so, not the record's contents.
    gCourseClipboard.Init(0, CourseStart::OfProgram(0, gPrefs));
    gCourseClipboardFull = false;
    gCourseClipboardCut = false;
    gESCCourse = RegimenClass();
    gESCCourse.Init(0, CourseStart::OfProgram(0, gPrefs));
    // Name and colour come after Init, so that they replace whatever Init gave the record for slot
    // 0.
    gESCCourse.name = "Equivalent regimen";
    gESCCourse.bColor = palette::kWhite;

    gPresets.clear();

    gKeyLineEnd = 0;
    gKeyLineStart = 0;

    // The first call only tests whether a factory is installed; the second pair of brackets runs
    // it. Running an empty std::function would throw std::bad_function_call. Without a factory the
    // pointer becomes null, which also lets go of a setup from an earlier run.
    gPrinterSetup = PrinterSetupFactory() ? PrinterSetupFactory()() : nullptr;
}
