/*
 * Holds the storage of the program-wide variables and sets their working defaults in one function.
 * The initialisers on the definitions are only neutral zeros and empties; values such as an acute
 * ratio of 10 or a day of 86400 seconds exist only once InitGlobals has run. The function can run
 * again at any time: it clears the lists before filling them and replaces whole records before
 * calling their Init. Its order matters, because courses and holiday lists draw on values set
 * further up.
 */
#include "state/Globals.h"

#include "engine/IsoEffectClass.h"
#include "engine/ToleranceClass.h"
#include "schedule/HolidayClass.h"
#include "schedule/NoonDates.h"
#include "settings/PrefsClass.h"

std::array<RegimenClass, 9> gCourses;
RegimenClass gESCCourse;
RegimenClass gMakeupCourse;
RegimenClass gCourseClipboard;
// Does not own its course: InitGlobals sets it back to null without deleting anything.
RegimenClass* gBiologyCourse = nullptr;
std::array<RegimenClass, 9> gScanCourses;

std::array<Color, 10> gCourseColors;
Color gBlack;
Color gDarkRed;
Color gRed;

int32_t gBioModel = 0;
bool gIncludeRepopulation = false;
bool gUseK = false;

double gAcuteABRatio = 0;
double gLateABRatio = 0;
double gAcuteDT = 0;
double gLateDT = 0;
bool gAcuteAutoDT = false;
bool gLateAutoDT = false;
double gAcuteDTk = 0;
double gLateDTk = 0;
double gAcuteGammaAlpha = 0;
double gLateGammaAlpha = 0;
bool gAcuteAutoGammaAlpha = false;
bool gLateAutoGammaAlpha = false;
int32_t gAcuteBEDModel = 0;
int32_t gLateBEDModel = 0;
std::array<std::string, 3> gBEDModelNames;

double gTotalAcuteBED = 0;
double gTotalLateBED = 0;
double gTotalAcutePC = 0;
double gTotalLateRC = 0;
DateTime gTreatmentStart;

std::string gAcuteTissueName;
std::string gLateTissueName;
std::vector<VelquinClass> gAcuteTissues;
std::vector<VelquinClass> gLateTissues;
// These counts stand beside the vectors and are not derived from them, so code that changes a list
// must set its count too.
int32_t gNumAcuteTissues = 0;
int32_t gNumLateTissues = 0;
std::vector<PresetClass> gPresets;
int32_t gNumPresets = 0;
std::vector<ToleranceClass> gToleranceItems;
int32_t gToleranceColumn = 0;

double gSecondsPerDay = 0;
DateInterval gTwelveHours;
std::array<std::string, 13> gMonthNames;

HolidayClass gHolidays;
HolidayClass gPlanHolidays;
HolidayClass gScanHolidays;
std::string gHolidaySet;

std::array<int64_t, 12> gLabelSizes{};
std::string gCalendarFontName;
int64_t gCalendarFontSize = 0;

std::vector<IsoEffectClass> gIsoCurves;
int32_t gIsoCurveIndex = 0;

void InitGlobals() {
    // The preferences come first: every course takes its treatment week from them.
    gPrefs = PrefsClass();
    gPrefs.Init();

    // 24 * 60 * 60.
    gSecondsPerDay = 86400;
    gHolidaySet = "USA";
    gToleranceColumn = 5;

    gBioModel = 0;
    gAcuteBEDModel = 0;
    gLateBEDModel = 0;
    gTotalAcuteBED = 0;
    gTotalLateBED = 0;
    gTotalAcutePC = 0;
    gTotalLateRC = 0;

    gAcuteABRatio = 10;
    gLateABRatio = 3;
    gAcuteDT = 20;
    gLateDT = 6;
    gAcuteDTk = 1;
    gLateDTk = 1;
    gAcuteGammaAlpha = 5;
    gLateGammaAlpha = 5;
    gAcuteAutoDT = true;
    gLateAutoDT = true;
    gAcuteAutoGammaAlpha = true;
    gLateAutoGammaAlpha = true;
    gIncludeRepopulation = false;
    gUseK = true;
    gAcuteTissueName = "none";
    gLateTissueName = "none";

    gAcuteTissues.clear();
    gLateTissues.clear();
    gNumAcuteTissues = 0;
    gNumLateTissues = 0;
    gToleranceItems.clear();

    // Starting from a fresh interval drops whatever minutes or other parts an earlier value held,
    // so that exactly 12 hours remain.
    gTwelveHours = DateInterval();
    gTwelveHours.hours = 12;
    gTreatmentStart = GetToday();

    gCalendarFontName = "System";
    gCalendarFontSize = 0;

    // The position is the menu index: index 3 gives 11 points. The calendar font size of 0 set
    // above equals the entry at index 0.
    gLabelSizes = {0, 9, 10, 11, 12, 13, 14, 16, 18, 20, 24, 30};
    gBEDModelNames = {"LQ", "LQ-L", "?"};
    gMonthNames = {"?",    "January", "February",  "March",   "April",    "May",     "June",
                   "July", "August",  "September", "October", "November", "December"};

    // The holiday lists copy the month names.
    gHolidays = HolidayClass();
    gHolidays.Init();
    gPlanHolidays = HolidayClass();
    gPlanHolidays.Init();
    gScanHolidays = HolidayClass();
    gScanHolidays.Init();

    gBlack = Color{0, 0, 0};
    gDarkRed = Color{128, 0, 0};
    gRed = Color{255, 64, 64};
    const Color white{255, 255, 255};
    gCourseColors = {Color{255, 255, 224}, Color{216, 255, 216}, Color{192, 224, 255},
                     Color{255, 224, 224}, Color{229, 191, 146}, Color{200, 224, 192},
                     Color{212, 255, 255}, Color{240, 200, 240}, white,
                     Color{0, 0, 0}};

    // Course records are initialised in place; slot 8 holds no course.
    for (int32_t i = 0; i < 8; ++i) {
        // Assigning a fresh record first means that a repeated call carries nothing over from the
        // old course, even in a field that Init might leave alone.
        gCourses[static_cast<size_t>(i)] = RegimenClass();
        gCourses[static_cast<size_t>(i)].Init(i);
        gScanCourses[static_cast<size_t>(i)] = RegimenClass();
        gScanCourses[static_cast<size_t>(i)].Init(i);
    }
    // The loop stops before this slot, so it is reset here and gets no Init call.
    gCourses[8] = RegimenClass();
    gScanCourses[8] = RegimenClass();

    // Without the clear, a second call would append another kCurveCount curves to the old ones.
    gIsoCurves.clear();
    for (int i = 0; i < IsoEffectClass::kCurveCount; ++i) {
        gIsoCurves.emplace_back();
    }
    gIsoCurveIndex = 0;
    // Needs at least one curve, so kCurveCount must not drop to 0.
    gIsoCurves[0].enable = true;

    gCourseClipboard = RegimenClass();
    // The clipboard, equivalent and makeup courses are initialised with 0, the same argument as
    // slot 0.
    gCourseClipboard.Init(0);
    gESCCourse = RegimenClass();
    gESCCourse.Init(0);
    // Name and colour must follow the fresh record and Init; set earlier, the assignment would
    // wipe them.
    gESCCourse.name = "Equivalent regimen";
    gESCCourse.bColor = white;
    gMakeupCourse = RegimenClass();
    gMakeupCourse.Init(0);
    gMakeupCourse.name = "Makeup regimen";
    gMakeupCourse.bColor = white;
    gBiologyCourse = nullptr;

    gPresets.clear();
    gNumPresets = 0;
}
