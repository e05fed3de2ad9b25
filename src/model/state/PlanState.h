#pragma once

#include "base/Color.h"
#include "state/HolidayClass.h"
#include "state/IsoEffectClass.h"
#include "state/PatientClass.h"
#include "state/Plan.h"
#include "state/RegimenClass.h"
#include "state/Tissue.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Everything a plan document carries, held apart from the program-wide variables. The document
// reader fills a copy and the program takes it over only once the whole document was read, so a
// damaged file never leaves a half-read plan behind.
class PlanState {
public:
    // Elements of the BED curve family that documents carry (the lists have one more).
    static constexpr int kBEDCurves = 16;

    // The tissue model (gTissue), whole.
    Tissue tissue;
    int32_t courseIndex = 0;
    int32_t previewSource = 0;
    int32_t numF = 0;
    int32_t plotType = 0;
    int32_t plotFontSize = 0;
    int32_t plotWidth = 0;
    int32_t plotHeight = 0;
    int32_t firstF = 0;
    int32_t plotDivisions = 0;
    int64_t calendarFontSize = 0;
    int32_t numYLogs = 0;
    int32_t toleranceColumn = 0;
    int32_t toleranceIndex = 0;
    int32_t picSrcLeft = 0;
    int32_t picSrcTop = 0;
    int32_t picSrcWidth = 0;
    int32_t picSrcHeight = 0;
    int32_t xMajorIncr = 0;
    int32_t recipIsoMode = 0;
    int32_t numXLogs = 0;

    double targetAcuteBED = 0;
    double toleranceDpF = 0;
    double lowBED = 0;
    double hiBED = 0;
    double lateF = 0;
    double outlookStart = 0;
    double picDestWidth = 0;
    double picDestHeight = 0;
    double picDestLeft = 0;
    double picDestTop = 0;
    double isoYMax = 0;
    double isoXMax = 0;

    bool yRangeAuto = false;
    bool acute = false;
    bool outlookAuto = false;
    bool plotAcute = false;
    bool plotLate = false;
    bool plotAlpha = false;
    bool plotBeta = false;
    bool plotLQ = false;
    bool plotLQL = false;
    bool plotLegend = false;
    bool plotData = false;
    bool plotLQLX = false;
    bool plotN = false;
    bool acute2Heavy = false;
    bool late2Heavy = false;
    bool acuteHeavy = false;
    bool lateHeavy = false;
    bool acute2Dashed = false;
    bool late2Dashed = false;
    bool acuteDashed = false;
    bool lateDashed = false;
    bool landscape = false;
    bool plotDRF = false;
    bool xMajor = false;
    bool xMinor = false;
    bool yMajor = false;
    bool yMinor = false;
    bool plotDpF = false;
    bool xRangeAuto = false;
    bool xAxisBED = false;
    bool toleranceBED = false;
    std::array<bool, kBEDCurves> bedHeavy{};
    std::array<bool, kBEDCurves> bedDashed{};

    std::string acuteTissueName;
    std::string lateTissueName;
    std::string residentName;
    std::string plannerName;
    std::string docSpareText;
    std::string doctorName;
    std::string holidaySet;
    std::string plotFontName;
    std::string calendarFontName;
    PatientClass patient;

    Color acuteColor;
    Color lateColor;
    Color late2Color;
    Color acute2Color;
    Color gridColor;      // major grid lines
    Color minorGridColor; // minor grid lines
    std::array<Color, kBEDCurves> bedColors{};

    RegimenClass escCourse;
    std::array<RegimenClass, Plan::kCourseSlots> courses;
    HolidayClass planHolidays;
    std::vector<double> dataDoses; // cGy
    std::vector<double> dataSF;
    std::vector<IsoEffectClass> isoCurves;

    // The plan as the program-wide variables hold it now.
    static PlanState Capture();
    // Makes the program-wide variables hold this plan; derived values (dates, BED, totals) are
    // left for the recalculation.
    void Apply() const;
};
