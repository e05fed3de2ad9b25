#pragma once

#include "engine/Color.h"
#include "engine/PresetClass.h"
#include "engine/RegimenClass.h"
#include "engine/VelquinClass.h"
#include "schedule/DateInterval.h"
#include "schedule/DateTime.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class HolidayClass;
class ToleranceClass;
class IsoEffectClass;

// Program-wide state. InitGlobals gives every variable its start-up value; tests call it to
// reset the state.

// The plan: slots 0 to 7 hold its courses (courseNum = slot); slot 8 holds no course.
extern std::array<RegimenClass, 9> gCourses;
extern RegimenClass gESCCourse;
extern RegimenClass gMakeupCourse;
extern RegimenClass gCourseClipboard;
// The course handed to the tissue parameter editor; none at start-up.
extern RegimenClass* gBiologyCourse;
// Courses of plan files read for the patient list; slots 0 to 7 initialised.
extern std::array<RegimenClass, 9> gScanCourses;

// Default colours of the course slots 0 to 7; slot 8 white, slot 9 black.
extern std::array<Color, 10> gCourseColors;
extern Color gBlack;
extern Color gDarkRed;
extern Color gRed;

// 0 BED under the linear-quadratic model, 1 the TDF factor; any other value: evaluators give 0.
extern int32_t gBioModel;
extern bool gIncludeRepopulation;
extern bool gUseK;

// Tissue parameter pairs; read and written through the accessors of TissuePairs.h.
extern double gAcuteABRatio;
extern double gLateABRatio;
extern double gAcuteDT;
extern double gLateDT;
extern bool gAcuteAutoDT;
extern bool gLateAutoDT;
extern double gAcuteDTk;
extern double gLateDTk;
extern double gAcuteGammaAlpha;
extern double gLateGammaAlpha;
extern bool gAcuteAutoGammaAlpha;
extern bool gLateAutoGammaAlpha;
extern int32_t gAcuteBEDModel; // 0 LQ, 1 LQ-L
extern int32_t gLateBEDModel;
// "LQ", "LQ-L", "?"
extern std::array<std::string, 3> gBEDModelNames;

// Plan totals over the included, non-simulation courses.
extern double gTotalAcuteBED;
extern double gTotalLateBED;
extern double gTotalAcutePC;
extern double gTotalLateRC;
extern DateTime gTreatmentStart;

extern std::string gAcuteTissueName;
extern std::string gLateTissueName;
extern std::vector<VelquinClass> gAcuteTissues;
extern std::vector<VelquinClass> gLateTissues;
extern int32_t gNumAcuteTissues;
extern int32_t gNumLateTissues;
extern std::vector<PresetClass> gPresets;
extern int32_t gNumPresets;
extern std::vector<ToleranceClass> gToleranceItems;
// 5 to 7: TD5/5 of 1/3, 2/3 and the whole volume; 8 to 10: TD50/5 of the same.
extern int32_t gToleranceColumn;

extern double gSecondsPerDay;
extern DateInterval gTwelveHours;
// "?", then "January" to "December" in 1 to 12.
extern std::array<std::string, 13> gMonthNames;

extern HolidayClass gHolidays;
extern HolidayClass gPlanHolidays;
extern HolidayClass gScanHolidays;
extern std::string gHolidaySet;

// Font sizes in points by size-menu index; index 0 stands for "Standard".
extern std::array<int64_t, 12> gLabelSizes;
extern std::string gCalendarFontName;
extern int64_t gCalendarFontSize;

extern std::vector<IsoEffectClass> gIsoCurves;
extern int32_t gIsoCurveIndex;

// Gives the variables above (and gPrefs) their start-up values and initialises the course
// records in place.
void InitGlobals();
