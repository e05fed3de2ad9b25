#pragma once

#include "base/Color.h"
#include "base/DateInterval.h"
#include "base/DateTime.h"
#include "state/GraphSettings.h"
#include "state/PatientClass.h"
#include "state/Plan.h"
#include "state/PresetClass.h"
#include "state/RegimenClass.h"
#include "state/Tissue.h"
#include "state/VelquinClass.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class HolidayClass;
class ToleranceClass;
class IsoEffectClass;
// Defined by the layers above the model; the model only holds them.
class HelpClass;
class PrinterSetup;

// Program-wide state. InitGlobals gives every variable its start-up value; tests call it to
// reset the state.

// The plan (state/Plan.h): its courses, the active one, its dates and totals.
extern Plan gPlan;
extern RegimenClass gESCCourse;
extern RegimenClass gCourseClipboard;
// The course handed to the tissue parameter editor; none at start-up.
extern RegimenClass* gBiologyCourse;

// The tissue model the plan is evaluated under (state/Tissue.h).
extern Tissue gTissue;
// "LQ", "LQ-L", "?"

extern std::string gAcuteTissueName;
extern std::string gLateTissueName;
extern std::vector<VelquinClass> gAcuteTissues;
extern std::vector<VelquinClass> gLateTissues;
extern std::vector<PresetClass> gPresets;
extern std::vector<ToleranceClass> gToleranceItems;
// 5 to 7: TD5/5 of 1/3, 2/3 and the whole volume; 8 to 10: TD50/5 of the same.
extern int32_t gToleranceColumn;

extern HolidayClass gHolidays;
extern HolidayClass gPlanHolidays;
extern std::string gHolidaySet;

extern std::string gCalendarFontName;
extern int64_t gCalendarFontSize;

extern std::vector<IsoEffectClass> gIsoCurves;
extern int32_t gIsoCurveIndex;

// --- Settings flags and shared objects -----------------------------------------------------------
extern bool gPrefsFound;
extern int32_t gPrefsPage;
extern PatientClass gPatient;
// The read-me text; created by start-up after InitGlobals.
extern std::shared_ptr<HelpClass> gHelp;

// --- The plan ------------------------------------------------------------------------------------
extern bool gCourseClipboardFull;
// The clipboard holds a course cut from the plan, not yet pasted: its paste moves it.
extern bool gCourseClipboardCut;
extern bool gBiologyOK;
extern std::string gDocumentPath;
extern std::string gDocSpareText;
extern std::string gDoctorName;
extern std::string gPlannerName;
extern std::string gResidentName;
extern bool gSaveOK;

// --- The plan window's view
// -----------------------------------------------------------------------
// The side the plan window shows (true: the acute tissue set), and so the side whose plan total
// the equivalent course matches; the makeup course chooses its own.
extern bool gAcute;

// --- Reference data ------------------------------------------------------------------------------
extern bool gBiologyLoaded;
extern bool gToleranceLoaded;
extern int32_t gToleranceIndex; // -1: no row selected
extern double gToleranceDpF;    // cGy
extern bool gToleranceBED;
// Line range of the keyed data file that GetKeyValue searches, both ends included.
extern int64_t gKeyLineStart;
extern int64_t gKeyLineEnd;

// --- Patient database connection and e-mail ------------------------------------------------------
extern bool gLocalConnected;
extern bool gRemoteConnected;
extern std::string gRemoteConnectionID;
extern std::string gRemoteAddress;
extern std::string gRemoteUsername;
extern bool gScheduledEmailSent;

// --- Calendar and outlook ------------------------------------------------------------------------
extern bool gCalendarCoursesChanged;
extern double gOutlookStart; // seconds since 1970
extern bool gOutlookAuto;

// --- Printing and preview ------------------------------------------------------------------------
// 0 plan, 1 equivalent single course, 2 calendar, 3 patient database, 4 graphs, 5 compare courses.
extern int32_t gPreviewSource;
extern std::shared_ptr<PrinterSetup> gPrinterSetup;
// The printing layer installs the maker of a page setup with the default settings; without one
// InitGlobals leaves gPrinterSetup empty.
void SetPrinterSetupFactory(std::function<std::shared_ptr<PrinterSetup>()> factory);
extern bool gLandscape;
extern std::string gVersionText;

// --- Graph settings ------------------------------------------------------------------------------
// The graph settings (state/GraphSettings.h): the graph shown, its switches, ranges and curve
// styles, the graph colours among them.
extern GraphSettings gGraph;

// Gives every program-wide variable its start-up value, creates the settings objects, the lists
// and the course records, in the order the later steps depend on.
void InitGlobals();
