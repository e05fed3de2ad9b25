#include "state/Globals.h"

std::array<RegimenClass, 9> gCourses;
RegimenClass gESCCourse;
RegimenClass gMakeupCourse;
RegimenClass gCourseClipboard;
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
int32_t gNumAcuteTissues = 0;
int32_t gNumLateTissues = 0;
std::vector<PresetClass> gPresets;
int32_t gNumPresets = 0;
int32_t gToleranceColumn = 0;

double gSecondsPerDay = 0;
DateInterval gTwelveHours;
std::array<std::string, 13> gMonthNames;

std::string gHolidaySet;

std::array<int64_t, 12> gLabelSizes{};
std::string gCalendarFontName;
int64_t gCalendarFontSize = 0;

int32_t gIsoCurveIndex = 0;

void InitGlobals() {}
